// interrupt.h — the request to stop the work in progress (Ctrl-C), and the
// request to end the program once it has stopped (a signal).
//
// One flag for the whole run. A signal handler, a frontend's key reader or
// another thread sets it; the engine polls it between evaluation steps and
// abandons the running evaluation with the code Interrupted, and the
// commands look at it between their rows, lines and samples. The flag stays
// set until ClearInterrupt, so every further evaluation of the same command
// (the points of a value table, the samples of a plot) stops at once as
// well: whoever runs commands clears it when the interrupted one has ended.
// TakeInterruptNotice answers true once per request, so that the stopped
// command shows "Abbruch" once however many of its steps saw the flag.
//
// A request to end (RequestProgramEnd) also requests the stop; whoever runs
// commands ends the program with its exit code once the stopped command has
// ended, and a frontend does so at its next wait. It is never withdrawn.
//
// Both are lock-free atomics: setting them is safe in a signal handler and
// from any thread, and a poll is a plain load.
#pragma once

#include <atomic>
#include <cstdint>

namespace vorlix {

namespace detail {
enum InterruptState : std::uint8_t { NoInterrupt = 0, InterruptPending = 1, InterruptNoticed = 2 };
inline constinit std::atomic<std::uint8_t> InterruptFlag{NoInterrupt};
inline constinit std::atomic<int> EndExitCode{0};
static_assert(std::atomic<std::uint8_t>::is_always_lock_free,
              "a signal handler must be able to set it");
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler must be able to set it");
}  // namespace detail

// Asks the work in progress to stop. Async-signal-safe. A request already
// pending (noticed or not) stays as it is.
inline void RequestInterrupt() {
    std::uint8_t none = detail::NoInterrupt;
    (void)detail::InterruptFlag.compare_exchange_strong(none, detail::InterruptPending,
                                                        std::memory_order_relaxed);
}
// True while a stop is requested and not yet cleared.
[[nodiscard]] inline bool InterruptRequested() {
    return detail::InterruptFlag.load(std::memory_order_relaxed) != detail::NoInterrupt;
}
// True the first time it is asked after a request, false before a request
// and on every further call until the request is cleared and made again.
[[nodiscard]] inline bool TakeInterruptNotice() {
    std::uint8_t pending = detail::InterruptPending;
    return detail::InterruptFlag.compare_exchange_strong(pending, detail::InterruptNoticed,
                                                         std::memory_order_relaxed);
}
// Withdraws the request (the interrupted command has ended).
inline void ClearInterrupt() {
    detail::InterruptFlag.store(detail::NoInterrupt, std::memory_order_relaxed);
}

// Asks the program to end with `exitCode` (not 0) as soon as the work in
// progress has stopped, and requests that stop. The first request's code
// stays (a signal, then the output lost because of it: the signal's).
// Async-signal-safe.
inline void RequestProgramEnd(int exitCode) {
    int none = 0;
    (void)detail::EndExitCode.compare_exchange_strong(none, exitCode);
    RequestInterrupt();
}
// The exit code of a request to end, 0 while there is none.
[[nodiscard]] inline int RequestedExitCode() {
    return detail::EndExitCode.load();
}

}  // namespace vorlix
