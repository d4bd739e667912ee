// web_frontend.cpp — showing the machine on the page, keys from the page.
#include "frontend/web/web_frontend.h"

#include "frontend/web/page_bridge.h"
#include "machine/echo_line.h"
#include "machine/machine.h"
#include "os/clock.h"

namespace vorlix {

namespace {

// How long the program computes (or takes keys already typed, a paste)
// before it lets the browser run: short enough for a Ctrl-C to stop it
// within a tenth of a second and for no task of the page to pass the
// browser's long-task mark of 50 ms, long enough to cost little.
constexpr long long YieldInterval = 25;  // milliseconds
constexpr unsigned TranscriptClockEvery = 16;

}  // namespace

// Output comes in short pieces: they reach the page in larger ones, before
// the page shows anything or waits, and the clock is read at every
// TranscriptClockEvery-th piece (each costs a call to the page).
void WebFrontend::Transcript(std::string_view cp437) {
    if (transcriptLength_ + cp437.size() > transcript_.size()) FlushTranscript();
    if (cp437.size() > transcript_.size()) {
        PageTranscript(cp437);
    } else {
        cp437.copy(transcript_.data() + transcriptLength_, cp437.size());
        transcriptLength_ += cp437.size();
    }
    if (++transcripts_ % TranscriptClockEvery == 0) YieldWhenDue();
}

void WebFrontend::FlushTranscript() {
    if (transcriptLength_ == 0) return;
    PageTranscript(std::string_view(transcript_.data(), transcriptLength_));
    transcriptLength_ = 0;
}

// Keys waiting on the page (a paste) are taken at once: the screen is shown
// when they are done or at the next yield, not before every key.
void WebFrontend::Present() {
    if (Machine.keyCount > 0 || PageKeysWaiting()) return;
    FlushTranscript();
    PagePresent();
}

void WebFrontend::WaitForInput() {
    FlushTranscript();
    for (;;) {
        if (PageWaitForKeys()) {
            lastYield_ = MonotonicMilliseconds();  // the browser has run meanwhile
        } else {
            YieldWhenDue();  // keys were waiting: a paste runs in slices
        }
        if (PageTakeKeys() > 0) return;
    }
}

void WebFrontend::ReadLine(LineText& line) {
    (void)ReadEchoedLine(line);
}

void WebFrontend::Working() {
    YieldWhenDue();
}

void WebFrontend::YieldWhenDue() {
    if (holdYields_ || MonotonicMilliseconds() - lastYield_ < YieldInterval) return;
    FlushTranscript();
    PagePresent();
    PageYield();
    lastYield_ = MonotonicMilliseconds();
}

// The storage answers in its own time: the wait counts as a yield.
bool WebFrontend::FetchFile(std::string_view name) {
    const bool fetched = PageFetchFile(name);
    lastYield_ = MonotonicMilliseconds();
    return fetched;
}

bool WebFrontend::StoreFile(std::string_view name) {
    const bool stored = PageStoreFile(name);
    lastYield_ = MonotonicMilliseconds();
    return stored;
}

void WebFrontend::DropTypeAhead() {
    PageDropKeys();
}

void WebFrontend::Shutdown() {
    FlushTranscript();
    PagePresent();
}

}  // namespace vorlix
