// status_words.cpp — the status of the machine's state, in words.
#include "machine/status_words.h"

#include <cstddef>

namespace vorlix {

// Turns the machine's status and its progress counters into short texts. StatusLine joins the word
// that StatusWord picks, the text WorkProgressText builds while busy work reports a kind, and the
// printer echo, with a separator before each later part. Shares and counts both leave grouping and
// padding to AppendFigure. PasteProgressText uses the count form on its own. No state is kept
// here; each text is built from the arguments alone.
std::string_view StatusWord(const MachineStatus& status, bool busy) {
    switch (status.activity) {
        case Activity::AwaitingAnyKey: return StatusAnyKey;
        case Activity::AwaitingMore: return StatusMore;
        case Activity::AwaitingYesNo: return StatusYesNo;
        case Activity::EditingHelp: return StatusHelpEditor;
        case Activity::Working:
            if (busy) return StatusBusy;
            break;
        case Activity::AwaitingLine: break;
    }
    // With promptMode off the insert mode is not looked at.
    if (!status.promptMode) return StatusStreamMode;
    return status.insertMode ? StatusInsert : StatusOverwrite;
}

namespace {

// `value` with a point between groups of three digits ("100.000"), spaces
// before it up to the width `wide` has so written.
void AppendFigure(ProgressText& text, std::uint64_t value, std::uint64_t wide) {
    // Digits come out lowest first, so they are buffered and then read backwards. A 64-bit value
    // has at most 20 digits; with 6 points that makes 26 characters.
    const auto grouped = [](std::uint64_t n, ShortString<32>& out) {
        char digits[24];
        int count = 0;
        // The test stands at the end so that 0 still gives one digit.
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        for (int i = count - 1; i >= 0; --i) {
            (void)out.Append(digits[i]);
            // `i` digits are still to come: in 1234 the point falls after the 1, where i is 3.
            if (i > 0 && i % 3 == 0) (void)out.Append('.');
        }
    };
    ShortString<32> figure;
    ShortString<32> widest;
    grouped(value, figure);
    grouped(wide > value ? wide : value, widest);
    // 1234 beside 100000 is "1.234" against "100.000", 5 characters against 7, so two spaces go
    // first.
    for (std::size_t i = figure.Length(); i < widest.Length(); ++i) (void)text.Append(' ');
    (void)text.Append(figure.View());
}

// "`word` `done` von `planned`" (planned 0: not known, the figure as wide
// as eleven digits).
void AppendCount(ProgressText& text, std::string_view word, std::uint64_t done,
                 std::uint64_t planned) {
    (void)text.Append(word);
    (void)text.Append(' ');
    if (planned == 0) {
        AppendFigure(text, done, 99'999'999'999);
        return;
    }
    // A count that has run past its plan is shown as the plan, so the figure never outgrows its
    // padding.
    AppendFigure(text, done < planned ? done : planned, planned);
    (void)text.Append(' ');
    (void)text.Append(ProgressOf);
    (void)text.Append(' ');
    AppendFigure(text, planned, planned);
}

// "`word` 45 %", the share always three digits wide.
void AppendShare(ProgressText& text, std::string_view word, std::uint64_t done,
                 std::uint64_t planned) {
    (void)text.Append(word);
    (void)text.Append(' ');
    // A plan of 0 gives 0 without dividing. The product is reached only with done below planned,
    // and WorkProgressText has already brought planned down to where 100 times it fits. The
    // division truncates, 45 of 134 giving 33, so 100 shows only once the plan is reached.
    const std::uint64_t share =
        planned == 0 || done >= planned ? (planned == 0 ? 0 : 100) : done * 100 / planned;
    AppendFigure(text, share, 100);
    (void)text.Append(' ');
    (void)text.Append(ProgressPercent);
}

}  // namespace

ProgressText WorkProgressText(const WorkProgress& progress) {
    ProgressText text;
    // Shares of plans beyond this many would overflow the product; their
    // figures are as good divided.
    constexpr std::uint64_t Exact = UINT64_MAX / 100;
    std::uint64_t done = progress.done;
    std::uint64_t planned = progress.planned;
    // Halving both keeps their ratio nearly unchanged. A plan of UINT64_MAX takes seven rounds.
    while (planned > Exact) {
        done /= 2;
        planned /= 2;
    }
    switch (progress.kind) {
        case WorkKind::None: break;
        case WorkKind::Draw: AppendShare(text, ProgressDraw, done, planned); break;
        case WorkKind::Load: AppendShare(text, ProgressLoad, done, planned); break;
        case WorkKind::Integral: AppendShare(text, ProgressIntegral, done, planned); break;
        case WorkKind::Root: AppendShare(text, ProgressRoot, done, planned); break;
        case WorkKind::List:
            // A count shows the figures themselves and multiplies nothing, so it takes the
            // undivided ones.
            AppendCount(text, ProgressList, progress.done, progress.planned);
            break;
    }
    return text;
}

ProgressText PasteProgressText(std::uint64_t taken, std::uint64_t lines) {
    ProgressText text;
    AppendCount(text, PasteTaken, taken, lines);
    (void)text.Append(' ');
    (void)text.Append(PasteLines);
    return text;
}

StatusLineText StatusLine(const MachineStatus& status, bool busy) {
    StatusLineText line;
    (void)line.Append(StatusWord(status, busy));
    // Without the test for a kind, a separator would stand with nothing behind it.
    if (busy && status.activity == Activity::Working && status.progress.kind != WorkKind::None) {
        (void)line.Append(StatusSeparator);
        (void)line.Append(WorkProgressText(status.progress).View());
    }
    if (status.printerEcho) {
        (void)line.Append(StatusSeparator);
        (void)line.Append(StatusPrinterEcho);
    }
    return line;
}

}  // namespace vorlix
