// workspace_name.h — the file name of a workspace.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// `name` as written (blank-free), with ".clc" appended when its last four
// characters (all of it when shorter) hold no "."; cut to 81 characters.
// An empty name gives ".clc"; a drive or directory in front is kept.
[[nodiscard]] LineText WorkspaceFileName(std::string_view name);

}  // namespace vorlix
