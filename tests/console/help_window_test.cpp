// help_window_test.cpp — the built-in help text, the window and its editor.
#include "console/help_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "headless_run.h"
#include "machine/frontend.h"
#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;

// Feeds one key byte per wait and keeps what the screen showed at each.
class ScriptFrontend : public Frontend {
public:
    // What one wait saw: the character codes of the whole screen and the cursor, but no
    // attributes, so tests check those through CellAt.
    struct Snapshot {
        HelpScreen codes;
        int column, row;
    };

    explicit ScriptFrontend(std::string keys) : keys_(std::move(keys)) {}

    void Transcript(std::string_view) override {}
    void Present() override {}
    // Takes the snapshot before it pushes a byte, so waits[0] shows the screen before the first
    // key has acted. An extended key is two bytes and needs two waits.
    void WaitForInput() override {
        Snapshot shot{};
        ScreenRegionTransfer(TransferDirection::ScreenToBuffer, shot.codes);
        shot.column = CursorColumn();
        shot.row = CursorRow();
        waits.push_back(shot);
        if (next_ >= keys_.size()) EndProgram(0);
        (void)PushKeyBytes(std::string_view(keys_).substr(next_++, 1));
    }
    void ReadLine(LineText&) override { EndProgram(0); }

    std::vector<Snapshot> waits;

private:
    std::string keys_;
    std::size_t next_ = 0;
};

// Rows count from 1: row 6 begins at index 5 * 40 = 200, so character 32 of the result is the cell
// at column 33.
std::string Row(const HelpScreen& screen, int row) {
    std::string text;
    for (int c = 0; c < ScreenColumns; ++c)
        text += static_cast<char>(screen[static_cast<std::size_t>((row - 1) * ScreenColumns + c)]);
    return text;
}

std::string Cp(std::string_view utf8) {
    return std::string(Cp437(utf8).View());
}

TEST(DefaultHelpText, IsTheBuiltInScreenOfEightFortyCharacterLines) {
    for (int row = 1; row <= ScreenRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Row(DefaultHelpText, row),
                  Cp(DefaultHelpLines[static_cast<std::size_t>(row - 1)]));
    }
    EXPECT_EQ(DefaultHelpText[0], 196);
    EXPECT_EQ(DefaultHelpText[8], 196);
    EXPECT_EQ(DefaultHelpText[9], 196);
    EXPECT_EQ(Row(DefaultHelpText, 6)[32], '\x94');  // ö
    EXPECT_EQ(Row(DefaultHelpText, 7).substr(28), std::string(12, ' '));
    EXPECT_EQ(Row(DefaultHelpText, 8).back(), ' ');
}

TEST(ResetHelpText, BringsBackTheBuiltInTextAndClearsTheFlag) {
    HelpText.fill('x');
    HelpModified = true;
    ResetHelpText();
    EXPECT_EQ(HelpText, DefaultHelpText);
    EXPECT_FALSE(HelpModified);
}

class HelpWindow : public ::testing::Test {
protected:
    // Resets the help text and the flag, so a test that wants its own values sets them after this
    // call. Calling it again within a test starts over with new keys.
    void Start(std::string keys) {
        frontend_ = std::make_unique<ScriptFrontend>(std::move(keys));
        InitMachine(frontend_.get());
        ResetHelpText();
        // A screen to come back to: text on two rows, the cursor behind it.
        TeletypeText("[d] 2+3");
        TeletypeLineEnd();
        TeletypeText("       5");
        // The buffer taken next holds codes only; this one odd attribute lets ExpectScreenRestored
        // see whether attributes come back too.
        testing::CellAt(3, 1).attribute = 0x70;
        ScreenRegionTransfer(TransferDirection::ScreenToBuffer, before_);
    }
    void TearDown() override {
        // Takes the frontend out of the machine before the fixture destroys it, so that no pointer
        // to a dead object stays behind.
        InitMachine(nullptr);
        ResetHelpText();
    }
    void ExpectScreenRestored() {
        HelpScreen now{};
        ScreenRegionTransfer(TransferDirection::ScreenToBuffer, now);
        EXPECT_EQ(now, before_);
        // The last text written is eight characters long and leaves the cursor at column 9 of row
        // 2.
        EXPECT_EQ(CursorColumn(), 9);
        EXPECT_EQ(CursorRow(), 2);
        EXPECT_EQ(testing::CellAt(3, 1).attribute, 0x70);
    }
    ScriptFrontend& Script() { return *frontend_; }

    std::unique_ptr<ScriptFrontend> frontend_;
    HelpScreen before_{};
};

TEST_F(HelpWindow, ShowsTheTextUntilAKeyWaitsAndLeavesTheKeyWaiting) {
    Start("A");
    // Makes the text differ from the built-in one, whose first cell is 196, so the check proves
    // that HelpText is what gets drawn.
    HelpText[0] = 'Q';
    ShowHelp(false);
    ASSERT_EQ(Script().waits.size(), 1u);
    EXPECT_EQ(Script().waits[0].codes, HelpText);
    ExpectScreenRestored();
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(ReadKey(), 'A');  // the next input line begins with it
    EXPECT_FALSE(HelpModified);
}

TEST_F(HelpWindow, RestoresTheScreenWhenTheInputEndsInsideIt) {
    Start("");
    // No key is there, so the first wait ends the program from inside ShowHelp; the screen must
    // come back on that way out as well.
    EXPECT_EQ(ExitCodeOf([] { ShowHelp(false); }), 0);
    ExpectScreenRestored();
    Start("");
    EXPECT_EQ(ExitCodeOf([] { ShowHelp(true); }), 0);
    ExpectScreenRestored();
}

TEST_F(HelpWindow, EditorStartsAtTheTopLeftOfTheText) {
    Start("\x1b");
    ShowHelp(true);
    ASSERT_EQ(Script().waits.size(), 1u);
    EXPECT_EQ(Script().waits[0].codes, DefaultHelpText);
    EXPECT_EQ(Script().waits[0].column, 1);
    EXPECT_EQ(Script().waits[0].row, 1);
    ExpectScreenRestored();
}

struct EditCase {
    const char* name;
    std::string keys;  // Enter follows
    int row;           // the row of HelpText to look at
    std::string text;  // its 40 characters afterwards
};

TEST_F(HelpWindow, EditorKeysActAsTheirTableSays) {
    const std::string line1 = Row(DefaultHelpText, 1);
    const std::string line2 = Row(DefaultHelpText, 2);
    const std::string line8 = Row(DefaultHelpText, 8);
    const std::string blanks(40, ' ');
    // "ab\b\bc" writes "ab", steps back to column 1 and puts "c" over "a", giving "cb". The 45 "a"
    // fill the row and keep rewriting column 40, where "b" then lands. Del, Ins and F1 are byte
    // pairs and Ctrl-P is a single byte, so the seven bytes fill four cells.
    const EditCase cases[] = {
        {"typing overwrites", "Hallo", 1, "Hallo" + line1.substr(5)},
        {"Backspace moves left, erasing nothing", "ab\b\bc", 1, "cb" + line1.substr(2)},
        {"Left at column 1 stays", "\x13\x13X", 1, "X" + line1.substr(1)},
        {"Right moves", "\x04\x04X", 1, line1.substr(0, 2) + "X" + line1.substr(3)},
        {"Home", "abc\x01X", 1, "Xbc" + line1.substr(3)},
        {"End", "\x06X", 1, line1.substr(0, 39) + "X"},
        {"column 40 takes every further character", "\x06XYZ", 1, line1.substr(0, 39) + "Z"},
        {"typing past the edge", std::string(45, 'a') + "b", 1, std::string(39, 'a') + "b"},
        {"Right stops at 40", std::string(50, '\x04') + "X", 1, line1.substr(0, 39) + "X"},
        {"Down", "\x18X", 2, "X" + line2.substr(1)},
        {"Up at row 1 stays", "\x05X", 1, "X" + line1.substr(1)},
        {"Up", "\x18\x18\x05X", 2, "X" + line2.substr(1)},
        {"PgDn", "\x03X", 8, "X" + line8.substr(1)},
        {"Down stops at 8", "\x03\x18\x18X", 8, "X" + line8.substr(1)},
        {"PgUp", "\x03\x12X", 1, "X" + line1.substr(1)},
        {"Ctrl-Y blanks the row, the column stays", "\x04\x04\x19Q", 1, "  Q" + blanks.substr(3)},
        {"Ctrl-Y on row 2", "\x18\x06\x19", 2, blanks},
        {"Del, Ins, F1, Ctrl-P are characters", std::string("\0\x53\0\x52\0\x3b\x10", 7), 1,
         std::string("\x07\x16\x02\x10") + line1.substr(4)},
        {"an extended key outside the table writes 0", std::string("\0\x3c", 2), 1,
         std::string(1, '\0') + line1.substr(1)},
        {"other control codes are characters", "\x09\x11", 1, "\x09\x11" + line1.substr(2)},
        {"CP437 above 127", "\x94\xe1", 1, "\x94\xe1" + line1.substr(2)},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the built-in text, so no edit carries over; the added Enter is
        // what brings the edit into HelpText.
        Start(c.keys + "\r");
        ShowHelp(true);
        EXPECT_EQ(Row(HelpText, c.row), c.text);
        EXPECT_TRUE(HelpModified);
        ExpectScreenRestored();
    }
}

TEST_F(HelpWindow, TheEditorCursorStaysInsideTheScreen) {
    Start(std::string(50, '\x04') + std::string(10, '\x18') + "\x1b");
    ShowHelp(true);
    // 50 steps right and 10 down overshoot 40 columns and 8 rows; the last snapshot is taken
    // before Esc is fed, with all moves done.
    EXPECT_EQ(Script().waits.back().column, 40);
    EXPECT_EQ(Script().waits.back().row, 8);
}

TEST_F(HelpWindow, EscLeavesTextAndFlagAsTheyWere) {
    Start("Hallo\x19\x1b");
    ShowHelp(true);
    EXPECT_EQ(HelpText, DefaultHelpText);
    EXPECT_FALSE(HelpModified);
    ExpectScreenRestored();
    Start("Hallo\r");
    ShowHelp(true);
    Start("xyz\x1b");  // the flag stays on too
    // Start has just reset both, so the state after an earlier saved edit is set up by hand; Esc
    // must drop the "xyz" and keep that state.
    HelpText[0] = 'H';
    HelpModified = true;
    ShowHelp(true);
    EXPECT_EQ(HelpText[0], 'H');
    EXPECT_TRUE(HelpModified);
}

TEST_F(HelpWindow, EnterWithoutChangesStillMarksTheTextModified) {
    Start("\r");
    ShowHelp(true);
    EXPECT_EQ(HelpText, DefaultHelpText);
    // The flag follows Enter, not a comparison of the texts.
    EXPECT_TRUE(HelpModified);
}

TEST_F(HelpWindow, AfterAResetTheWindowShowsTheBuiltInText) {
    // Enter closes the editor and the blank closes the second window, so the last snapshot shows
    // the window after the reset.
    Start("Hallo\r ");
    ShowHelp(true);
    ResetHelpText();
    ShowHelp(false);
    EXPECT_EQ(Script().waits.back().codes, DefaultHelpText);
    EXPECT_FALSE(HelpModified);
}

TEST(HelpWindowHeadless, LeavesNoTraceInTheTranscript) {
    testing::HeadlessRun run("Hi\rA");
    ShowHelp(true);
    ShowHelp(false);
    EXPECT_EQ(ReadKey(), 'A');
    EXPECT_EQ(run.Output(), "");
    // No fixture cleans up here, and the "Hi" saved by Enter would stay in the global text for
    // later tests.
    ResetHelpText();
}

}  // namespace
}  // namespace vorlix
