// function_plot.h — the plot of sampled function values on the dot plane.
//
// The shell samples the function (it owns the evaluator's use); this draws
// the samples with dotted axes and range labels in graphics mode 4, waits
// for a key (which stays waiting) and returns to the text screen as it was.
#pragma once

#include <array>

#include "base/number.h"

namespace vorlix {

inline constexpr int PlotSampleCount = 135;
// A sample that holds this value is undefined (not drawn).
inline constexpr Number UndefinedSample = 1.7e38;

struct PlotSamples {
    std::array<Number, PlotSampleCount> values{};  // UndefinedSample where evaluation failed
    Number ymin = 0;                               // over the defined samples
    Number ymax = 0;
};

// Draws `samples` for the interval left..right; `tolerance` is the setting
// \e for the flat case. Returns when a key is waiting (not taken).
void DrawPlot(const PlotSamples& samples, Number left, Number right, Number tolerance);

}  // namespace vorlix
