// ending_signals.h — the signals that end the program in order, in one list.
//
// Every signal whose default action ends the process is taken as a request
// to end: SIGHUP, SIGINT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
// SIGIO, SIGPROF, SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR, SIGTRAP, SIGSYS
// and the real-time signals SIGRTMIN..SIGRTMAX. A frontend installs one
// handler for all of them (InstallEndingSignals), which stops the work in
// progress and lets the program end as after SIGTERM: the transcript
// written out, a half-written file removed, the terminal restored, exit
// code 128 + the signal's number.
//
// Not in the list: the faults of an instruction and the requests for a
// core dump (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT), which the
// frontends' fatal-signal handlers take; SIGKILL and SIGSTOP, which no
// program can catch; and SIGXFSZ, which is ignored while the handlers are
// installed, so that a write past the file-size limit fails with EFBIG and
// is reported as the failed write it is, instead of killing the program in
// the middle of a file.
//
// A signal that is ignored when the handlers are installed (nohup, a
// background job) stays ignored.
#pragma once

#include <signal.h>

#include <span>

namespace vorlix {

// The ending signals. The list is made on the first
// call (the real-time range is known only at run time); call it once
// before any handler may run.
[[nodiscard]] std::span<const int> EndingSignals();

// Adds every ending signal to `set`.
void AddEndingSignals(sigset_t& set);

// Installs `handler` for every ending signal with the sigaction flags
// `flags` (SA_RESTART or 0) and every ending signal in its mask, and
// ignores SIGXFSZ. The dispositions found are kept for
// RestoreEndingSignals; a signal found ignored is left ignored. Installing
// again replaces the handler and keeps the dispositions first found.
void InstallEndingSignals(void (*handler)(int), int flags);
// Puts back the dispositions InstallEndingSignals found (SIGXFSZ's too).
void RestoreEndingSignals();

// Holds the ending signals back while it lives (a file being made, a
// rename, the moment before a wait): one that comes meanwhile is handled
// when the hold ends.
class EndingSignalHold {
public:
    EndingSignalHold();
    ~EndingSignalHold();
    EndingSignalHold(const EndingSignalHold&) = delete;
    EndingSignalHold& operator=(const EndingSignalHold&) = delete;

    // False when the signals could not be held.
    [[nodiscard]] bool Held() const { return held_; }
    // The signal mask before the hold (for a wait that lets them in).
    [[nodiscard]] const sigset_t& Before() const { return before_; }

private:
    sigset_t before_{};
    bool held_ = false;
};

}  // namespace vorlix
