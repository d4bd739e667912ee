// workspace_name.cpp — the ".clc" rule.
#include "shell/workspace_name.h"

namespace vorlix {

LineText WorkspaceFileName(std::string_view name) {
    LineText fileName(name);
    // "A.TEXT" has the tail "TEXT", without a dot, and becomes "A.TEXT.clc"; the length test keeps
    // the subtraction from going below zero.
    const std::string_view tail =
        fileName.View().substr(fileName.Length() > 4 ? fileName.Length() - 4 : 0);
    if (tail.find('.') == std::string_view::npos) fileName.Append(".clc");
    return fileName;
}

}  // namespace vorlix
