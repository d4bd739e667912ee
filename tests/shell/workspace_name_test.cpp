// workspace_name_test.cpp — the ".clc" rule of workspace file names.
#include "shell/workspace_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

struct NameCase {
    const char* name;
    const char* fileName;
};

constexpr NameCase NameCases[] = {
    {"WORK", "WORK.clc"},
    {"WORK.TXT", "WORK.TXT"},
    {"A.B", "A.B"},
    {"", ".clc"},
    {"work", "work.clc"},
    {"A.LONG", "A.LONG.clc"},  // the "." lies before the last four
    {"AB.CDE", "AB.CDE"},
    {"X.", "X."},
    {"../DIR/WORK", "../DIR/WORK.clc"},
    {"DIR.D/F", "DIR.D/F"},  // a "." among the last four, wherever
    {"C:WORK", "C:WORK.clc"},
};

TEST(WorkspaceFileName, AppendsClcWhenTheLastFourCharactersHoldNoDot) {
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkspaceFileName(c.name).View(), c.fileName);
    }
}

TEST(WorkspaceFileName, CutsTheResultTo81Characters) {
    const std::string name(79, 'A');
    const LineText fileName = WorkspaceFileName(name);
    EXPECT_EQ(fileName.View(), name + ".c");
}

}  // namespace
}  // namespace vorlix
