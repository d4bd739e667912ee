// interrupt_test.cpp — every command stops on a request (Ctrl-C, a signal)
// with the state as after its last completed step, and shows "Abbruch" once.
#include "base/interrupt.h"

#include <algorithm>
#include <string>

#include "../console/scratch_directory.h"
#include "engine/settings.h"
#include "engine/temp_stack.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

// S(x) integrates with 20000 intervals: a dozen work ticks per value.
class StoppedCommand : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        (void)Run("G(Y)=Y*Y+1\nS(X)=$G(0,X)\n\\i=20000\nA=3\n7");
    }
    // The variable named `name`, or -1 when there is none.
    static Number Variable(std::string_view name) {
        for (const VariableSlot& slot : VariableTable)
            if (slot.used && slot.name.View() == name) return slot.value;
        return -1;
    }
};

struct StopCase {
    const char* line;
    const char* transcript;
    bool keepsLastResult;  // LIST and DRAW put their x into LE
};

TEST_F(StoppedCommand, EndsWithAbbruchAndChangesNothing) {
    const StopCase cases[] = {
        {"1+S(1)", "Abbruch", true},
        {"A=S(1)", "Abbruch", true},                       // assigns nothing
        {"B=S(1)", "Abbruch", true},                       // creates nothing
        {"\\h=S(1)", "Abbruch", true},                     // the setting stays
        {"+S(1)", "Abbruch", true},                        // LE stays
        {"DRAW S(0,1)", "Abbruch", false},                 // no plot, no message of a failed DRAW
        {"LIST S(0,1E30,1)", "       0\nAbbruch", false},  // the row in progress ends after x
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.line);
        frontend.stopAtTick = 2;
        EXPECT_EQ(Run(c.line), c.transcript);
        EXPECT_EQ(TempStack.count, 0);
        EXPECT_EQ(Variable("A"), 3);
        EXPECT_EQ(Variable("B"), -1);
        EXPECT_EQ(Settings.step, DefaultStep);
        EXPECT_EQ(GetVideoMode(), TextVideoMode);
        if (c.keepsLastResult) {
            EXPECT_EQ(VariableTable[0].value, 7);
        }
        EXPECT_FALSE(InterruptRequested());  // the next line runs normally
        EXPECT_EQ(Run("2+3"), "       5");
        (void)Run("7");
    }
}

TEST_F(StoppedCommand, ValueTableKeepsItsFinishedRows) {
    frontend.ticks = 0;
    (void)Run("LIST S(0,0)");
    const int ticksPerRow = frontend.ticks;
    ASSERT_GE(ticksPerRow, 4);
    frontend.stopAtTick = ticksPerRow + ticksPerRow / 2;  // inside the second row
    EXPECT_EQ(Run("LIST S(0,5,1)"), Row(0, 0) + "\n       1\nAbbruch");
    EXPECT_EQ(VariableTable[0].value, 1);  // the x of the row stopped
}

TEST_F(StoppedCommand, LoadKeepsTheLinesRunAndRunsNoMore) {
    ScratchDirectory dir;
    WriteFile(dir.Path("W.clc"), "C=1\r\nD=S(1)\r\nLIST S(0,3)\r\nE=2\r\n");
    // The reader ticks once for each block: one to judge the encoding, one
    // for the lines; the second tick of the evaluations lies in D=S(1).
    frontend.stopAtTick = 2 + 2;
    EXPECT_EQ(Run("LOAD " + dir.Path("W")), "Abbruch");
    EXPECT_EQ(Variable("C"), 1);
    EXPECT_EQ(Variable("D"), -1);
    EXPECT_EQ(Variable("E"), -1);
    EXPECT_EQ(Run("8"), "       8");  // results print again
}

TEST_F(StoppedCommand, SaveLeavesTheOldFileWholeAndNoNewOne) {
    ScratchDirectory dir;
    WriteFile(dir.Path("W.clc"), "A=1\r\n");
    frontend.keys = "j";
    RequestInterrupt();  // comes while SAVE asks, before it writes
    EXPECT_EQ(Run("SAVE " + dir.Path("W")), "Datei existiert, überschreiben? (j/n)\nAbbruch");
    EXPECT_EQ(FileContent(dir.Path("W.clc")), "A=1\r\n");
    EXPECT_EQ(dir.EntryCount(), 1);
    frontend.keys = "j";
    EXPECT_EQ(Run("SAVE " + dir.Path("W")), "Datei existiert, überschreiben? (j/n)");
    EXPECT_NE(FileContent(dir.Path("W.clc")), "A=1\r\n");
}

TEST_F(StoppedCommand, ListingsStopBetweenTheirLines) {
    for (const char* line : {"V", "F", "\\"}) {
        SCOPED_TRACE(line);
        RequestInterrupt();
        const std::string shown = Run(line);
        EXPECT_EQ(shown.substr(shown.find('\n') + 1), "Abbruch");  // the heading, no line
    }
}

// ---- Ctrl-C at the "mehr.." pause --------------------------------------------

class PauseKey : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        (void)Run("F(X)=X");
        PromptMode = true;
        frontend.transcript.clear();
    }
};

TEST_F(PauseKey, CtrlCEndsTheListingAndOtherKeysGoOn) {
    std::string rows;
    for (int x = 1; x <= 7; ++x) rows += Row(x, x) + "\n";
    std::string rest;
    for (int x = 8; x <= 9; ++x) rest += "\n" + Row(x, x);
    struct PauseCase {
        const char* name;
        std::string keys;
        std::string after;  // what follows the first seven rows and "mehr.."
    };
    const PauseCase cases[] = {
        {"Ctrl-C", "\x03", "\nAbbruch"},
        {"a blank", " ", rest},
        {"PgDn, the extended key", std::string("\0\x51", 2), rest},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        frontend.keys = c.keys;
        EXPECT_EQ(Run("LIST F(1,9)"), rows + "mehr.." + c.after);
        EXPECT_EQ(Run("2+3"), "       5");
    }
}

TEST_F(PauseKey, CtrlCEndsTheVariableList) {
    std::string script;
    for (char name = 'A'; name < 'A' + 10; ++name) script += std::string(1, name) + "=1\n";
    (void)Run(script + "0");
    frontend.keys = "\x03";
    const std::string shown = Run("V");
    EXPECT_EQ(shown.substr(shown.size() - 14), "mehr..\nAbbruch");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 9);  // heading, 7 lines, mehr..
}

}  // namespace
}  // namespace vorlix::testing
