// interrupt.h — the request to stop the work in progress (Ctrl-C).
//
// One flag for the whole run. A signal handler, a frontend's key reader or
// another thread sets it; the engine polls it between evaluation steps and
// abandons the running evaluation with the code Interrupted. The flag stays
// set until ClearInterrupt, so every further evaluation of the same command
// (the points of a value table, the samples of a plot) stops at once as
// well: whoever runs commands clears it when the interrupted one has ended.
//
// The flag is a lock-free atomic: setting it is safe in a signal handler
// and from any thread, and a poll is a plain load.
#pragma once

#include <atomic>

namespace vorlix {

namespace detail {
inline constinit std::atomic<bool> InterruptFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler must be able to set it");
}  // namespace detail

// Asks the work in progress to stop. Async-signal-safe.
inline void RequestInterrupt() {
    detail::InterruptFlag.store(true, std::memory_order_relaxed);
}
// True while a stop is requested and not yet cleared.
[[nodiscard]] inline bool InterruptRequested() {
    return detail::InterruptFlag.load(std::memory_order_relaxed);
}
// Withdraws the request (the interrupted command has ended).
inline void ClearInterrupt() {
    detail::InterruptFlag.store(false, std::memory_order_relaxed);
}

}  // namespace vorlix
