// command_list.cpp — the value table of LIST.
#include "shell/command_list.h"

#include <cfloat>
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

// Row k of the table starts at `from` and lies k steps on: computed from
// the count, so that no rounding adds up from row to row.
Number RowX(Number from, Number step, Number k) {
    return from + k * step;
}

// The largest x a row may have: `to`, and a billionth of the step beyond
// it, so that the rounding of a decimal step (0.1 times 3 is a little more
// than 0.3) never loses the row at the end. Where the numbers are so large
// beside the step that their own rounding is coarser, a few units in their
// last place, but never more than a millionth of the step.
Number LastRowLimit(Number from, Number to, Number step) {
    const Number magnitude = std::fmax(std::fabs(from), std::fabs(to));
    const Number rounding = std::fmin(4 * DBL_EPSILON * magnitude, 1e-6 * step);
    return to + std::fmax(1e-9 * step, rounding);
}

// The rows from `from` to `limit` by `step` (step > 0): the count of k
// whose RowX lies within `limit`, since the rows grow with k; 0 when it
// is too large to be counted in doubles.
std::uint64_t PlannedRows(Number from, Number limit, Number step) {
    if (!(from <= limit)) return 0;
    // A step too small to move x: the table stops after its first row.
    if (RowX(from, step, 1) == from) return 1;
    Number last = std::floor((limit - from) / step);
    if (!std::isfinite(last) || last >= 0x1p53) return 0;
    // The quotient may round across a row: step to the last k within.
    while (last > 0 && !(RowX(from, step, last) <= limit)) --last;
    // Up only while x still moves: beside large numbers many k round alike.
    while (RowX(from, step, last + 1) <= limit &&
           RowX(from, step, last + 1) != RowX(from, step, last))
        ++last;
    return static_cast<std::uint64_t>(last) + 1;
}

}  // namespace

Number ListValueTable(const CallName& name, Number from, Number to, Number step) {
    if (!(step > 0)) {
        // Such a table would never end, and no key stops it at the pause.
        if (from <= to) ReportFailure(InvalidInput.View());
        return from;
    }
    const Number limit = LastRowLimit(from, to, step);
    LineText call(name.View());
    call.Append("(LE)");
    ProgressScope progress(WorkKind::List, PlannedRows(from, limit, step));
    std::uint64_t rows = 0;
    Number x = from;
    // A request to stop (Ctrl-C, also at the pause) ends the table after
    // the row in progress; the caller shows "Abbruch".
    while (x <= limit) {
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
        const Number next = RowX(from, step, static_cast<Number>(rows + 1));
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
