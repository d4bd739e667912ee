// function_plot.h — the plot of sampled function values on the dot plane.
//
// The shell samples the function (it owns the evaluator's use); this draws
// the samples in graphics mode 4, one dot column per sample in columns 0 to
// 134 and the value range over dot rows 63 (bottom) to 0 (top), with dotted
// axes where the value 0 and the abscissa 0 lie in the picture and the
// interval and value range as labels in columns 140 to 235. It then waits
// for a key (which stays waiting) and returns to the text screen as it was.
#pragma once

#include <array>

#include "base/number.h"
#include "base/plot_layout.h"

namespace vorlix {

inline constexpr int PlotSampleCount = PlotColumns;
// A sample that holds this value is undefined (not drawn).
inline constexpr Number UndefinedSample = 1.7e38;

struct PlotSamples {
    std::array<Number, PlotSampleCount> values{};  // UndefinedSample where evaluation failed
    Number ymin = 0;                               // over the defined samples
    Number ymax = 0;
};

// Draws `samples` for the interval left..right (sample 0 at left, sample
// 134 at right, also when right < left); `tolerance` is the setting \e for
// the flat case. The labels show left, right, ymin and ymax. Returns when
// a key is waiting (not taken), with the video mode of the start back, the
// text screen's characters as before and the cursor at column 1 of the row
// it stood on. `drawn`, when not null, is called once the plane is
// complete and before the wait (the shell writes the picture file there).
//
// Dots are drawn only inside the plot area (columns 0..134, rows 0..63):
// values beyond the range and axes just outside it leave no mark, and
// nothing lands among the labels. An axis that cannot be placed (the
// vertical one when left = right) is left out.
void DrawPlot(const PlotSamples& samples, Number left, Number right, Number tolerance,
              void (*drawn)() = nullptr);

}  // namespace vorlix
