// line_editor_test.cpp — the editor's field, window, keys and history, read
// from the cells of the virtual screen.
#include "console/line_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "base/cp437.h"
#include "console/help_window.h"
#include "console/printer.h"
#include "headless_run.h"
#include "scratch_directory.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;
using testing::FileContent;
using testing::HeadlessRun;
using testing::ScratchDirectory;
using testing::ScreenRow;

// Keys as the headless input spells them (control codes are the key codes).
constexpr const char* Home = "\x01";
constexpr const char* F1 = "\x02";
constexpr const char* Right = "\x04";
constexpr const char* Up = "\x05";
constexpr const char* End = "\x06";
constexpr const char* Del = "\x07";
constexpr const char* Backspace = "\x08";
constexpr const char* Enter = "\r";
constexpr const char* CtrlP = "\x10";
constexpr const char* Left = "\x13";
constexpr const char* Ins = "\x16";
constexpr const char* Down = "\x18";
constexpr const char* CtrlY = "\x19";
constexpr const char* Esc = "\x1b";

constexpr int FieldRow = 2;

struct EditResult {
    bool confirmed;    // Enter was pressed (else the input ended while editing)
    std::string line;  // the caller's line afterwards
    std::string row;   // the field's row, all 40 columns
    int column, row_;  // the cursor afterwards
};

// Edits `start` at column x0 of row 2, which holds dots before; the keys
// come from `run`.
EditResult Edit(std::string_view start, int width = 36, int history = 0, int x0 = 4) {
    ClearScreen();
    SetCursor(1, FieldRow);
    // The dots make any cell drawn outside the field visible: width 36 from column 4 covers
    // columns 4 to 39, so three dots stay in front and one behind.
    WriteCharacters('.', ScreenColumns);
    SetCursor(x0, FieldRow);
    LineText line(start);
    // -1 stands for a normal return, that is, Enter; when the keys run out first, the program ends
    // inside EditLine and its exit code comes back instead.
    const int code = ExitCodeOf([&] { EditLine(line, width, history); });
    return {code == -1, std::string(line.View()), ScreenRow(FieldRow), CursorColumn(), CursorRow()};
}

// Characters from..to (1-based) of the text A..Z A..Z ...
std::string Text(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += static_cast<char>('A' + (i - 1) % 26);
    return s;
}
const std::string Forty = Text(1, 40);

// The parts are views, so a key with a zero byte must be passed as a view with its length; a plain
// literal would end at the zero.
std::string Keys(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s += p;
    return s;
}

std::string Repeat(std::string_view key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key;
    return s;
}

// ---- the field and its window -------------------------------------------------------

TEST(EditorField, ScrollsAFortyCharacterTextWithMarkersAtBothEnds) {
    {
        HeadlessRun run(End);
        const EditResult r = Edit(Forty);
        ASSERT_FALSE(r.confirmed);
        // Of the 36 columns two hold markers and 34 hold text. End puts the cursor behind
        // character 40, at position 41, so the window covers 8 to 41: 33 characters and one free
        // column. \x11 tells that text is hidden on the left; the right marker is blank.
        EXPECT_EQ(r.row, "...\x11" + Text(8, 40) + "  .");
        EXPECT_EQ(r.column, 4 + 34);  // the 34th text column
        EXPECT_EQ(r.row_, FieldRow);
    }
    {
        HeadlessRun run(Keys({End, Home}));
        const EditResult r = Edit(Forty);
        // Back home the window covers 1 to 34 and \x10 marks the hidden rest; the cursor is at
        // column 5, just behind the left marker.
        EXPECT_EQ(r.row, "... " + Text(1, 34) + "\x10.");
        EXPECT_EQ(r.column, 5);
    }
}

TEST(EditorField, AnEmptyTextShowsBlankMarkersAndBlankColumns) {
    HeadlessRun run("");
    const EditResult r = Edit("");
    EXPECT_EQ(r.row, "..." + std::string(36, ' ') + ".");
    EXPECT_EQ(r.column, 5);
}

TEST(EditorField, DrawsCharacterBytesOnlyAndLeavesAttributes) {
    HeadlessRun run("");
    ClearScreen();
    // Column 10 lies inside the field, behind "abc", so drawing passes over it with a blank and
    // would reset this attribute if it wrote whole cells.
    testing::CellAt(10, FieldRow).attribute = 0x70;
    SetCursor(4, FieldRow);
    LineText line("abc");
    (void)ExitCodeOf([&] { EditLine(line, 36, 0); });
    EXPECT_EQ(testing::CellAt(10, FieldRow).attribute, 0x70);
    EXPECT_EQ(testing::CellAt(11, FieldRow).attribute, DefaultAttribute);
    EXPECT_EQ(run.Output(), "");  // the drawing never reaches standard output
}

TEST(EditorField, FitsTheRowFromColumnOneAtWidth39) {
    HeadlessRun run(End);
    const EditResult r = Edit(Forty, 39, 0, 1);
    // 37 text columns: characters 5..40 and the free column behind them.
    EXPECT_EQ(r.row, "\x11" + Text(5, 40) + "  .");
    EXPECT_EQ(r.column, 38);
}

struct WindowCase {
    const char* name;
    const char* start;
    std::string keys;
    const char* field;  // the five columns of a width-5 field
    int cursor;         // text column of the cursor, 1..3
};

// With "abcdef", End puts the cursor at position 7 and the window over 5 to 7. Three steps left
// reach position 4, before the window, which then starts there. Three Backspaces leave "abc" with
// the cursor at 4, and the window goes back to 2 to 4 instead of showing empty columns while text
// is hidden on the left.
TEST(EditorWindow, FollowsTheCursorInItsThreeSteps) {
    // Width 5: three text columns.
    const WindowCase cases[] = {
        {"start", "abcdef", "", " abc\x10", 1},
        {"end shows a free column", "abcdef", End,
         "\x11"
         "ef \x20",
         3},
        {"left inside the window", "abcdef", Keys({End, Left, Left}),
         "\x11"
         "ef \x20",
         1},
        {"left past the window", "abcdef", Keys({End, Left, Left, Left}),
         "\x11"
         "def ",
         1},
        {"right pushes the window", "abcdef", Repeat(Right, 3),
         "\x11"
         "bcd\x10",
         3},
        {"deleting pulls the window back", "abcdef", Keys({End, Backspace, Backspace, Backspace}),
         "\x11"
         "bc \x20",
         3},
        {"short text stays put", "ab", End, " ab  ", 3},
        {"text as wide as the window", "abc", Keys({End}),
         "\x11"
         "bc  ",
         3},
        {"text as wide, cursor home", "abc", Keys({End, Home}), " abc ", 1},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run(c.keys);
        const EditResult r = Edit(c.start, 5, 0, 10);
        EXPECT_EQ(r.row.substr(9, 5), c.field);
        // The left marker takes column 10, so text column 1 is screen column 11.
        EXPECT_EQ(r.column, 10 + c.cursor);
    }
}

// ---- keys ---------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* start;
    std::string keys;  // Enter follows
    const char* line;
};

// The cursor starts on the first character, so cases that work at the end press End first. The
// extended pairs with 0x4f, 0x4b and 0x53 act as End, Left and Del and turn "abc" into "ab". The
// five UTF-8 bytes of the CP437 case are two characters and give one code each, \x84 and \xc4.
TEST(EditorKeys, ActAsTheirTableSays) {
    const std::string none;
    const KeyCase cases[] = {
        {"typing inserts at the cursor", "ac", Keys({Right, "b"}), "abc"},
        {"typing from home", "bc", "a", "abc"},
        {"left and right", "abc", Keys({End, Left, Left, "X"}), "aXbc"},
        {"left at the start", "abc", Keys({Left, "X"}), "Xabc"},
        {"right at the end does nothing", "abc", Keys({End, Right, "X"}), "abcX"},
        {"home and end", "abc", Keys({End, Home, "1", End, "2"}), "1abc2"},
        {"delete at the cursor", "abc", Keys({Right, Del}), "ac"},
        {"delete at the end does nothing", "abc", Keys({End, Del}), "abc"},
        {"backspace", "abc", Keys({End, Backspace}), "ab"},
        {"backspace at the start does nothing", "abc", Backspace, "abc"},
        {"DEL byte is backspace", "abc", Keys({End, "\x7f"}), "ab"},
        {"overwrite replaces", "abc", Keys({Ins, "XY"}), "XYc"},
        {"overwrite appends at the end", "abc", Keys({Ins, End, "d"}), "abcd"},
        {"insert again after two Ins", "abc", Keys({Ins, Ins, "X"}), "Xabc"},
        {"Ctrl-Y empties", "abc", Keys({End, CtrlY, "z"}), "z"},
        {"Esc brings back the entry text", "abc", Keys({"xyz", Del, Esc, End, "!"}), "abc!"},
        {"Esc on an empty entry", "", Keys({"12", Esc}), ""},
        {"codes that do nothing", "abc",
         Keys({Right, std::string_view("\0\x3c", 2),
               "\x03\x09\x12\x0b\x0c\x0e\x0f\x11\x14\x15\x17\x1a\x1c\x1d\x1e\x1f", "X"}),
         "aXbc"},
        {"extended arrows", "abc", Keys({std::string_view("\0\x4f\0\x4b\0\x53", 6)}), "ab"},
        {"printable CP437 above 127", "", "\xc3\xa4\xe2\x94\x80", "\x84\xc4"},
        {"nothing typed", "abc", none, "abc"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case sets InsertMode back to true; without it an Ins pressed in one
        // case would carry over to the next.
        HeadlessRun run(c.keys + Enter);
        const EditResult r = Edit(c.start);
        ASSERT_TRUE(r.confirmed);
        EXPECT_EQ(r.line, c.line);
    }
}

TEST(EditorKeys, InsertModeStopsAt79Characters) {
    HeadlessRun run(Keys({Repeat("a", 80), Enter}));
    EXPECT_EQ(Edit("").line, std::string(79, 'a'));
    EXPECT_TRUE(InsertMode);
}

TEST(EditorKeys, OverwriteModeReplacesOn79AndAppendsOneTo80) {
    const std::string full(79, 'a');
    {
        HeadlessRun run(Keys({Ins, "X", Enter}));
        EXPECT_EQ(Edit(full).line, "X" + std::string(78, 'a'));
        EXPECT_FALSE(InsertMode);  // shared by all calls
    }
    {
        // At the end of 79 characters overwrite mode takes "b" as number 80. After that "c" is
        // refused, and so is "d" at the start, although it would only replace a character.
        HeadlessRun run(Keys({Ins, End, "b", "c", Home, "d", Enter}));
        EXPECT_EQ(Edit(full).line, full + "b");  // 80: nothing more is taken
    }
    {
        HeadlessRun run(Keys({End, "b", Ins, End, "b", "c", Enter}));
        EXPECT_EQ(Edit(full).line, full + "b");  // insert refused, overwrite appended
    }
}

TEST(EditorKeys, CallerLineChangesOnlyOnEnter) {
    HeadlessRun run("xyz");
    const EditResult r = Edit("abc");
    EXPECT_FALSE(r.confirmed);
    EXPECT_EQ(r.line, "abc");
}

// ---- history ------------------------------------------------------------------------

class EditorHistory : public ::testing::Test {
protected:
    // Slot 4 stays empty so that a case can walk onto an empty slot. Call this after building a
    // HeadlessRun, whose constructor clears the history.
    void Fill() {
        InputHistory[1] = LineText("eins");
        InputHistory[2] = LineText("zwei");
        InputHistory[3] = LineText("drei");
        InputHistory[5] = LineText("fuenf");
    }
};

struct HistoryCase {
    const char* name;
    std::string keys;
    // The slot the walk starts from: the first Up shows the one before it, the first Down the one
    // after it. 0 switches the history keys off.
    int index;
    const char* line;
};

TEST_F(EditorHistory, UpAndDownWalkTheSlotsCyclically) {
    // From 4, the keys Up, Up, Down visit 3, 2 and 3 and end on "drei"; from 2, two Ups visit 1
    // and wrap to 5.
    const HistoryCase cases[] = {
        {"up shows the slot before", Up, 3, "zwei"},
        {"up twice", Keys({Up, Up}), 3, "eins"},
        {"up from slot 1 shows slot 5", Up, 1, "fuenf"},
        {"up from 2 to 1 to 5", Keys({Up, Up}), 2, "fuenf"},
        {"an empty slot gives an empty line", Up, 5, ""},
        {"down shows the slot after", Down, 1, "zwei"},
        {"down from 5 shows slot 1", Down, 5, "eins"},
        {"up then down", Keys({Up, Up, Down}), 4, "drei"},
        {"history puts the cursor home", Keys({Up, "X"}), 3, "Xzwei"},
        {"no history with index 0", Keys({Up, Down, Up}), 0, "start"},
        {"Esc gives the entry text, not history", Keys({Up, Esc}), 3, "start"},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run(c.keys + Enter);
        Fill();
        EXPECT_EQ(Edit("start", 36, c.index).line, c.line);
        EXPECT_EQ(InputHistory[3], "drei");  // the slots themselves never change
    }
}

TEST(HistorySlots, PreviousAndNextWrapAround) {
    constexpr int previous[] = {0, 5, 1, 2, 3, 4};
    constexpr int next[] = {0, 2, 3, 4, 5, 1};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(PreviousHistorySlot(k), previous[k]);
        EXPECT_EQ(NextHistorySlot(k), next[k]);
    }
}

// ---- Enter, transcript, printer echo ----------------------------------------------------

TEST(EditorEnter, LeavesTheFieldOnItsRowAndLogsTheLine) {
    HeadlessRun run(Keys({"2+3", Enter}));
    ScreenText("[d]");
    LineText line;
    EditLine(line, 36, 0);
    EXPECT_EQ(line, "2+3");
    EXPECT_EQ(ScreenRow(1), "[d] 2+3" + std::string(33, ' '));
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(run.Output(), "[d] 2+3\n");
}

TEST(EditorEnter, OnTheLastRowScrollsTheScreenUp) {
    // The key comes as the lone byte \x94, which is no valid UTF-8 and is taken as the code
    // itself; the transcript turns it back into "ö".
    HeadlessRun run(Keys({Cp437("ö").View(), Enter}));
    SetCursor(1, 8);
    ScreenText("[d]");
    LineText line;
    EditLine(line, 36, 0);
    EXPECT_EQ(ScreenRow(7), "[d] \x94" + std::string(35, ' '));
    EXPECT_EQ(CursorRow(), 8);
    EXPECT_EQ(run.Output(), "[d] ö\n");
}

class EditorPrinterEcho : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VORLIX_PRINTER", scratch.Path("printer.txt").c_str(), 1);
        OpenPrinter();
    }
    void TearDown() override {
        // Echo and printer are global, so both are put back for the tests that follow.
        PrinterEcho = false;
        ClosePrinter();
        unsetenv("VORLIX_PRINTER");
    }
    // Reads the file while the printer is still open, so each line has to reach it by the time
    // EditLine returns.
    std::string Printed() { return FileContent(scratch.Path("printer.txt")); }
    ScratchDirectory scratch;
};

TEST_F(EditorPrinterEcho, CtrlPRightBeforeEnterSwitchesWithoutPrinting) {
    // A line is printed when echo is on at Enter and the key right before Enter is not Ctrl-P. In
    // the first line echo is on at Enter, but Ctrl-P came just before it. In the third the two
    // switches cancel out and "4" comes last, so "34" is printed.
    HeadlessRun run(Keys(
        {"1", CtrlP, Enter, "2", Enter, "3", CtrlP, CtrlP, "4", Enter, CtrlP, Enter, "5", Enter}));
    LineText line;
    EditLine(line, 36, 0);  // echo switched on, "1" not printed
    EXPECT_TRUE(PrinterEcho);
    // EditLine starts from the text in `line`, so without the clearing "2" would be inserted in
    // front of the old "1".
    line.Clear();
    EditLine(line, 36, 0);  // "2" printed
    line.Clear();
    EditLine(line, 36, 0);  // echo off and on again; "34" printed
    EXPECT_TRUE(PrinterEcho);
    line.Clear();
    EditLine(line, 36, 0);  // switched off, empty line not printed
    EXPECT_FALSE(PrinterEcho);
    line.Clear();
    EditLine(line, 36, 0);  // "5" not printed: echo off
    EXPECT_EQ(Printed(), "2\n34\n");
    // The transcript takes all five lines, printed or not; the blank in front of each is the left
    // marker, as the field starts at column 1.
    EXPECT_EQ(run.Output(), " 1\n 2\n 34\n \n 5\n");
}

TEST_F(EditorPrinterEcho, APrinterFailureIsDroppedSilently) {
    // The directory in this path is not created here, so the printer has no file to write to;
    // opening again replaces the working printer from SetUp.
    setenv("VORLIX_PRINTER", scratch.Path("missing/printer.txt").c_str(), 1);
    OpenPrinter();
    HeadlessRun run(Keys({"7", Enter}));
    // Set after the HeadlessRun, whose constructor turns echo off.
    PrinterEcho = true;
    LineText line;
    EditLine(line, 36, 0);
    EXPECT_EQ(run.Output(), " 7\n");
}

// ---- F1 -------------------------------------------------------------------------------

TEST(EditorHelp, F1ShowsTheHelpAndTheClosingKeyIsTyped) {
    ResetHelpText();
    // F1 opens the help, "A" closes it without being used up, and the editor then reads it as
    // typed text.
    HeadlessRun run(Keys({"1", F1, "A", Enter}));
    ClearScreen();
    ScreenText("[d]");
    LineText line;
    EditLine(line, 36, 0);
    EXPECT_EQ(line, "1A");
    EXPECT_EQ(ScreenRow(1), "[d] 1A" + std::string(34, ' '));
    EXPECT_EQ(ScreenRow(2), std::string(40, ' '));  // the help window is gone
    EXPECT_EQ(run.Output(), "[d] 1A\n");
}

}  // namespace
}  // namespace vorlix
