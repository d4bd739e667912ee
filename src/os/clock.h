// clock.h — the one clock the program reads: monotonic milliseconds.
//
// Every deadline, interval and delay of the program (a printer that takes
// too long, the terminal's looks while work runs, the progress line, the
// page's turns for the browser, the grace for a reader at the end) is
// measured on it. It never goes back and does not follow the wall clock.
// Its resolution is a few milliseconds where a cheap coarse clock exists
// (a look costs a few nanoseconds, so the busiest loops may read it at
// every turn); every interval measured on it is 5 ms or longer.
#pragma once

namespace vorlix {

// Milliseconds since some fixed moment of this boot.
[[nodiscard]] long long MonotonicMilliseconds();

}  // namespace vorlix
