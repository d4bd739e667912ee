// web_frontend.cpp — showing the machine on the page, keys from the page.
#include "frontend/web/web_frontend.h"

#include <algorithm>

#include "console/help_window.h"
#include "console/keys.h"
#include "console/line_source.h"
#include "console/machine.h"
#include "frontend/web/page_bridge.h"

namespace vorlix {

namespace {

// How long the program computes before it lets the browser run: short
// enough for a Ctrl-C to stop it within a tenth of a second and for the
// page to repaint, long enough to cost little.
constexpr double YieldInterval = 40.0;  // milliseconds

template <std::size_t N>
bool EndsWith(const ShortString<N>& text, std::string_view end) {
    const std::string_view v = text.View();
    return v.size() >= end.size() && v.substr(v.size() - end.size()) == end;
}

bool ScreenShowsHelp() {
    for (int i = 0; i < ScreenCells; ++i)
        if (Machine.cells[static_cast<std::size_t>(i)].code != HelpText[static_cast<std::size_t>(i)])
            return false;
    return true;
}

}  // namespace

void WebFrontend::Transcript(std::string_view cp437) {
    PageTranscript(cp437);
    for (const char c : cp437) {
        if (c == '\n') {
            lastLine_ = openLine_;
            openLine_.Clear();
        } else {
            (void)openLine_.Append(c);
        }
    }
    YieldWhenDue();
}

void WebFrontend::Present() {
    // What the coming wait expects, told from what the program showed last.
    WaitKind wait = WaitKind::Key;
    if (Machine.videoMode == GraphicsMode4) {
        wait = WaitKind::Plot;
    } else if (!PromptMode) {
        wait = WaitKind::Line;
    } else if (openLine_.View() == "mehr..") {
        wait = WaitKind::More;
    } else if (EndsWith(openLine_, "(j/n)") ||
               (openLine_.Empty() && lastLine_.View() == "Wie bitte ? ")) {  // asked again
        wait = WaitKind::YesNo;
    } else if (ScreenShowsHelp()) {
        wait = WaitKind::Help;
    }
    PagePresent(wait);
}

void WebFrontend::WaitForInput() {
    for (;;) {
        PageWaitForKeys();
        lastYield_ = PageNow();
        if (PageTakeKeys() > 0) return;
    }
}

void WebFrontend::ReadLine(LineText& line) {
    line.Clear();
    for (;;) {
        const std::uint8_t key = ReadRawKey();  // shows the screen, waits
        if (key == 0) {
            (void)ReadRawKey();  // an extended key types nothing here
        } else if (key == KeyEnter) {
            TeletypeLineEnd();
            return;
        } else if (key == KeyBackspace && !line.Empty()) {
            line.Truncate(line.Length() - 1);
            // Back over the last character, across a wrap to the row above.
            const bool wrapped = CursorColumn() == 1 && CursorRow() > 1;
            SetCursor(wrapped ? ScreenColumns : CursorColumn() - 1, CursorRow() - (wrapped ? 1 : 0));
            WriteCharacters(' ', 1);
        } else if (key >= 32 && !line.Full()) {  // beyond 81 characters: not kept
            const char typed = static_cast<char>(key);
            (void)line.Append(typed);
            TeletypeText(std::string_view(&typed, 1));
        }
    }
}

void WebFrontend::Working() { YieldWhenDue(); }

void WebFrontend::YieldWhenDue() {
    if (PageNow() - lastYield_ < YieldInterval) return;
    Present();
    PageYield();
    lastYield_ = PageNow();
}

void WebFrontend::Shutdown() { Present(); }

}  // namespace vorlix
