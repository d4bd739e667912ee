// plot_layout.h — where the function plot puts its parts on the dot plane.
//
// The one definition of the plot's layout, shared by the plot that draws it
// and the frontends that show it: the curve in the dot columns 0 to 134 (one
// column per sample), the labels in eight lines from dot column 140 on,
// drawn with the glyph font. A label's baseline is the dot row just below
// its glyphs, as the glyph font counts it.
#pragma once

#include <array>

namespace vorlix {

inline constexpr int PlotColumns = 135;  // dot columns 0..134, one sample each
inline constexpr int LabelColumn = 140;  // the dot column where every label starts
inline constexpr int LabelLines = 8;
// "X-LI:", left, "X-RE:", right, "Y-MIN:", ymin, "Y-MAX:", ymax.
inline constexpr std::array<int, LabelLines> LabelBaselines = {7, 15, 23, 31, 40, 48, 56, 64};

}  // namespace vorlix
