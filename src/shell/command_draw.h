// command_draw.h — DRAW name(left,right): the plot of a function.
//
// The shell samples the function, since it owns the use of the evaluator;
// graphics draws the samples (DrawPlot). The 135 abscissae are
// left + i * (right - left) / 134, each placed in LE before the text
// name + "(LE)" is evaluated; afterwards LE holds the last abscissa.
#pragma once

#include "base/number.h"
#include "base/short_string.h"
#include "graphics/function_plot.h"  // shell → graphics

namespace vorlix {

// Samples `name` over left..right into `samples`: the value where the
// evaluation succeeds, UndefinedSample where it fails (or where the
// abscissa itself lies outside the number range). ymin and ymax are taken
// over the defined samples. True when any sample is defined.
[[nodiscard]] bool SampleFunction(const CallName& name, Number left, Number right,
                                  PlotSamples& samples);

// Samples and plots; with no sample defined, the line
// "Funkt. im ges. Bereich nicht definiert" and the screen stays as it is.
void PlotFunction(const CallName& name, Number left, Number right);

}  // namespace vorlix
