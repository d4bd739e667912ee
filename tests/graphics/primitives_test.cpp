// primitives_test.cpp — dots, glyphs and text positions on the dot plane.
#include "graphics/primitives.h"

#include <gtest/gtest.h>

#include <string>

#include "base/glyph_font.h"
#include "dot_picture.h"
#include "machine/machine.h"

namespace vorlix {
namespace {

using testing_dots::DotCount;
using testing_dots::DotsOutside;
using testing_dots::Picture;
using testing_dots::ReadPicture;

// Each test gets a fresh machine without a frontend, an empty plane and the text position at 0,0.
// InitGraphics has to run before SetVideoMode, since it records the mode it finds as
// StartupVideoMode; the other way round the graphics mode would be taken for the startup mode.
class GraphicsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        InitMachine(nullptr);
        InitGraphics();
        SetVideoMode(GraphicsVideoMode);
        SetTextPosition(0, 0);
    }
};

// Pictures written from the column bytes by hand, top row first.
const Picture Zero = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};
const Picture LetterA = {".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#"};
const Picture LetterE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
const Picture LetterX = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
const Picture LetterL = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
const Picture LetterI = {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."};
const Picture Minus = {".....", ".....", ".....", "#####", ".....", ".....", "....."};
const Picture Colon = {".....", "..##.", "..##.", ".....", "..##.", "..##.", "....."};
const Picture Point = {".....", ".....", ".....", ".....", ".....", "..##.", "..##."};
const Picture UmlautA = {"#...#", "..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"};
const Picture UmlautO = {"#...#", ".....", ".###.", "#...#", "#...#", "#...#", ".###."};
const Picture UmlautU = {"#...#", ".....", "#...#", "#...#", "#...#", "#...#", ".###."};

// The picture is held by pointer, so it must outlive the table; the pictures are namespace
// constants and do.
struct GlyphCase {
    unsigned char code;
    const Picture* picture;
};
// The last three codes show that '$', '&' and the apostrophe draw umlauts, not the signs they
// stand for in ASCII.
const GlyphCase GlyphCases[] = {
    {'0', &Zero},    {'A', &LetterA}, {'E', &LetterE}, {'X', &LetterX},
    {'L', &LetterL}, {'I', &LetterI}, {'-', &Minus},   {':', &Colon},
    {'.', &Point},   {'$', &UmlautA}, {'&', &UmlautO}, {'\'', &UmlautU},
};

// The text row is the row just below the glyph: with y = 20 the seven glyph rows are 13 to 19, and
// with x = 10 the five columns are 10 to 14.
TEST_F(GraphicsScreen, GlyphsDrawTheirPicturesAboveTheTextRow) {
    for (const GlyphCase& c : GlyphCases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.code)));
        // Setting the mode again empties the plane. Without it the dots of the previous glyph
        // would stay in the same box and mix with the next picture.
        SetVideoMode(GraphicsVideoMode);
        SetTextPosition(10, 20);
        DrawGlyph(c.code);
        EXPECT_EQ(ReadPicture(10, 13, 5, 7), *c.picture);
        EXPECT_EQ(DotsOutside(10, 13, 5, 7), 0);
        EXPECT_EQ(TextPosition.x, 10);  // DrawGlyph does not move
        EXPECT_EQ(TextPosition.y, 20);
    }
}

TEST_F(GraphicsScreen, DotsTakeThePlotColour) {
    // Zero is a value InitGraphics must overwrite, so the 3 below proves that it sets the colour
    // itself.
    PlotColour = 0;
    InitGraphics();
    EXPECT_EQ(PlotColour, 3);
    PlotDot(5, 6);
    EXPECT_EQ(ReadDot(5, 6), 3);
    EXPECT_EQ(DotCount(), 1);
    // Column and row need separate bounds checks. The plane is stored row by row, 240 dots each,
    // so column 240 of row 0 would otherwise land on column 0 of row 1 and raise the count to 2.
    PlotDot(240, 0);  // outside the plane: dropped
    PlotDot(0, 64);
    PlotDot(-1, -1);
    EXPECT_EQ(DotCount(), 1);
}

TEST_F(GraphicsScreen, StartupVideoModeIsTheModeAtStart) {
    // A mode other than the graphics mode is set first, so that the recorded startup mode can be
    // told from GraphicsVideoMode, which stays 4.
    SetVideoMode(3);
    InitGraphics();
    EXPECT_EQ(StartupVideoMode, 3);
    EXPECT_EQ(GraphicsVideoMode, 4);
}

TEST_F(GraphicsScreen, FontCoversDollarToCaretOnly) {
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = FindGlyph(static_cast<unsigned char>(code));
        // Both ends are included, which gives 94 - 36 + 1 = 59 glyphs, the size checked after the
        // loop. Any other code must give null.
        EXPECT_EQ(glyph != nullptr, code >= 36 && code <= 94) << code;
        if (!glyph) continue;
        // A glyph is seven rows high, so a column byte uses seven bits and its top bit must stay
        // clear.
        for (std::uint8_t column : *glyph) EXPECT_EQ(column & 0x80, 0) << code;
    }
    EXPECT_EQ(GlyphFont.size(), 59u);
}

TEST_F(GraphicsScreen, LabelAtItsPlaceKeepsTheTextPosition) {
    SetTextPosition(3, 9);
    // Text row 7 puts the glyphs on rows 0 to 6. Five glyphs of 5 columns with 4 empty columns
    // between them make the width of 29 used below.
    DrawTextAt(140, 7, "X-LI:");
    Picture expected;
    for (std::size_t r = 0; r < 7; ++r)
        expected.push_back(LetterX[r] + "." + Minus[r] + "." + LetterL[r] + "." + LetterI[r] + "." +
                           Colon[r]);
    EXPECT_EQ(ReadPicture(140, 0, 29, 7), expected);
    EXPECT_EQ(DotsOutside(140, 0, 29, 7), 0);
    EXPECT_EQ(TextPosition.x, 3);
    EXPECT_EQ(TextPosition.y, 9);
    // The machine keeps the text, so that a frontend can show it as text.
    ASSERT_EQ(Machine.drawnTextCount, 1);
    EXPECT_EQ(Machine.drawnTexts[0].x, 140);
    EXPECT_EQ(Machine.drawnTexts[0].y, 7);
    EXPECT_EQ(Machine.drawnTexts[0].text.View(), "X-LI:");
}

// One advance is 6 columns, 5 for the glyph and 1 empty. From x = 0 the 'E' takes columns 0 to 4,
// the '0' starts at 6, and the position ends at 12.
TEST_F(GraphicsScreen, TextMovesOnByOneAdvancePerCharacter) {
    SetTextPosition(0, 7);
    DrawText("E0");
    EXPECT_EQ(TextPosition.x, 12);
    EXPECT_EQ(TextPosition.y, 7);
    EXPECT_EQ(ReadPicture(0, 0, 5, 7), LetterE);
    EXPECT_EQ(ReadPicture(6, 0, 5, 7), Zero);
    EXPECT_EQ(ReadPicture(5, 0, 1, 7), Picture(7, "."));  // the empty column between
}

// A character without a glyph still takes its full advance: two blanks lead from 20 to 32, four
// unknown characters to 56, and one more blank puts the '0' at 62.
TEST_F(GraphicsScreen, BlanksAndUnknownCharactersDrawNothingButAdvance) {
    SetTextPosition(20, 30);
    DrawText("  ");
    EXPECT_EQ(TextPosition.x, 32);
    DrawText("a\x01\xE1~");  // no glyphs for these
    EXPECT_EQ(TextPosition.x, 56);
    EXPECT_EQ(DotCount(), 0);
    DrawText(" 0");
    EXPECT_EQ(ReadPicture(62, 23, 5, 7), Zero);
    EXPECT_EQ(DotsOutside(62, 23, 5, 7), 0);
}

// Neither call has a character to advance by or draw, and DrawTextAt must not leave its own place,
// 100,50, behind as the text position.
TEST_F(GraphicsScreen, EmptyTextLeavesEverythingAsItWas) {
    SetTextPosition(17, 33);
    DrawText("");
    DrawTextAt(100, 50, "");
    EXPECT_EQ(TextPosition.x, 17);
    EXPECT_EQ(TextPosition.y, 33);
    EXPECT_EQ(DotCount(), 0);
}

TEST_F(GraphicsScreen, GlyphOnTheLastTextRowFillsRows57To63) {
    // Row 64 is outside the plane but valid as a text row, because the glyph ends one row above
    // it.
    SetTextPosition(0, 64);
    DrawGlyph('0');
    EXPECT_EQ(ReadPicture(0, 57, 5, 7), Zero);
    EXPECT_EQ(DotsOutside(0, 57, 5, 7), 0);
}

TEST_F(GraphicsScreen, GlyphsAtThePlaneEdgeLoseTheirOuterDots) {
    DrawTextAt(236, 3, "0");  // columns 236..240, rows -4..2: glyph rows 4..6 remain
    EXPECT_EQ(ReadPicture(236, 0, 4, 3), (Picture{"##..", "#...", ".###"}));
    // The glyph's right column falls on 240 and has a dot on plane row 0. If it wrapped into the
    // next row instead of being dropped, it would be counted here.
    EXPECT_EQ(DotsOutside(236, 0, 4, 3), 0);
}

TEST_F(GraphicsScreen, LongTextIsCutAfter255Characters) {
    // Blanks draw nothing, so only the position shows the cut: 255 advances of 6 give 1530, and
    // the other 45 characters add nothing. The position itself is not held to the plane's width.
    const std::string text(300, ' ');
    DrawText(text);
    EXPECT_EQ(TextPosition.x, 255 * GlyphAdvance);
}

}  // namespace
}  // namespace vorlix
