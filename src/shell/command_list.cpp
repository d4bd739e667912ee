// command_list.cpp — the value table of LIST.
#include "shell/command_list.h"

#include <cmath>
#include <cstdint>

#include "base/error_codes.h"
#include "base/interrupt.h"
#include "base/number_text.h"
#include "console/output_channels.h"
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell/shell_texts.h"

namespace vorlix {

namespace {

// The rows from `from` to `to` by `step` (step > 0), as far as a count of
// them means anything: 0 when it is too large to be counted in doubles.
std::uint64_t PlannedRows(Number from, Number to, Number step) {
    if (from > to) return 0;
    const Number rows = std::floor((to - from) / step) + 1;
    return std::isfinite(rows) && rows < 0x1p53 ? static_cast<std::uint64_t>(rows) : 0;
}

}  // namespace

Number ListValueTable(const CallName& name, Number from, Number to, Number step) {
    Number x = from;
    // Such a table would never end, and no key stops it at the pause.
    if (x <= to && !(step > 0)) {
        ReportFailure(InvalidInput.View());
        return x;
    }
    LineText call(name.View());
    call.Append("(LE)");
    ProgressScope progress(WorkKind::List, PlannedRows(from, to, step));
    std::uint64_t rows = 0;
    // A request to stop (Ctrl-C, also at the pause) ends the table after
    // the row in progress; the caller shows "Abbruch".
    while (x <= to) {
        VariableTable[LastResultSlot].value = x;
        PagePause();
        if (InterruptRequested()) break;
        ShortString<18> head(FormatNumber(x).View());
        head.Append(' ');
        OutputText(head.View());
        const Number value = Evaluate(call);
        if (ErrorCode == Interrupted) {  // no value: the row ends after x
            OutputLine("");
            break;
        }
        if (ErrorCode == NoError) {
            OutputLine(FormatNumber(value).View());
        } else {
            OutputLine(ErrorMessage(ErrorCode).View());
        }
        const Number next = x + step;
        ++LineCounter;
        progress.Report(++rows);
        if (next == x) {  // too small a step for the magnitude of x
            ReportFailure(InvalidInput.View());
            return x;
        }
        x = next;
    }
    return x;
}

}  // namespace vorlix
