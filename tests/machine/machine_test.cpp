// machine_test.cpp — the virtual machine's services, read back from its cells.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "machine_probe.h"

namespace vorlix {
namespace {

using testing::CellAt;
using testing::ExitCodeOf;
using testing::ScreenRow;

// Drives the screen, teletype, keyboard queue, dot plane and program end through their calls and
// compares the global Machine with expected contents. All tests share that one Machine, so the
// fixture resets it before and after each test and nothing leaks from one to the next. Positions
// given to CellAt and to the screen calls are 1-based, while Machine.cells is indexed from 0, row
// by row with 40 cells each. The null passed to InitMachine leaves no input to wait for, which the
// keyboard tests rely on.
class BareMachine : public ::testing::Test {
protected:
    void SetUp() override { InitMachine(nullptr); }
    void TearDown() override { InitMachine(nullptr); }
};

std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST_F(BareMachine, ClearScreenBlanksEveryCellAndHomesTheCursor) {
    // One cell and the cursor are disturbed first; on a freshly initialised screen the checks
    // would pass even if ClearScreen did nothing.
    WriteCellCode(5, 3, 'X');
    CellAt(5, 3).attribute = 0x70;
    SetCursor(20, 6);
    ClearScreen();
    for (const ScreenCell& cell : Machine.cells) {
        EXPECT_EQ(cell.code, ' ');
        EXPECT_EQ(cell.attribute, DefaultAttribute);
    }
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
}

TEST_F(BareMachine, SetCursorKeepsTheCursorOnTheScreen) {
    // One past each upper bound: column 41 is clamped to 40 and row 9 to 8, while zero and
    // negative values become 1.
    SetCursor(41, 9);
    EXPECT_EQ(CursorColumn(), 40);
    EXPECT_EQ(CursorRow(), 8);
    SetCursor(0, -3);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
}

struct WrapCase {
    int length;     // characters of one line, then a line end
    int cursorRow;  // row of the cursor afterwards
};

TEST_F(BareMachine, TeletypeWrapsAfterTheFortiethColumn) {
    // The wrap comes as soon as column 40 is filled, not with the next character. So 39 characters
    // stay on row 1 and the line end leads to row 2, but 40 already put the cursor on row 2 and
    // the line end leads to row 3.
    constexpr WrapCase cases[] = {{0, 2}, {39, 2}, {40, 3}, {41, 3}, {80, 4}};
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.length);
        ClearScreen();
        TeletypeText(std::string(static_cast<std::size_t>(c.length), 'a'));
        TeletypeLineEnd();
        EXPECT_EQ(CursorColumn(), 1);
        EXPECT_EQ(CursorRow(), c.cursorRow);
    }
    // The 41st character lands in column 1 of the next row.
    ClearScreen();
    TeletypeText(std::string(40, 'a') + "b");
    EXPECT_EQ(ScreenRow(1), std::string(40, 'a'));
    EXPECT_EQ(ScreenRow(2), "b" + Blanks(39));
    EXPECT_EQ(CursorColumn(), 2);
}

TEST_F(BareMachine, TeletypeScrollsTheRowsUpPastTheLastRow) {
    ClearScreen();
    // Seven line ends bring the cursor from row 1 to row 8; the eighth and ninth each scroll by
    // one row.
    for (char c = '1'; c <= '9'; ++c) {
        TeletypeText(std::string(1, c));
        TeletypeLineEnd();
    }
    // Lines 1 and 2 scrolled out; 3..9 fill rows 1..7; row 8 is blank.
    EXPECT_EQ(ScreenRow(1), "3" + Blanks(39));
    EXPECT_EQ(ScreenRow(7), "9" + Blanks(39));
    EXPECT_EQ(ScreenRow(8), Blanks(40));
    EXPECT_EQ(CursorRow(), 8);
    // A 40-character line on the last row scrolls once for the wrap.
    TeletypeText(std::string(40, 'x'));
    EXPECT_EQ(ScreenRow(7), std::string(40, 'x'));
    EXPECT_EQ(ScreenRow(8), Blanks(40));
    EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(BareMachine, TeletypeControlCodesMoveTheCursor) {
    ClearScreen();
    // The carriage return moves the cursor without erasing, so the next "x" replaces only the "a"
    // and row 1 reads "xbc".
    TeletypeText("abc\r");
    EXPECT_EQ(CursorColumn(), 1);
    // A line feed goes down and keeps the column: after "x" in column 1 the cursor stands in
    // column 2 of row 2.
    TeletypeText("x\n");
    EXPECT_EQ(CursorColumn(), 2);
    EXPECT_EQ(CursorRow(), 2);
    TeletypeText("\b\b\b\a");  // Backspace stops at column 1; the bell leaves no mark
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(ScreenRow(1), "xbc" + Blanks(37));
    EXPECT_EQ(ScreenRow(2), Blanks(40));
}

TEST_F(BareMachine, DirectWritesPutTheCharacterIntoTheCellAndNothingElse) {
    ClearScreen();
    CellAt(7, 3).attribute = 0x1F;
    SetCursor(2, 5);
    WriteCellCode(7, 3, 'Q');
    // Indexed by hand rather than through CellAt, so the layout itself is checked: column 7 of row
    // 3 is 2 * 40 + 6 = 86.
    EXPECT_EQ(Machine.cells[2 * 40 + 6].code, 'Q');
    EXPECT_EQ(Machine.cells[2 * 40 + 6].attribute, 0x1F);
    EXPECT_EQ(CursorColumn(), 2);
    EXPECT_EQ(CursorRow(), 5);
    WriteCellCode(40, 8, 'Z');
    // The last cell: 7 * 40 + 39 = 319.
    EXPECT_EQ(Machine.cells[319].code, 'Z');
}

TEST_F(BareMachine, DirectWritesOutsideTheScreenAreIgnored) {
    ClearScreen();
    const auto before = Machine.cells;
    // Column and row need their own checks. For (41, 1) the computed index would be 40, a valid
    // one that belongs to column 1 of row 2.
    for (const auto& [c, r] : {std::pair{0, 1}, {41, 1}, {1, 0}, {1, 9}, {-3, 4}, {80, 8}}) {
        SCOPED_TRACE(c);
        WriteCellCode(c, r, 'X');
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Machine.cells[i].code, before[i].code);
}

TEST_F(BareMachine, WriteCharactersStopsAtTheLastColumnAndKeepsCursorAndAttributes) {
    ClearScreen();
    CellAt(39, 2).attribute = 0x70;
    SetCursor(37, 2);
    // From column 37 only four of the ten characters fit; the other six are dropped and do not run
    // on into row 3.
    WriteCharacters('*', 10);
    EXPECT_EQ(ScreenRow(2), Blanks(36) + "****");
    EXPECT_EQ(ScreenRow(3), Blanks(40));
    EXPECT_EQ(CellAt(39, 2).attribute, 0x70);
    EXPECT_EQ(CursorColumn(), 37);
    EXPECT_EQ(CursorRow(), 2);
}

TEST_F(BareMachine, ScreenRegionTransferCopiesThe320CodesBothWays) {
    ClearScreen();
    TeletypeText("Hallo");
    CellAt(1, 1).attribute = 0x70;
    std::array<std::uint8_t, ScreenCells> buffer{};
    ScreenRegionTransfer(TransferDirection::ScreenToBuffer, buffer);
    EXPECT_EQ(buffer[0], 'H');
    EXPECT_EQ(buffer[4], 'o');
    EXPECT_EQ(buffer[5], ' ');
    // A byte cannot number 320 cells, so the pattern starts again at cell 256 and the last cell
    // gets 319 % 256 = 63.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i % 256);
    ScreenRegionTransfer(TransferDirection::BufferToScreen, buffer);
    EXPECT_EQ(CellAt(1, 1).code, 0);
    EXPECT_EQ(CellAt(2, 1).code, 1);
    EXPECT_EQ(CellAt(1, 2).code, 40);
    EXPECT_EQ(CellAt(40, 8).code, 319 % 256);
    EXPECT_EQ(CellAt(1, 1).attribute, 0x70);  // attributes untouched
}

TEST_F(BareMachine, TheKeyboardQueueKeepsBytesInOrderUntilTaken) {
    // The length is given because a plain C string would end at the zero byte, which must pass
    // through the queue like any other.
    EXPECT_TRUE(PushKeyBytes(std::string_view("a\0K", 3)));
    EXPECT_TRUE(KeyAvailable());
    EXPECT_TRUE(KeyAvailable());  // looking takes nothing
    EXPECT_EQ(ReadRawKey(), 'a');
    EXPECT_EQ(ReadRawKey(), 0);
    EXPECT_EQ(ReadRawKey(), 'K');
    // Nothing waiting and no input to wait for: the program ends with 0.
    EXPECT_EQ(ExitCodeOf([] { (void)ReadRawKey(); }), 0);
    // ExitCodeOf gives -1 after a normal return, so 0 shows that KeyAvailable ended the program
    // instead of answering false.
    EXPECT_EQ(ExitCodeOf([] { (void)KeyAvailable(); }), 0);
}

TEST_F(BareMachine, AFullKeyboardQueueRefusesMoreBytes) {
    // As many bytes as the ring has slots: all of them are usable, none is kept free to tell full
    // from empty.
    const std::string many(Machine.keys.size(), 'k');
    EXPECT_TRUE(PushKeyBytes(many));
    EXPECT_FALSE(PushKeyBytes("x"));
    for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(ReadRawKey(), 'k');
    // The ring wraps around.
    EXPECT_TRUE(PushKeyBytes("xy"));
    EXPECT_EQ(ReadRawKey(), 'x');
    EXPECT_EQ(ReadRawKey(), 'y');
}

TEST_F(BareMachine, SetVideoModeSwitchesAndClearsScreenAndDots) {
    EXPECT_EQ(GetVideoMode(), TextVideoMode);
    TeletypeText("text");
    WriteDot(3, 4, 1);
    SetVideoMode(GraphicsMode4);
    EXPECT_EQ(GetVideoMode(), GraphicsMode4);
    EXPECT_EQ(ScreenRow(1), Blanks(40));
    EXPECT_EQ(ReadDot(3, 4), 0);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(BareMachine, DrawnTextsAreKeptUntilThePlaneIsCleared) {
    SetVideoMode(GraphicsMode4);
    RecordDrawnText(140, 7, "X-LI:");
    RecordDrawnText(-6, 64, std::string(50, '9'));  // kept as drawn, cut to what fits
    ASSERT_EQ(Machine.drawnTextCount, 2);
    EXPECT_EQ(Machine.drawnTexts[0].x, 140);
    EXPECT_EQ(Machine.drawnTexts[0].y, 7);
    EXPECT_EQ(Machine.drawnTexts[0].text.View(), "X-LI:");
    EXPECT_EQ(Machine.drawnTexts[1].x, -6);
    EXPECT_EQ(Machine.drawnTexts[1].text.View(), std::string(DrawnTextLength, '9'));
    // With the two texts above this makes DrawnTextCapacity + 5 calls; the last five find no room
    // and are dropped.
    for (int i = 2; i < DrawnTextCapacity + 5; ++i) RecordDrawnText(0, 7, "A");
    EXPECT_EQ(Machine.drawnTextCount, DrawnTextCapacity);  // the first ones stay
    EXPECT_EQ(Machine.drawnTexts[0].text.View(), "X-LI:");
    SetVideoMode(TextVideoMode);
    EXPECT_EQ(Machine.drawnTextCount, 0);
}

TEST_F(BareMachine, WriteDotIgnoresDotsOutsideThePlane) {
    SetVideoMode(GraphicsMode4);
    WriteDot(0, 0, 1);
    // Dots count from 0, unlike text cells, so (239, 63) is the last one of the 240 by 64 plane.
    // It keeps the value 3, not merely "set".
    WriteDot(239, 63, 3);
    for (const auto& [c, r] : {std::pair{-1, 0}, {0, -1}, {240, 0}, {0, 64}, {240, 64}, {-5, 70}})
        WriteDot(c, r, 1);
    // Counting over the whole plane also finds a dot that an outside write would have put in the
    // wrong place.
    int set = 0;
    for (const std::uint8_t dot : Machine.dots) set += dot != 0;
    EXPECT_EQ(set, 2);
    EXPECT_EQ(ReadDot(0, 0), 1);
    EXPECT_EQ(ReadDot(239, 63), 3);
    EXPECT_EQ(ReadDot(240, 63), 0);
}

// The end set by the entry point is taken only while no scope has anything
// to give back; inside a guarded scope the program unwinds to the entry.
TEST_F(BareMachine, EndProgramEndsDirectlyOnlyWithoutAnOpenGuard) {
    // A type of its own, so that the direct end can be told from the ProgramEnd that unwinds.
    struct EndedDirectly {
        int exitCode;
    };
    SetDirectEnd([](int exitCode) { throw EndedDirectly{exitCode}; });
    // Gives the exit code when the direct end was taken, and -1 when EndProgram threw ProgramEnd
    // instead.
    const auto directCode = [](int exitCode) {
        try {
            EndProgram(exitCode);
        } catch (const EndedDirectly& end) {
            return end.exitCode;
        } catch (const ProgramEnd&) {
        }
        return -1;
    };
    EXPECT_EQ(directCode(3), 3);
    {
        const EndGuard outer;
        {
            // Guards nest: once the inner one is gone the outer one must still hold, which a plain
            // flag cleared by the inner guard would break.
            const EndGuard inner;
            EXPECT_EQ(ExitCodeOf([] { EndProgram(4); }), 4);
        }
        EXPECT_EQ(ExitCodeOf([] { EndProgram(5); }), 5);
    }
    EXPECT_EQ(directCode(130), 130);
    // With no direct end set, EndProgram throws ProgramEnd even outside every guard.
    SetDirectEnd(nullptr);
    EXPECT_EQ(ExitCodeOf([] { EndProgram(6); }), 6);
}

}  // namespace
}  // namespace vorlix
