// terminal_graphics.h — the dot plane of graphics mode 4 on a terminal.
//
// Full form, for terminals of at least 120 columns: braille characters
// (the U+2800 block), each cell 2 × 4 dots, the 240 × 64 plane in 120 × 16
// cells. Reduced form, for 80 columns: the plot area (dot columns 0..134)
// at 3 × 4 dots per cell, 45 × 16 cells, the three dot columns of a cell
// falling onto its two braille columns (0 and 1 onto the left, 2 onto the
// right) so that the curve keeps every dot row and no sample is lost; and
// the labels, which the plot draws from dot column 140 on, shown as text
// beside the plot from the machine's record of drawn texts, each on the
// cell row where it stands in the picture. The full form shows the labels
// as the same text in its label area, so that they can be read: braille
// glyphs of 3 × 2 cells a character cannot.
//
// An empty cell is a blank, not U+2800, so that terminals without braille
// glyphs show empty space. The pictures read the machine's dot plane
// (ReadDot); a dot is set when its colour is not 0.
#pragma once

#include <cstdint>

#include "base/glyph_font.h"
#include "base/plot_layout.h"
#include "base/short_string.h"
#include "machine/machine.h"

namespace vorlix {

inline constexpr int BrailleColumns = DotColumns / 2;  // 120
inline constexpr int BrailleRows = DotRows / 4;        // 16

inline constexpr int ReducedPlotColumns = (PlotColumns + 2) / 3;  // 45: dot columns 0..134
inline constexpr int LabelTextColumn = LabelColumn / 3 + 1;       // 47, a blank after the plot
// Characters a label may show: those whose glyph starts on the plane (the
// 17th of a rare long number text is cut after four dot columns).
inline constexpr int LabelLength =
    (DotColumns - LabelColumn + GlyphAdvance - 1) / GlyphAdvance;     // 17
inline constexpr int ReducedColumns = LabelTextColumn + LabelLength;  // 64

// In the wide form the label area (dot columns 140 on) is text too, from
// cell 70 on: the cells before it show the curve and the axes as dots.
inline constexpr int WideLabelTextColumn = LabelColumn / 2;  // 70

using LabelText = ShortString<LabelLength>;

enum class PlotForm : std::uint8_t { Wide, Reduced };

// A drawn text as a form shows it: the cell row and the cell column of its
// first character, and the characters its glyphs show (GlyphCharacter), as
// many as fit into the form's width. Both forms show the same characters,
// on the same cell rows; the columns count characters from the start of the
// label area (LabelTextColumn, WideLabelTextColumn).
struct PlacedLabel {
    int row = 0;
    int column = 0;
    LabelText text;
};
// `drawn` as `form` shows it; false for a text that starts before the
// label area or below the plane (the plot area shows it as dots).
[[nodiscard]] bool PlaceLabel(const DrawnText& drawn, PlotForm form, PlacedLabel& label);

// The plot's labels as one line of CP437 text, for a terminal that shows
// them without the picture (the line mode, a window too small for the
// reduced form): the drawn texts without their padding, a name one blank
// before its value, two blanks between the pairs:
// "X-LI: 0  X-RE: 360  Y-MIN: -0.9997252  Y-MAX: 0.9997252".
using LabelLine = ShortString<DrawnTextCapacity*(DrawnTextLength + 2)>;
[[nodiscard]] LabelLine PlotLabelLine();

// The braille character of the cell showing dots (2c..2c+1, 4r..4r+3).
[[nodiscard]] char32_t BrailleCell(int cellColumn, int cellRow);
// The braille character of reduced cell c (0..44) in cell row r, showing
// dot columns 3c..3c+2 and dot rows 4r..4r+3.
[[nodiscard]] char32_t ReducedCell(int cellColumn, int cellRow);

}  // namespace vorlix
