// ending_signals.cpp — the list, its installation and the hold.
#include "os/ending_signals.h"

#include <array>
#include <cstddef>

namespace vorlix {

namespace {

// The signals with a fixed number; the real-time range follows.
constexpr int FixedEndingSignals[] = {
    SIGHUP,    SIGINT,    SIGTRAP, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU,   SIGVTALRM, SIGPROF, SIGIO,
#if defined(SIGPWR) && SIGPWR != SIGIO
    SIGPWR,
#endif
    SIGSYS,
};

struct SignalList {
    std::array<int, NSIG> numbers{};
    std::size_t count = 0;
};

SignalList MakeList() {
    SignalList list;
    for (const int signal : FixedEndingSignals) list.numbers[list.count++] = signal;
#if defined(SIGRTMIN) && !defined(__EMSCRIPTEN__)
    // SIGRTMIN and SIGRTMAX may be run-time calls, so this range cannot join the constant table.
    // The size test keeps the list inside its array.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && list.count < list.numbers.size(); ++signal)
        list.numbers[list.count++] = signal;
#endif
    return list;
}

// Indexed by signal number. While FoundKept is true, these entries and FoundFileSize hold the
// dispositions to put back, and a further install must not overwrite them.
struct sigaction Found[NSIG];
bool FoundKept = false;
struct sigaction FoundFileSize {};

}  // namespace

std::span<const int> EndingSignals() {
    static const SignalList list = MakeList();
    return {list.numbers.data(), list.count};
}

void AddEndingSignals(sigset_t& set) {
    for (const int signal : EndingSignals()) sigaddset(&set, signal);
}

void InstallEndingSignals(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // One ending signal at a time: a second one waits for the first's handler.
    AddEndingSignals(action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : EndingSignals()) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0) continue;
        // Saved before the ignore test, so that restoring hands an ignored signal its SIG_IGN
        // back.
        if (!FoundKept) Found[signal] = before;
        if (before.sa_handler == SIG_IGN) continue;
        (void)sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    (void)sigaction(SIGXFSZ, &ignore, FoundKept ? nullptr : &FoundFileSize);
    // Set last, since the loop and the SIGXFSZ call both test it to tell a first install from a
    // repeat.
    FoundKept = true;
}

void RestoreEndingSignals() {
    if (!FoundKept) return;
    for (const int signal : EndingSignals()) (void)sigaction(signal, &Found[signal], nullptr);
    (void)sigaction(SIGXFSZ, &FoundFileSize, nullptr);
    // Lets the next install record the dispositions afresh.
    FoundKept = false;
}

EndingSignalHold::EndingSignalHold() {
    sigset_t ending;
    sigemptyset(&ending);
    AddEndingSignals(ending);
    held_ = sigprocmask(SIG_BLOCK, &ending, &before_) == 0;
}

// Puts back the whole earlier mask instead of unblocking the list, so the end of an inner hold
// leaves the signals blocked for the outer one. Nested holds must therefore end in reverse order.
EndingSignalHold::~EndingSignalHold() {
    if (held_) (void)sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace vorlix
