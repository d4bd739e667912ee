// terminal_graphics.cpp — braille pictures of the dot plane, labels as text.
#include "frontend/terminal/terminal_graphics.h"

#include <array>
#include <cstdint>

#include "base/glyph_font.h"

namespace vorlix {

namespace {

// Braille dot bits by position in a cell: [column][row].
constexpr std::uint8_t BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

bool Dot(int column, int row) {
    return ReadDot(column, row) != 0;
}

// The dot bits are the offset into the braille block, so 0x41 (top and bottom dot of the left
// column) gives U+2841.
char32_t BrailleOf(std::uint8_t bits) {
    return bits == 0 ? U' ' : static_cast<char32_t>(0x2800 + bits);
}

}  // namespace

LabelLine PlotLabelLine() {
    LabelLine line;
    for (int i = 0; i < Machine.drawnTextCount; ++i) {
        const std::string_view text = Machine.drawnTexts[static_cast<std::size_t>(i)].text.View();
        const std::size_t first = text.find_first_not_of(' ');
        // A blank text is skipped before the trimming below, which needs a character other than a
        // blank to find.
        if (first == std::string_view::npos) continue;
        // The separator follows the index in the record, not the number of texts already appended,
        // so a skipped text does not shift the pairing of names (even) and values (odd).
        if (!line.Empty()) (void)line.Append(i % 2 == 0 ? "  " : " ");
        (void)line.Append(text.substr(first, text.find_last_not_of(' ') - first + 1));
    }
    return line;
}

char32_t BrailleCell(int cellColumn, int cellRow) {
    std::uint8_t bits = 0;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 4; ++dy)
            if (Dot(cellColumn * 2 + dx, cellRow * 4 + dy)) bits |= BrailleBit[dx][dy];
    return BrailleOf(bits);
}

char32_t ReducedCell(int cellColumn, int cellRow) {
    std::uint8_t bits = 0;
    // Dot columns 0 and 1 are ORed into the left braille column, so a dot in either sets it; cell
    // 44 reads columns 132 to 134.
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 4; ++dy)
            if (Dot(cellColumn * 3 + dx, cellRow * 4 + dy)) bits |= BrailleBit[dx == 2 ? 1 : 0][dy];
    return BrailleOf(bits);
}

bool PlaceLabel(const DrawnText& drawn, PlotForm form, PlacedLabel& label) {
    const int top = drawn.y - GlyphHeight;
    // A negative top must be refused here, since -1 / 4 is 0 and would put the label on row 0.
    if (drawn.x < LabelColumn || drawn.x >= DotColumns || top < 0 || top >= DotRows) return false;
    const bool wide = form == PlotForm::Wide;
    const int start = wide ? WideLabelTextColumn : LabelTextColumn;
    const int end = start + LabelLength;
    label.row = top / 4;
    // With x = 152 and an advance of 6 the label starts two characters in, at column 49 reduced or
    // 72 wide.
    label.column = start + (drawn.x - LabelColumn) / GlyphAdvance;
    label.text.Clear();
    for (std::size_t i = 0; i < drawn.text.Length() && label.column + static_cast<int>(i) < end;
         ++i)
        label.text.Append(static_cast<char>(GlyphCharacter(Byte(drawn.text[i]))));
    return true;
}

}  // namespace vorlix
