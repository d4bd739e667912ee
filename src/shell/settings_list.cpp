// settings_list.cpp — the settings list of the \ command and of SAVE.
#include "shell/settings_list.h"

#include "base/interrupt.h"
#include "base/number_text.h"
#include "base/short_string.h"
#include "console/output_channels.h"
#include "engine/evaluator.h"
#include "engine/settings.h"

namespace vorlix {

namespace {

struct SettingLine {
    const char* label;
    Number value;
    Number defaultValue;
    const char* zeroText;  // the file's text for 0, null where 0 cannot occur
};

}  // namespace

void ListSettings(ListingTarget target) {
    const SettingLine lines[] = {
        {"\\h =", Settings.step, DefaultStep, nullptr},
        {"\\i =", static_cast<Number>(Settings.intervals), DefaultIntervals, nullptr},
        {"\\e =", Settings.tolerance, DefaultTolerance, nullptr},
        // \n=0.5 makes 0, which "\n=0" would not set: 0.5 sets it again.
        {"\\n =", static_cast<Number>(Settings.scanSteps), DefaultScanSteps, "0.5"},
    };
    for (const SettingLine& setting : lines) {
        if (InterruptRequested()) return;
        // A value that only the dropped digits tell from the default reads
        // back as the default: the file leaves it out like the default.
        const bool intoFile = target == ListingTarget::WorkspaceFile;
        if (intoFile && FormatNumber(setting.value) == FormatNumber(setting.defaultValue)) continue;
        LineText line(setting.label);
        if (!intoFile) {
            line.Append(FormatNumber(setting.value).View());
            OutputLine(line.View());
            continue;
        }
        // The file holds a line the settings assignment takes back, also for
        // \h and \e above the literals.
        RemoveBlanks(line);
        if (setting.value == 0 && setting.zeroText) {
            line.Append(setting.zeroText);
        } else {
            line.Append(ReadableNumberText(setting.value).View());
        }
        OutputLine(line.View());
    }
}

}  // namespace vorlix
