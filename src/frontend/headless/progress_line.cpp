// progress_line.cpp — the progress line on standard error.
#include "frontend/headless/progress_line.h"

#include "base/short_string.h"
#include "machine/machine.h"
#include "machine/status_words.h"
#include "os/clock.h"
#include "os/write_all.h"

namespace vorlix {

namespace {

// How often the line changes at most.
constexpr long long ProgressInterval = 100;  // milliseconds

// Characters of UTF-8 text: its bytes that start one.
int Characters(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void ProgressLine::Working() {
    if (fd_ < 0 || Machine.status.progress.kind == WorkKind::None) return;
    const long long now = MonotonicMilliseconds();
    if (!started_) {
        started_ = true;
        since_ = now;
    }
    const long long interval = delay_ < ProgressInterval ? delay_ : ProgressInterval;
    if (now - since_ < delay_ || (width_ > 0 && now - shownAt_ < interval)) return;
    // The text is made at most once an interval, also while it stays the same.
    shownAt_ = now;
    const ProgressText text = WorkProgressText(Machine.status.progress);
    if (width_ > 0 && text.View() == shown_.View()) return;
    shown_ = text;
    ShortString<ProgressText::Capacity + 2> line;
    (void)line.Append('\r');
    (void)line.Append(text.View());
    // A shorter line than the one before (another work's) leaves no rest.
    const int width = Characters(text.View());
    for (int i = width; i < width_; ++i) (void)line.Append(' ');
    (void)WriteAllNow(fd_, line.View());  // a terminal that takes nothing: no progress then
    width_ = width > width_ ? width : width_;
}

void ProgressLine::Blank() {
    if (width_ == 0) return;
    ShortString<ProgressText::Capacity + 2> line;
    (void)line.Append('\r');
    for (int i = 0; i < width_; ++i) (void)line.Append(' ');
    (void)line.Append('\r');
    (void)WriteAllNow(fd_, line.View());  // a terminal that takes nothing: no progress then
    width_ = 0;
}

}  // namespace vorlix
