// address_space.cpp — RLIMIT_AS less the pages mapped now.
#include "os/address_space.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

namespace vorlix {

// Takes the soft RLIMIT_AS limit and subtracts the process's total mapped size, which is the first
// number in /proc/self/statm, counted in pages. A failed getrlimit is treated like no limit.
std::size_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    // Read without the stream library, which would allocate.
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64];
    const ssize_t length = read(fd, text, sizeof text - 1);
    (void)close(fd);
    if (length <= 0) return 0;
    std::size_t pages = 0;
    // Stops at the blank after the first field; the later fields are not needed.
    for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + static_cast<std::size_t>(text[i] - '0');
    const std::size_t mapped = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // The difference is unsigned, so a limit already below the mapped size must give 0 rather than
    // wrap.
    return mapped < limit.rlim_cur ? limit.rlim_cur - mapped : 0;
}

}  // namespace vorlix
