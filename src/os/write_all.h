// write_all.h — a whole buffer onto a descriptor.
//
// One write may take only part of what it is given (a terminal or a pipe
// cut short by a signal, a non-blocking descriptor that fills up) or
// nothing at all (EINTR, EAGAIN). WriteAll goes on from where the last
// write stopped until every byte is out or a write fails; what happens
// while the descriptor takes nothing is the caller's choice: a blocking
// output goes on at once, a printer waits for room until its deadline, the
// transcript gives its reader a bounded grace at the end.
//
// Errors are errno values; EWOULDBLOCK is reported as EAGAIN.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace vorlix {

// What WriteAll returns when its caller's `goOn` said to stop.
inline constexpr int WriteStopped = -1;

// Writes all of `bytes` to `fd`. Whenever bytes are left after a write —
// it took only some of them (`error` 0), a signal cut it short (EINTR), a
// non-blocking descriptor is full (EAGAIN) — `goOn(error)` is asked before
// the next write: it may wait (for room, for a deadline, for the stop
// request) and returns false to stop. Returns 0 once every byte is out,
// WriteStopped when `goOn` stopped, else the errno of the write that failed
// (EIO for a write that took nothing and named no error).
template <typename GoOn>
int WriteAll(int fd, std::string_view bytes, GoOn&& goOn) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        int error = 0;
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            if (bytes.empty()) return 0;
        } else if (n == 0) {
            return EIO;
        } else {
            error = errno == EWOULDBLOCK ? EAGAIN : errno;
            if (error != EINTR && error != EAGAIN) return error;
        }
        if (!goOn(error)) return WriteStopped;
    }
    return 0;
}

// Writes all of `bytes`, again at once after a write that took part of
// them or that a signal cut short; stops at the first write that fails or
// would block. True when every byte went out. Async-signal-safe (it calls
// write alone and keeps errno), for handlers that must leave the terminal
// sane or save the transcript.
bool WriteAllNow(int fd, std::string_view bytes);

}  // namespace vorlix
