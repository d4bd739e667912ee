// function_plot.cpp — STUB: to be replaced by the plot.
#include "graphics/function_plot.h"

namespace vorlix {
void DrawPlot(const PlotSamples&, Number, Number, Number) {}
}  // namespace vorlix
