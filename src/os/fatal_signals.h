// fatal_signals.h — the last moment of a process that crashes.
//
// The fatal signals are the faults of an instruction (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL) and the requests for a core dump (SIGABRT, SIGQUIT). The
// program cannot go on after one, but it must not leave a mess behind:
// before the process dies, a clean-up runs (the terminal restored, the
// transcript written out, a half-written file removed), and then the
// signal goes on to whatever handled it before — the default action (a
// core dump where one is wanted) or a sanitizer, which reports it. A fault
// is left to repeat: the instruction runs again and meets the previous
// handler with its true cause; a signal that was sent, SIGABRT and SIGQUIT
// are raised again.
//
// The handlers run on the thread's alternate signal stack, so that a stack
// that ran out still has its clean-up: every thread that may fault gets
// one (InstallAlternateSignalStack).
#pragma once

#include <span>

namespace vorlix {

// The faults of an instruction: delivered to the thread that caused them,
// never held back (a blocked fault kills the process).
[[nodiscard]] std::span<const int> FaultSignals();
// The faults and the requests for a core dump.
[[nodiscard]] std::span<const int> FatalSignals();

// Installs the handler for every fatal signal, with `cleanup` (an
// async-signal-safe function; null for none) to run before the signal
// takes its course. The handler runs once: it puts back the disposition it
// found. Installing again replaces the clean-up and keeps the dispositions
// first found.
void InstallFatalHandlers(void (*cleanup)());
// Puts back the dispositions that InstallFatalHandlers found.
void RemoveFatalHandlers();

// Gives the calling thread an alternate signal stack for the fatal-signal
// handlers, unless it has one large enough already (a sanitizer's, say).
// Once per thread.
void InstallAlternateSignalStack();

}  // namespace vorlix
