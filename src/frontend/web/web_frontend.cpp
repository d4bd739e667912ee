// web_frontend.cpp — showing the machine on the page, keys from the page.
#include "frontend/web/web_frontend.h"

#include "frontend/web/page_bridge.h"
#include "machine/echo_line.h"
#include "machine/machine.h"

namespace vorlix {

namespace {

// How long the program computes before it lets the browser run: short
// enough for a Ctrl-C to stop it within a tenth of a second and for the
// page to repaint, long enough to cost little.
constexpr double YieldInterval = 40.0;  // milliseconds

}  // namespace

void WebFrontend::Transcript(std::string_view cp437) {
    PageTranscript(cp437);
    YieldWhenDue();
}

void WebFrontend::Present() { PagePresent(); }

void WebFrontend::WaitForInput() {
    for (;;) {
        PageWaitForKeys();
        lastYield_ = PageNow();
        if (PageTakeKeys() > 0) return;
    }
}

void WebFrontend::ReadLine(LineText& line) { (void)ReadEchoedLine(line); }

void WebFrontend::Working() { YieldWhenDue(); }

void WebFrontend::YieldWhenDue() {
    if (PageNow() - lastYield_ < YieldInterval) return;
    Present();
    PageYield();
    lastYield_ = PageNow();
}

void WebFrontend::DropTypeAhead() { PageDropKeys(); }

void WebFrontend::Shutdown() { Present(); }

}  // namespace vorlix
