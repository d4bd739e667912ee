// settings_list.cpp — the settings list of the \ command and of SAVE.
#include "shell/settings_list.h"

#include "base/interrupt.h"
#include "base/number_text.h"
#include "base/short_string.h"
#include "console/output_channels.h"
#include "engine/settings.h"

namespace vorlix {

namespace {

struct SettingLine {
    const char* label;
    Number value;
    Number defaultValue;
};

}  // namespace

void ListSettings() {
    const SettingLine lines[] = {
        {"\\h =", Settings.step, DefaultStep},
        {"\\i =", static_cast<Number>(Settings.intervals), DefaultIntervals},
        {"\\e =", Settings.tolerance, DefaultTolerance},
        {"\\n =", static_cast<Number>(Settings.scanSteps), DefaultScanSteps},
    };
    for (const SettingLine& setting : lines) {
        if (InterruptRequested()) return;
        if (OutputToWorkspace && setting.value == setting.defaultValue) continue;
        LineText line(setting.label);
        line.Append(FormatNumber(setting.value).View());
        OutputLine(FileForm(line.View()).View());
    }
}

}  // namespace vorlix
