// frontend_select.cpp — the choice between terminal and headless frontend.
#include "frontend/frontend_select.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "frontend/headless/headless_frontend.h"
#include "frontend/terminal/line_frontend.h"
#include "frontend/terminal/terminal_frontend.h"
#include "frontend/terminal/terminal_signals.h"
#include "os/address_space.h"

namespace vorlix {

namespace {

// VORLIX_PROGRESS_DELAY: the milliseconds work runs before its progress
// shows, a whole number from 0 to 60000; unset or anything else, the
// default. Tests lower it to see the progress of short work.
long long ProgressDelaySetting() {
    const char* text = std::getenv("VORLIX_PROGRESS_DELAY");
    if (text == nullptr || *text == '\0') return DefaultProgressDelay;
    long long delay = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return DefaultProgressDelay;
        delay = delay * 10 + (*c - '0');
        if (delay > 60000) return DefaultProgressDelay;
    }
    return delay;
}

}  // namespace

std::unique_ptr<Frontend> MakeFrontend(void (*lastResortCleanup)()) {
    // The terminal's signal handling runs it (also in line mode) ...
    SetLastResortCleanup(lastResortCleanup);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        std::string_view why = "not enough memory";
        // The terminal library does not survive an allocation that fails
        // while it reads the terminal's description: with less address
        // space than the full screen needs (ulimit -v), the line mode.
        constexpr std::size_t FullScreenMemory = std::size_t{1} << 20;
        if (AddressSpaceLeft() >= FullScreenMemory)
            if (std::unique_ptr<TerminalFrontend> terminal = TerminalFrontend::Start(why))
                return terminal;
        // A person at a terminal that cannot show the full screen: lines
        // (said once they are there, so that a start that fails says that
        // alone).
        if (std::unique_ptr<LineFrontend> lines = LineFrontend::Start()) {
            std::fprintf(stderr, "vorlix: %.*s; continuing in line mode\n",
                         static_cast<int>(why.size()), why.data());
            return lines;
        }
    } else if (isatty(STDIN_FILENO)) {
        // A person types, the output goes elsewhere (vorlix | tee log):
        // lines, which the terminal echoes and the output records.
        if (std::unique_ptr<LineFrontend> lines = LineFrontend::Start()) return lines;
    }
    std::unique_ptr<HeadlessFrontend> headless(new (std::nothrow) HeadlessFrontend(stdin, stdout));
    if (!headless) {
        ReportStartWithoutMemory();
        return nullptr;
    }
    // Progress only where it is asked for and a person sees it.
    const char* progress = std::getenv("VORLIX_PROGRESS");
    if (progress != nullptr && std::string_view(progress) == "1" && isatty(STDERR_FILENO))
        headless->ShowProgressOn(STDERR_FILENO, ProgressDelaySetting());
    // ... and the headless frontend's fatal-signal handler.
    HeadlessFrontend::InstallSignalHandlers(headless.get(), lastResortCleanup);
    return headless;
}

void ReportStartWithoutMemory() {
    std::fputs("vorlix: not enough memory to start\n", stderr);
    std::fflush(stderr);
}

}  // namespace vorlix
