// command_draw.cpp — sampling a function for the plot.
#include "shell/command_draw.h"

#include <cmath>
#include <cstdint>

#include "base/interrupt.h"
#include "console/output_channels.h"
#include "console/plot_picture.h"
#include "engine/evaluator.h"
#include "engine/settings.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell/shell_texts.h"

namespace vorlix {

// Evaluates a function at evenly spaced points and hands the samples to the plot. SampleFunction
// passes each abscissa through the shared LE slot, because the same text, name(LE), is evaluated
// every time; PlotFunction draws only after a run that was not stopped and found a defined value.
bool SampleFunction(const CallName& name, Number left, Number right, PlotSamples& samples) {
    // One interval fewer than there are samples, so both ends are hit: 0 to 268 gives step 2, and
    // i = 134 lands on 268.
    const Number step = (right - left) / (PlotSampleCount - 1);
    LineText call(name.View());
    call.Append("(LE)");
    bool defined = false;
    ProgressScope progress(WorkKind::Draw, PlotSampleCount);
    for (int i = 0; i < PlotSampleCount && !InterruptRequested(); ++i) {
        progress.Report(static_cast<std::uint64_t>(i));
        Number& sample = samples.values[static_cast<std::size_t>(i)];
        const Number x = left + i * step;
        // An interval wider than the number range gives no abscissa; LE
        // never receives an infinite or undefined value.
        if (!std::isfinite(x)) {
            sample = UndefinedSample;
            continue;
        }
        VariableTable[LastResultSlot].value = x;
        const Number value = Evaluate(call);
        if (ErrorCode != NoError) {
            sample = UndefinedSample;
            continue;
        }
        // The first defined sample seeds both bounds; with none, ymin and ymax are not set here.
        if (!defined) {
            samples.ymin = value;
            samples.ymax = value;
            defined = true;
        }
        if (value > samples.ymax) samples.ymax = value;
        if (value < samples.ymin) samples.ymin = value;
        sample = value;
    }
    return defined;
}

void PlotFunction(const CallName& name, Number left, Number right) {
    PlotSamples samples;
    const bool defined = SampleFunction(name, left, right, samples);
    // Tested before `defined`: a stop ahead of the first defined sample would otherwise be
    // reported as undefined everywhere.
    if (InterruptRequested()) return;  // stopped while sampling: no plot, no message
    if (!defined) {
        ReportFailure(NotDefinedAnywhere.View());
        return;
    }
    DrawPlot(samples, left, right, Settings.tolerance, WritePlotPicture);
}

}  // namespace vorlix
