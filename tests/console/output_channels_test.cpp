// output_channels_test.cpp — where lines go: screen, printer echo, file;
// the yes/no question and the error line.
#include "console/output_channels.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "base/cp437.h"
#include "console/printer.h"
#include "console/workspace_file.h"
#include "headless_run.h"
#include "scratch_directory.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;
using testing::FileContent;
using testing::HeadlessRun;
using testing::ScratchDirectory;

// Checks where output goes by capturing both ends: HeadlessRun supplies the keys and collects the
// screen text, while a printer file in a scratch directory collects the echo. The fixture points
// VORLIX_PRINTER at that file before a test. Afterwards it resets the global switches, drops an
// unfinished workspace file and closes the printer, because this state outlives a test and would
// change the next one. The yes/no tests need no printer file, so they build their own HeadlessRun
// from the keys they feed.
class Channels : public ::testing::Test {
protected:
    void SetUp() override { UsePrinter(scratch.Path("printer.txt")); }
    void TearDown() override {
        PrinterEcho = false;
        OutputToWorkspace = false;
        AbortWorkspaceWriting();
        ClosePrinter();
        unsetenv("VORLIX_PRINTER");
    }
    // Closes first so that a test can swap the file chosen in SetUp for another destination.
    void UsePrinter(const std::string& destination) {
        ClosePrinter();
        setenv("VORLIX_PRINTER", destination.c_str(), 1);
        OpenPrinter();
    }
    std::string Printed() { return FileContent(scratch.Path("printer.txt")); }

    ScratchDirectory scratch;
    HeadlessRun run;
};

TEST_F(Channels, ALineGoesToTheScreenAndWithTheEchoToThePrinter) {
    OutputLine("eins");
    PrinterEcho = true;
    OutputLine(Cp437("zwei ö").View());
    OutputText("drei ");
    OutputLine("vier");
    ScreenText("[d]");  // the prompt is never printed
    ScreenLineEnd();
    EXPECT_EQ(run.Output(), "eins\nzwei ö\ndrei vier\n[d]\n");
    EXPECT_EQ(Printed(), "zwei ö\ndrei vier\n");
}

TEST_F(Channels, TextsAreCutTo81Characters) {
    // 80 times "a" plus "b" to "k" makes 90 characters. The cut keeps the "a"s and the "b", so a
    // limit that is off by one shows up.
    const std::string ninety = std::string(80, 'a') + "bcdefghijk";
    PrinterEcho = true;
    OutputLine(ninety);
    OutputText(ninety);
    ScreenText(ninety);
    const std::string cut = ninety.substr(0, 81);
    EXPECT_EQ(run.Output(), cut + "\n" + cut + cut);
    EXPECT_EQ(Printed(), cut + "\n" + cut);
}

TEST_F(Channels, AFailedPrinterLineShowsDruckerproblemOnceAndTheEchoStaysOn) {
    UsePrinter(scratch.Path("missing/printer.txt"));
    PrinterEcho = true;
    OutputLine("1");
    OutputText("x ");  // a failed text without a line end shows nothing
    OutputLine("2");
    EXPECT_TRUE(PrinterEcho);
    // "x " fails silently, and the line "2" that completes it brings one message for both
    // failures.
    EXPECT_EQ(run.Output(), "1\nDruckerproblem\nx 2\nDruckerproblem\n");
}

TEST_F(Channels, WhileSavingEveryLineGoesIntoTheFileOnly) {
    const std::string file = scratch.Path("work.clc");
    ASSERT_TRUE(OpenWorkspaceForWriting(file));
    PrinterEcho = true;
    OutputToWorkspace = true;
    OutputLine("A=2.5");
    OutputLine("\\h=0.01");
    OutputText("nur am Schirm ");  // never into the file
    OutputToWorkspace = false;
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    EXPECT_EQ(FileContent(file), "A=2.5\r\n\\h=0.01\r\n");
    EXPECT_EQ(run.Output(), "nur am Schirm ");
    EXPECT_EQ(Printed(), "nur am Schirm ");
}

TEST_F(Channels, ReportErrorShowsFehlerAndTheMessage) {
    PrinterEcho = true;
    ReportError(8);
    ReportError(18);
    EXPECT_EQ(run.Output(), "Fehler: Division durch 0\nFehler: Überlauf\n");
    EXPECT_EQ(Printed(), "Fehler: Division durch 0\nFehler: Überlauf\n");
}

struct AnswerCase {
    const char* keys;
    bool answer;
    // A key that is taken ends a line, and a refusal adds "Wie bitte ? " with a line end of its
    // own. "Xn" therefore gives the question, the refusal and an empty line.
    const char* transcript;
};

TEST(AskYesNo, TakesJYAndNInEitherCaseAndAsksAgainOtherwise) {
    constexpr AnswerCase cases[] = {
        {"j", true, "Frage? \n"},
        {"J", true, "Frage? \n"},
        {"y", true, "Frage? \n"},
        {"Y", true, "Frage? \n"},
        {"n", false, "Frage? \n"},
        {"N", false, "Frage? \n"},
        {"Xn", false, "Frage? \nWie bitte ? \n\n"},
        {"\n\x84j", true, "Frage? \nWie bitte ? \n\nWie bitte ? \n\n"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.keys);
        HeadlessRun run(c.keys);
        PrinterEcho = true;  // the question is never printed
        EXPECT_EQ(AskYesNo("Frage? "), c.answer);
        EXPECT_EQ(run.Output(), c.transcript);
        PrinterEcho = false;
    }
}

TEST(AskYesNo, TheHelpQuestionWithXThenNReadsAsOnTheScreen) {
    HeadlessRun run("Xn");
    EXPECT_FALSE(AskYesNo("Hilfe laden? (j/n)"));
    EXPECT_EQ(run.Output(), "Hilfe laden? (j/n)\nWie bitte ? \n\n");
}

TEST(AskYesNo, AnExtendedKeyIsNoAnswerAndEndOfInputEndsTheProgram) {
    // The length 2 keeps the leading NUL, at which a plain C string would end. NUL and "H" form a
    // single key, hence one refusal. The last line end is missing because no second key came.
    HeadlessRun run(std::string("\0H", 2));
    EXPECT_EQ(ExitCodeOf([] { (void)AskYesNo("?"); }), 0);
    EXPECT_EQ(run.Output(), "?\nWie bitte ? \n");
}

}  // namespace
}  // namespace vorlix
