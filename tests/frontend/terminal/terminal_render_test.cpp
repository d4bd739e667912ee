// terminal_render_test.cpp — cells, frame, picture and dot plane as the
// terminal shows them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "frontend/terminal/terminal_graphics.h"
#include "frontend/terminal/terminal_screen.h"
#include "machine/machine.h"

namespace vorlix {
namespace {

// CellCharacter maps the whole byte range, not just printable text: 1 and 16 are pictures, 0
// becomes a plain blank like 32, and 255 stays a no-break space, distinct from U+0020.
TEST(TerminalCells, ShowTheirCodesThroughTheFullCp437Table) {
    struct CellCase {
        int code;
        char32_t shown;
    };
    constexpr CellCase cases[] = {
        {16, U'►'}, {17, U'◄'}, {196, U'─'}, {217, U'┘'}, {148, U'ö'}, {225, U'ß'},
        {0, U' '},  {32, U' '}, {65, U'A'},  {1, U'☺'},   {127, U'⌂'}, {255, U'\u00A0'},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CellCharacter(static_cast<std::uint8_t>(c.code)), c.shown);
    }
    // The checks pin one attribute bit and one swap: 0x0F is 0x07 plus the intensity bit 0x08 and
    // turns bold, while 0x70 has the two nibbles of 0x07 exchanged and turns reverse.
    EXPECT_FALSE(AttributeLook(0x07).bold);
    EXPECT_FALSE(AttributeLook(0x07).reverse);
    EXPECT_TRUE(AttributeLook(0x0F).bold);
    EXPECT_TRUE(AttributeLook(0x70).reverse);
}

TEST(TerminalLayout, CentresTheFrameAndKeepsTheStatusLineOutsideIt) {
    const TextPlacement wide = PlaceTextScreen(24, 80);
    EXPECT_TRUE(wide.frame.fits);
    EXPECT_TRUE(wide.statusLine);
    // 11 is the ten rows of the frame plus one for the status line, so the block as a whole is
    // centred: top is 13 / 2 = 6, with the odd row left over below, and left is 38 / 2 = 19.
    EXPECT_EQ(wide.frame.top, (24 - 11) / 2);
    EXPECT_EQ(wide.frame.left, (80 - 42) / 2);

    const TextPlacement exact = PlaceTextScreen(10, 42);  // the frame, no room below
    EXPECT_TRUE(exact.frame.fits);
    EXPECT_FALSE(exact.statusLine);
    EXPECT_EQ(exact.frame.top, 0);
    EXPECT_EQ(exact.frame.left, 0);

    // One column short, one row short, and a terminal without any size: each alone is enough for
    // the frame not to fit.
    EXPECT_FALSE(PlaceTextScreen(10, 41).frame.fits);
    EXPECT_FALSE(PlaceTextScreen(9, 80).frame.fits);
    EXPECT_FALSE(PlaceTextScreen(0, 0).frame.fits);
}

// Rows and columns count from 0 over the whole terminal, not from the frame's corner.
struct ExpectedPiece {
    int row;
    int column;
    const char* text;
};
// A case lists up to three pieces. Those left out are zero-initialised, so a null text marks the
// end of the list.
struct StatusCase {
    const char* what;
    int rows, columns;
    const char* status;
    ExpectedPiece pieces[3];
};

// 63 characters long, though more bytes in UTF-8 because of the two "·". Starting at column 20,
// just inside the frame of an 80-column terminal, it would end past the edge; 80 - 63 gives the
// column 17 expected below.
constexpr const char* LongList = "Abbruch: Strg-C · LIST   740.172 von 3.000.000 · Druckerecho an";
// With 24 rows the frame's top is 6, so its bottom line is row 15 and the row under it 16; with 10
// rows the two frame lines are rows 0 and 9. Text on a frame line starts at column 1 to spare the
// corner. A status is split only at " · ", and the separator itself is not shown.
constexpr StatusCase StatusCases[] = {
    {"a short status under the frame", 24, 80, "Einfügen", {{16, 20, "Einfügen"}}},
    // The whole row's width: moved left as far as needed, never cut.
    {"a long status under the frame", 24, 80, LongList, {{16, 17, LongList}}},
    {"no row under the frame", 10, 42, "Einfügen", {{9, 1, "Einfügen"}}},
    {"split into the frame's lines",
     10,
     42,
     "Überschreiben · Enter übernimmt, Esc verwirft",
     {{0, 1, "Überschreiben"}, {9, 1, "Enter übernimmt, Esc verwirft"}}},
    // At 42 columns the frame's lines come first, even with a row below.
    {"42 columns with a row below",
     24,
     42,
     "Überschreiben · Enter übernimmt, Esc verwirft",
     {{6, 1, "Überschreiben"}, {15, 1, "Enter übernimmt, Esc verwirft"}}},
    {"too long for the frame's lines",
     24,
     42,
     LongList,
     {{6, 1, "Abbruch: Strg-C"},
      {15, 1, "LIST   740.172 von 3.000.000"},
      {16, 1, "Druckerecho an"}}},
    {"42 columns, the row below fits",
     11,
     42,
     "Einfügen · Druckerecho an",
     {{10, 1, "Einfügen · Druckerecho an"}}},
};

TEST(TerminalStatus, UsesTheRowUnderTheFrameAndSplitsOnlyWhereItMust) {
    for (const StatusCase& c : StatusCases) {
        SCOPED_TRACE(c.what);
        const TextPlacement screen = PlaceTextScreen(c.rows, c.columns);
        const StatusPlacement place =
            PlaceStatus(c.status, c.rows, c.columns, screen.frame, FrameRows, FrameColumns, true);
        // The bound of 3 is tested first, so a case that fills all three pieces does not read past
        // the array.
        int expected = 0;
        while (expected < 3 && c.pieces[expected].text != nullptr) ++expected;
        // Fatal on a mismatch, because the loop below indexes the placed pieces by the expected
        // count.
        ASSERT_EQ(place.count, expected);
        for (int i = 0; i < expected; ++i) {
            EXPECT_EQ(place.pieces[i].row, c.pieces[i].row);
            EXPECT_EQ(place.pieces[i].column, c.pieces[i].column);
            EXPECT_EQ(place.pieces[i].text, c.pieces[i].text);
        }
    }
}

// Without a frame there are no border lines to borrow. A plot of 16 rows needs a seventeenth for
// the status, which then stands in row 16; on a terminal of exactly 16 rows nothing is placed.
TEST(TerminalStatus, GoesUnderAnUnframedPictureOrNowhere) {
    const Placement plot = Centre(17, 120, 17, 120);
    const StatusPlacement below =
        PlaceStatus("weiter: beliebige Taste", 17, 120, plot, 16, 120, false);
    ASSERT_EQ(below.count, 1);
    EXPECT_EQ(below.pieces[0].row, 16);
    EXPECT_EQ(below.pieces[0].column, 1);
    EXPECT_EQ(
        PlaceStatus("weiter: beliebige Taste", 16, 120, Centre(16, 120, 16, 120), 16, 120, false)
            .count,
        0);
}

// Returns what WriteScreenPicture writes for a terminal of the given width, by way of a temporary
// file that goes away when it is closed.
std::string Picture(int columns = FrameColumns) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    WriteScreenPicture(file, columns);
    // A stream that was just written must be repositioned before it is read; this also goes back
    // to the start.
    std::rewind(file);
    std::string text;
    // c stays an int until it has been compared with EOF, so that a byte 0xFF could not end the
    // loop early.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(TerminalPicture, IsTheTextScreenInItsFrameAsUtf8) {
    InitMachine(nullptr);
    TeletypeText(Cp437("weiter: <─┘").View());
    // Column first, then row, both counted from 1: this is the last cell of the 40 × 8 screen.
    // Writing there must not scroll the text above away.
    SetCursor(40, 8);
    WriteCharacters(16, 1);
    SetCursor(1, 8);
    // Code 0 has to reach the file as a space; a zero byte would make the comparison with the
    // expected row fail.
    WriteCharacters(0, 1);
    const std::string blank(40, ' ');
    std::string expected = "┌";
    for (int i = 0; i < 40; ++i) expected += "─";
    // The prompt takes 11 cells, so 29 blanks fill the row to 40.
    expected += "┐\n│weiter: <─┘" + std::string(29, ' ') + "│\n";
    for (int row = 2; row <= 7; ++row) expected += "│" + blank + "│\n";
    expected += "│" + std::string(39, ' ') + "►│\n└";
    for (int i = 0; i < 40; ++i) expected += "─";
    expected += "┘\n";
    EXPECT_EQ(Picture(), expected);
    // A wider terminal changes nothing: the picture is neither centred nor padded.
    EXPECT_EQ(Picture(100), expected);
}

TEST(TerminalPicture, LeavesTheFrameOutWhereItWouldWrap) {
    InitMachine(nullptr);
    TeletypeText(Cp437("weiter: <─┘").View());
    SetCursor(1, 2);
    WriteCharacters('x', 40);
    const std::string rest = std::string(6, '\n');
    // 41 columns are one too few for the frame. Unframed rows lose their trailing blanks, but all
    // eight still end in a newline, so the two written rows are followed by six empty ones.
    EXPECT_EQ(Picture(41), "weiter: <─┘\n" + std::string(40, 'x') + "\n" + rest);
    // Narrower than the text, each row is cut at the width instead of wrapping, which keeps the
    // count of lines at eight.
    EXPECT_EQ(Picture(5), "weite\nxxxxx\n" + rest);
    EXPECT_EQ(Picture(0), std::string(8, '\n'));
}

// ---- the dot plane ---------------------------------------------------------------

class DotPlane : public ::testing::Test {
protected:
    void SetUp() override {
        InitMachine(nullptr);
        SetVideoMode(GraphicsMode4);
    }
    // Draws a 5 × 7 glyph from its column bytes, `y` the row below it.
    static void Glyph(int x, int y, std::array<std::uint8_t, 5> columns) {
        for (int k = 0; k < 5; ++k)
            for (int b = 0; b < 7; ++b)
                if (columns[static_cast<std::size_t>(k)] & (1 << b)) WriteDot(x + k, y - 7 + b, 3);
    }
};

TEST_F(DotPlane, BrailleCellsShowTwoByFourDots) {
    EXPECT_EQ(BrailleCell(0, 0), U' ');  // empty is a blank, not U+2800
    WriteDot(0, 0, 3);
    EXPECT_EQ(BrailleCell(0, 0), U'\u2801');
    // Each dot is one bit added to U+2800: the top left one is 0x01, the bottom right one 0x80,
    // together 0x81.
    WriteDot(1, 3, 3);
    EXPECT_EQ(BrailleCell(0, 0), U'\u2881');
    // Dots 238 and 239 over rows 60 to 63 fill the last cell, column 119 and row 15, so all eight
    // bits are set.
    for (int x = 238; x < 240; ++x)
        for (int y = 60; y < 64; ++y) WriteDot(x, y, 3);
    EXPECT_EQ(BrailleCell(BrailleColumns - 1, BrailleRows - 1), U'\u28FF');
    WriteDot(2, 4, 3);  // the next cell to the right and down
    EXPECT_EQ(BrailleCell(1, 1), U'\u2801');
}

TEST_F(DotPlane, ReducedCellsFoldThreeDotColumnsIntoTwo) {
    // Columns 0 and 1 fall onto the left braille column, 2 onto the right.
    WriteDot(0, 0, 3);
    WriteDot(1, 1, 3);
    WriteDot(2, 2, 3);
    // Bits 0x01 and 0x02 on the left and 0x20 on the right add up to 0x23.
    EXPECT_EQ(ReducedCell(0, 0), U'\u2823');
    // Every dot row of a curve is kept: a column of four dots stays four.
    for (int y = 4; y < 8; ++y) WriteDot(134, y, 3);
    // Dot column 134 is the third of cell 44 (134 = 3 × 44 + 2) and so falls on the right: 0x08 +
    // 0x10 + 0x20 + 0x80 = 0xB8. Cell row 0 above it must stay blank.
    EXPECT_EQ(ReducedCell(ReducedPlotColumns - 1, 1), U'\u28B8');
    EXPECT_EQ(ReducedCell(ReducedPlotColumns - 1, 0), U' ');
}

TEST_F(DotPlane, DrawnLabelsAreShownAsTheSameTextInBothForms) {
    struct LabelCase {
        int x, y;
        const char* drawn;
        int row, column;    // in the reduced form; the wide form is 23 cells further left
        const char* shown;  // CP437
    };
    // The expected rows agree with the top dot of the glyphs, y - 7, divided by 4: 64 gives 57 / 4
    // = 14. A character is six dots wide, so x = 146 starts one cell after 140. From column 48
    // only 16 characters fit before column 64, and the wide form must cut at the same character.
    const LabelCase cases[] = {
        {140, 7, "X-LI:", 0, 47, "X-LI:"},                               // the plot's first label
        {140, 64, "$              08", 14, 47, "\x8E              08"},  // "$" draws Ä; 17 fit
        {140, 40, "y-min:", 8, 47, " -   :"},                            // no glyph: a blank
        {146, 15, "1234567890123456789", 2, 48, "1234567890123456"},     // cut at the edge
    };
    // Distance between the text starts of the two forms; taking it from a reduced column gives the
    // wide one, whichever start lies further right.
    constexpr int shift = LabelTextColumn - WideLabelTextColumn;
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.drawn);
        const DrawnText drawn{c.x, c.y, ShortString<DrawnTextLength>(std::string_view(c.drawn))};
        PlacedLabel reduced;
        PlacedLabel wide;
        // Fatal, since the checks below read labels that are only worth comparing once they have
        // been placed.
        ASSERT_TRUE(PlaceLabel(drawn, PlotForm::Reduced, reduced));
        ASSERT_TRUE(PlaceLabel(drawn, PlotForm::Wide, wide));
        EXPECT_EQ(reduced.row, c.row);
        EXPECT_EQ(reduced.column, c.column);
        EXPECT_EQ(reduced.text.View(), c.shown);
        EXPECT_EQ(wide.row, c.row);
        EXPECT_EQ(wide.column, c.column - shift);
        EXPECT_EQ(wide.text.View(), c.shown);
    }
    PlacedLabel label;
    // Text that starts left of the label area, among the curve's dots, or below the plot's 64 dot
    // rows is refused.
    EXPECT_FALSE(PlaceLabel(DrawnText{10, 7, ShortString<DrawnTextLength>(std::string_view("A"))},
                            PlotForm::Wide, label));
    EXPECT_FALSE(PlaceLabel(DrawnText{140, 80, ShortString<DrawnTextLength>(std::string_view("A"))},
                            PlotForm::Reduced, label));
}

TEST(LabelPlacement, PutsEachLineOnTheCellRowWhereItStands) {
    constexpr int rows[LabelLines] = {0, 2, 4, 6, 8, 10, 12, 14};
    PlacedLabel label;
    for (int line = 0; line < LabelLines; ++line) {
        // The text is left empty: the row depends on the baseline alone, and an empty label still
        // counts as placed.
        ASSERT_TRUE(
            PlaceLabel(DrawnText{LabelColumn, LabelBaselines[static_cast<std::size_t>(line)], {}},
                       PlotForm::Reduced, label));
        EXPECT_EQ(label.row, rows[line]);
    }
    EXPECT_EQ(ReducedColumns, 64);  // fits an 80-column terminal with its frame
    // The wide form's text starts where the label glyphs did, right of every curve cell.
    EXPECT_EQ(WideLabelTextColumn * 2, LabelColumn);
    // A label of full length must end inside the last braille column.
    EXPECT_LE(WideLabelTextColumn + LabelLength, BrailleColumns);
}

}  // namespace
}  // namespace vorlix
