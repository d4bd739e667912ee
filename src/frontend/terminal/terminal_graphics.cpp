// terminal_graphics.cpp — braille pictures of the dot plane, labels read back.
#include "frontend/terminal/terminal_graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/glyph_font.h"

namespace vorlix {

namespace {

// Braille dot bits by position in a cell: [column][row].
constexpr std::uint8_t BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

bool Dot(int column, int row) { return ReadDot(column, row) != 0; }

char32_t BrailleOf(std::uint8_t bits) {
    return bits == 0 ? U' ' : static_cast<char32_t>(0x2800 + bits);
}


// The character a glyph of the font shows, by its code.
char ShownCharacter(int code) {
    switch (code) {
        case 36: return static_cast<char>(0x8E);  // Ä
        case 38: return static_cast<char>(0x99);  // Ö
        case 39: return static_cast<char>(0x9A);  // Ü
        default: return static_cast<char>(code);
    }
}

// The character whose glyph has `columns` (the first `visible` of them
// compared), '?' when none has. A cut glyph is the last character of a
// number text, so digits are tried first (a cut "8" would pass for "B").
char Recognise(const Glyph& columns, int visible) {
    const auto matches = [&](int code) {
        const Glyph& glyph = GlyphFont[static_cast<std::size_t>(code - FirstGlyphCode)];
        return std::equal(columns.begin(), columns.begin() + visible, glyph.begin());
    };
    if (visible < 5) {
        for (int code = '0'; code <= '9'; ++code)
            if (matches(code)) return static_cast<char>(code);
    }
    for (int code = FirstGlyphCode; code <= LastGlyphCode; ++code)
        if (matches(code)) return ShownCharacter(code);
    return '?';
}

// The row just below each label line, as the plot writes them.
constexpr int LabelBaseline[LabelLines] = {7, 15, 23, 31, 40, 48, 56, 64};
constexpr int GlyphAdvance = 6;
constexpr int GlyphRows = GlyphHeight;

}  // namespace

char32_t BrailleCell(int cellColumn, int cellRow) {
    std::uint8_t bits = 0;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 4; ++dy)
            if (Dot(cellColumn * 2 + dx, cellRow * 4 + dy)) bits |= BrailleBit[dx][dy];
    return BrailleOf(bits);
}

char32_t ReducedCell(int cellColumn, int cellRow) {
    std::uint8_t bits = 0;
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 4; ++dy)
            if (Dot(cellColumn * 3 + dx, cellRow * 4 + dy)) bits |= BrailleBit[dx == 2 ? 1 : 0][dy];
    return BrailleOf(bits);
}

LabelText ReadLabelLine(int line) {
    LabelText text;
    const int top = LabelBaseline[line] - GlyphRows;
    for (int i = 0; i < LabelLength; ++i) {
        const int left = LabelFirstDotColumn + i * GlyphAdvance;
        const int visible = std::min(5, DotColumns - left);
        Glyph columns{};
        bool any = false;
        for (int k = 0; k < visible; ++k) {
            for (int b = 0; b < GlyphRows; ++b) {
                if (Dot(left + k, top + b)) {
                    columns[static_cast<std::size_t>(k)] |= static_cast<std::uint8_t>(1u << b);
                    any = true;
                }
            }
        }
        text.Append(any ? Recognise(columns, visible) : ' ');
    }
    return text;
}

int LabelCellRow(int line) { return (LabelBaseline[line] - GlyphRows) / 4; }

}  // namespace vorlix
