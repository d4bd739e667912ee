// terminal_graphics.h — the dot plane of graphics mode 4 on a terminal.
//
// Full form, for terminals of at least 120 columns: braille characters
// (the U+2800 block), each cell 2 × 4 dots, the 240 × 64 plane in 120 × 16
// cells. Reduced form, for 80 columns: the plot area (dot columns 0..134)
// at 3 × 4 dots per cell, 45 × 16 cells, the three dot columns of a cell
// falling onto its two braille columns (0 and 1 onto the left, 2 onto the
// right) so that the curve keeps every dot row and no sample is lost; and
// the label area (dot columns 140..235), where the plot writes its range
// texts in a 5 × 7 font, read back into text: each of its eight text lines
// is recognised glyph by glyph and shown as characters beside the plot, on
// the cell row where the line stands in the picture.
//
// An empty cell is a blank, not U+2800, so that terminals without braille
// glyphs show empty space. Everything reads the machine's dot plane
// (ReadDot); a dot is set when its colour is not 0.
#pragma once

#include "base/short_string.h"
#include "machine/machine.h"

namespace vorlix {

inline constexpr int BrailleColumns = DotColumns / 2;  // 120
inline constexpr int BrailleRows = DotRows / 4;        // 16

inline constexpr int ReducedPlotColumns = 45;    // dot columns 0..134, 3 each
inline constexpr int LabelFirstDotColumn = 140;  // where the label texts start
inline constexpr int LabelLines = 8;
// Characters per label line: 16, and a 17th for the rare number text that
// long, whose last glyph the plane cuts after four columns.
inline constexpr int LabelLength = 17;
inline constexpr int LabelTextColumn = LabelFirstDotColumn / 3 + 1;  // 47, a blank after the plot
inline constexpr int ReducedColumns = LabelTextColumn + LabelLength;  // 64

using LabelText = ShortString<LabelLength>;

// The braille character of the cell showing dots (2c..2c+1, 4r..4r+3).
[[nodiscard]] char32_t BrailleCell(int cellColumn, int cellRow);
// The braille character of reduced cell c (0..44) in cell row r, showing
// dot columns 3c..3c+2 and dot rows 4r..4r+3.
[[nodiscard]] char32_t ReducedCell(int cellColumn, int cellRow);

// Label line `line` (0..7) read back: CP437 codes of the glyphs, a blank
// where no dot is set, '?' for a glyph the font does not have (a glyph cut
// by the plane's edge is matched on its visible columns). Trailing blanks
// are kept (the line is always LabelLength long).
[[nodiscard]] LabelText ReadLabelLine(int line);
// The cell row (0..15) at which label line `line` stands in the picture.
[[nodiscard]] int LabelCellRow(int line);

}  // namespace vorlix
