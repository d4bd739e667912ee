// startup_test.cpp — start-up with arguments, banner and the main loop.
#include "shell/startup.h"

#include <vector>

#include "console/line_editor.h"
#include "console/line_source.h"
#include "engine/variable_store.h"
#include "shell/shell_texts.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

class StartUpTest : public ShellTest {
protected:
    // Start-up with `arguments` in prompt mode, then the main loop until
    // the keys run out or E; returns the readable transcript.
    std::string Start(std::vector<const char*> arguments, std::string keys) {
        InitMachine(&frontend);
        frontend.transcript.clear();
        frontend.keys = std::move(keys);
        PromptMode = true;
        exitCode = -1;
        try {
            StartUp(static_cast<int>(arguments.size()), arguments.data());
            RunMainLoop();
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        }
        return Readable(frontend.transcript);
    }
};

// The banner as the transcript shows it: its two lines and an empty one.
const std::string Banner =
    Readable(BannerTitle.View()) + "\n" + Readable(BannerHint.View()) + "\n\n";

TEST_F(StartUpTest, ShowsTheBannerThenPromptsWithTheAngleMode) {
    EXPECT_EQ(Start({}, "2+3\rr\r\r"), Banner + "[d] 2+3\n       5\n[d] r\n[r]\n[r]");
    EXPECT_EQ(exitCode, 0);  // the end of the keys
}

TEST_F(StartUpTest, RunsEachArgumentOnceWithoutPrintingValues) {
    EXPECT_EQ(Start({"X=5", "Y=X+1", "1/0", "X=X*2"}, "X+Y\r"),
              "Fehler: Division durch 0\n" + Banner + "[d] X+Y\n      16\n[d]");
}

TEST_F(StartUpTest, ArgumentMSkipsTheBannerAndReadsLines) {
    frontend.lines = "2+3\nX=7\nE\n8\n";
    EXPECT_EQ(Start({"M"}, ""), "       5\n       7");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(frontend.lines, "8\n");
}

TEST_F(StartUpTest, ArgumentEEndsBeforeTheBanner) {
    EXPECT_EQ(Start({"X=1", "E", "Y"}, "1\r"), "");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(StartUpTest, AnArgumentOfMoreThan81CharactersIsRefusedWhole) {
    // "X=1+1+...+1" of 81 characters runs; with one blank more nothing of
    // it runs. A comment may be of any length.
    std::string sum = "X=1";
    while (sum.size() < 81) sum += "+1";
    const std::string longer = "X= " + sum.substr(2);
    const std::string comment = "#" + std::string(100, '-');
    EXPECT_EQ(Start({sum.c_str(), longer.c_str(), comment.c_str()}, "X\r"),
              "Fehler: Ausdruck zu lang\n" + Banner + "[d] X\n      40\n[d]");
}

TEST_F(StartUpTest, UnderStrictTheFirstFailingLineEndsTheRunOnceItHasRun) {
    EndAtFailedLine = true;
    // An argument, then a line of the main loop; a comment fails nothing.
    EXPECT_EQ(Start({"X=2", "# ok", "\\x=1", "X=3"}, "X\r"), "Fehler: unbekannte Einstellung");
    EXPECT_EQ(exitCode, FailedLineExitCode);
    frontend.lines = "# ok\nX\nLIST X(0,1,0)\nX=9\n";
    EXPECT_EQ(Start({"M", "X=2"}, ""), "       2\nFehler: ungültige Eingabe");
    EXPECT_EQ(exitCode, FailedLineExitCode);
    EXPECT_EQ(frontend.lines, "X=9\n");
    EndAtFailedLine = false;
    frontend.lines = "1/0\n2\n";
    EXPECT_EQ(Start({"M"}, ""), "Fehler: Division durch 0\n       2");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(StartUpTest, EveryEditedLineTakesTheNextHistorySlot) {
    (void)Start({}, "1\r\r3\r");
    EXPECT_EQ(InputHistory[2].View(), "1");
    EXPECT_EQ(InputHistory[3].View(), "");  // an empty line takes a slot too
    EXPECT_EQ(InputHistory[4].View(), "3");
    EXPECT_EQ(HistoryPosition, 5);  // advanced for the fourth line, never ended
    (void)Start({}, "1\r2\r3\r4\r5\r");
    EXPECT_EQ(InputHistory[1].View(), "5");  // the fifth line wraps to slot 1
}

TEST_F(StartUpTest, StartUpEmptiesTheWorkspaceAndSetsLastResultZero) {
    (void)Start({"X=3", "F(A)=A", "g"}, "");
    (void)Start({}, "LE\rX\r");
    EXPECT_EQ(Readable(frontend.transcript),
              Banner + "[d] LE\n       0\n[d] X\nFehler: unbekannte Variable\n[d]");
}

}  // namespace
}  // namespace vorlix::testing
