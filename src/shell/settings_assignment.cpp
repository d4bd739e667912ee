// settings_assignment.cpp — assigning the four numeric settings.
#include "shell/settings_assignment.h"

#include <cmath>
#include <cstdint>

#include "console/output_channels.h"
#include "engine/evaluator.h"
#include "engine/settings.h"
#include "shell/shell_texts.h"

namespace vorlix {

namespace {

constexpr Number LargestCount = 65535;

// The whole part of `value` as a 16-bit count; false when it does not fit.
bool WholeCount(Number value, std::uint16_t& count) {
    const Number whole = std::trunc(value);
    if (whole > LargestCount) return false;
    count = static_cast<std::uint16_t>(whole);
    return true;
}

}  // namespace

void AssignSetting(char letter, const LineText& right) {
    const Number value = Evaluate(right);
    if (ErrorCode != NoError) {
        ReportError(ErrorCode);
        return;
    }
    if (!(value > 0)) {
        ReportFailure(InvalidInput.View());
        return;
    }
    std::uint16_t count = 0;
    switch (letter) {
        case 'H': Settings.step = value; return;
        case 'E': Settings.tolerance = value; return;
        case 'N':
            if (!WholeCount(value, count)) break;
            Settings.scanSteps = count;
            return;
        case 'I':
            // Simpson's rule needs an even number of intervals.
            if (!WholeCount(value, count) || count == LargestCount) break;
            if (count % 2 != 0) ++count;
            Settings.intervals = count < 2 ? std::uint16_t{2} : count;
            return;
        default: ReportFailure(UnknownSetting.View()); return;
    }
    ReportFailure(InvalidInput.View());
}

}  // namespace vorlix
