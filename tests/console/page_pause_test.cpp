// page_pause_test.cpp — the "mehr.." pause of long listings.
#include "console/page_pause.h"

#include <gtest/gtest.h>

#include "console/line_source.h"
#include "console/output_channels.h"
#include "headless_run.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;
using testing::HeadlessRun;

// Sets the global line counter by hand and feeds keys through HeadlessRun to see when a long
// listing stops. A pause shows its prompt, takes one key, ends the line and puts the counter back
// to 0. The quiet cases each break one condition for a pause and must leave counter and screen
// alone.
TEST(PagePause, AfterSevenLinesShowsMehrTakesOneKeyAndEndsTheLine) {
    HeadlessRun run("xy");
    LineCounter = 7;
    PagePause();
    EXPECT_EQ(LineCounter, 0);
    EXPECT_EQ(run.Output(), "mehr..\n");
    EXPECT_EQ(ReadRawKey(), 'y');  // exactly one key was taken
}

TEST(PagePause, AnExtendedKeyIsTakenWhole) {
    // NUL and "H" are one key. If the pause took just the NUL, "H" would be read next instead of
    // "z".
    HeadlessRun run(std::string("\0Hz", 3));
    LineCounter = 9;
    PagePause();
    EXPECT_EQ(ReadRawKey(), 'z');
}

struct QuietCase {
    const char* name;
    int lines;
    bool prompt, echo, saving;
};

TEST(PagePause, StaysQuietUnlessAFullScreenWasShownAtThePrompt) {
    constexpr QuietCase cases[] = {
        {"six lines", 6, true, false, false},
        {"stream mode", 7, false, false, false},
        {"printer echo", 7, true, true, false},
        {"saving", 7, true, false, true},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run("k");
        LineCounter = c.lines;
        PromptMode = c.prompt;
        PrinterEcho = c.echo;
        OutputToWorkspace = c.saving;
        PagePause();
        EXPECT_EQ(LineCounter, c.lines);
        EXPECT_EQ(run.Output(), "");
        PrinterEcho = false;
        OutputToWorkspace = false;
    }
}

TEST(PagePause, EndOfInputAtThePauseEndsTheProgram) {
    HeadlessRun run("");
    LineCounter = 7;
    EXPECT_EQ(ExitCodeOf([] { PagePause(); }), 0);
    // The line end is missing because the input ended before a key came.
    EXPECT_EQ(run.Output(), "mehr..");
}

}  // namespace
}  // namespace vorlix
