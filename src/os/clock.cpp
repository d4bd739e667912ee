// clock.cpp — the coarse monotonic clock where there is one.
#include "os/clock.h"

#include <time.h>

namespace vorlix {

namespace {

#if defined(CLOCK_MONOTONIC_COARSE) && !defined(__EMSCRIPTEN__)
constexpr clockid_t Clock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t Clock = CLOCK_MONOTONIC;
#endif

}  // namespace

long long MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(Clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace vorlix
