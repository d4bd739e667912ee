// write_all.cpp — the form for signal handlers.
#include "os/write_all.h"

namespace vorlix {

bool WriteAllNow(int fd, std::string_view bytes) {
    const int saved = errno;
    const bool done = WriteAll(fd, bytes, [](int error) { return error != EAGAIN; }) == 0;
    errno = saved;
    return done;
}

}  // namespace vorlix
