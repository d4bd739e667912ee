// value_table_test.cpp — LIST name(from,to,step).
#include <string>

#include "base/number_text.h"
#include "console/line_source.h"
#include "engine/variable_store.h"
#include "shell/command_dispatch.h"
#include "shell/command_list.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

TEST_F(ShellTest, ValueTableOfSineInDegreesAlignsBothColumns) {
    EXPECT_EQ(Run("LIST SIN(0,90,30)", false),
              "       0                0        \n"
              "      30                0.5      \n"
              "      60                0.8660254\n"
              "      90                1        \n");
}

TEST_F(ShellTest, ValueTableShowsTheMessageOfAFailedPointAndGoesOn) {
    EXPECT_EQ(Run("F(X)=1/X\nLIST F(0,1,1)"), "       0         Division durch 0\n" + Row(1, 1));
    EXPECT_EQ(Run("LIST QQ(1,2,1)"),
              "       1         unbekannte Funktion\n"
              "       2         unbekannte Funktion");
}

// A step too small to move x beside 1E30 lists one row and says so; the
// count of rows planned for the progress ends at once too.
TEST_F(ShellTest, ValueTableWhoseStepCannotMoveXStopsAfterOneRow) {
    EXPECT_EQ(Run("LIST ABS(1E30,1.00000000000001E30,1)"),
              " 1.00000000 E+30  1.00000000 E+30\nFehler: ungültige Eingabe");
}

struct TableCase {
    const char* line;
    std::initializer_list<Number> xs;  // the x of each line listed
    Number lastResult;                 // LE afterwards
    Number nextX;                      // the running x at the end
};

TEST_F(ShellTest, ValueTableRunsWhileXDoesNotExceedTo) {
    const TableCase cases[] = {
        {"LIST F(5,1,1)", {}, 99, 5},
        {"LIST F(1,10)", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 11},  // missing step is 1
        {"LIST F(1)", {1}, 1, 2},
        {"LIST F(2)", {}, 99, 2},
        {"LIST F(1,1,1)", {1}, 1, 2},
        {"LIST F(0,3,1)", {0, 1, 2, 3}, 3, 4},
        {"LIST F(-1,-0.5,0.25)", {-1, -0.75, -0.5}, -0.5, -0.25},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        (void)Run("F(X)=2*X\n99");
        std::string expected;
        for (Number x : c.xs) expected += (expected.empty() ? "" : "\n") + Row(x, 2 * x);
        EXPECT_EQ(Run(c.line), expected);
        EXPECT_EQ(VariableTable[0].value, c.lastResult);
        LineText line(c.line);
        RemoveBlanks(line);
        const CommandCall call =
            ParseCommand(*FindCommand(Upper(ShortString<4>(line.View())).View()), line);
        EXPECT_EQ(
            ListValueTable(call.name, call.arguments[0], call.arguments[1], call.arguments[2]),
            c.nextX);
    }
}

// Row k lists from + k * step, and the row whose x passes the end by no
// more than the rounding of a decimal step is the last: 0.1 added ten
// times falls short of 1, 3 * 0.2 lies above 0.6, yet both ends are shown.
TEST_F(ShellTest, ValueTableComputesEachXFromTheCountAndReachesItsEnd) {
    (void)Run("F(X)=X");
    const struct {
        const char* arguments;  // from, to, step
        Number from, step;
        int rows;
    } cases[] = {
        {"0,1,0.1", 0, 0.1, 11},
        {"0,0.6,0.2", 0, 0.2, 4},
        {"0,0.3,0.1", 0, 0.1, 4},
        {"2.3,3.1,0.1", 2.3, 0.1, 9},
        {"-1,1,0.1", -1, 0.1, 21},
        {"0.7,0.1,0.1", 0.7, 0.1, 0},
        {"1000000,1000000.5,0.1", 1e6, 0.1, 6},
        {"0,0.599999,0.2", 0, 0.2, 3},  // short of a whole step by more than the slack
        {"1,10", 1, 1, 10},             // whole numbers as ever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string expected;
        for (int k = 0; k < c.rows; ++k) {
            const Number x = c.from + k * c.step;
            expected += (expected.empty() ? "" : "\n") + Row(x, x);
        }
        EXPECT_EQ(Run(std::string("LIST F(") + c.arguments + ")"), expected);
    }
    // The running x at the end is the x of the first row beyond the table.
    EXPECT_EQ(ListValueTable(CallName("F"), 0, 1, 0.1), 11 * 0.1);
}

TEST_F(ShellTest, ValueTableRefusesAStepThatNeverPassesTo) {
    (void)Run("F(X)=X\n7");
    // nothing listed for a step of 0 or less
    EXPECT_EQ(Run("LIST F(0,1,0)"), "Fehler: ungültige Eingabe");
    EXPECT_EQ(Run("LIST F(0,1,-1)"), "Fehler: ungültige Eingabe");
    EXPECT_EQ(VariableTable[0].value, 7);
    // ... unless there is nothing to list anyway
    EXPECT_EQ(Run("LIST F(2,1,0)"), "");
    // a step too small for x: refused once x stops changing
    EXPECT_EQ(Run("LIST F(10^20,2*10^20,1)"), Row(1e20, 1e20) + "\nFehler: ungültige Eingabe");
}

TEST_F(ShellTest, ValueTablePrintsWhileAWorkspaceLoads) {
    // ResultEcho off does not silence the table.
    ResultEcho = false;
    EXPECT_EQ(Run("F(X)=X\nLIST F(1,2,1)"), Row(1, 1) + "\n" + Row(2, 2));
}

TEST_F(ShellTest, ValueTablePausesAfterEachSevenLinesInPromptMode) {
    (void)Run("F(X)=X");
    PromptMode = true;
    frontend.keys = "ab";
    std::string expected;
    for (int x = 1; x <= 20; ++x) {
        if (x == 8 || x == 15) expected += "mehr..\n";
        expected += Row(x, x) + (x < 20 ? "\n" : "");
    }
    EXPECT_EQ(Run("LIST F(1,20,1)"), expected);
    EXPECT_EQ(frontend.keys, "");  // one key taken at each pause
    EXPECT_EQ(exitCode, -1);
}

}  // namespace
}  // namespace vorlix::testing
