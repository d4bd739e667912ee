// write_all_test.cpp — a whole buffer through a pipe that takes it in parts.
#include "os/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        for (const int fd : ends)
            if (fd >= 0) close(fd);
    }
    // Everything the pipe holds now.
    std::string Drain() const {
        std::string bytes;
        char block[4096];
        const int flags = fcntl(ends[0], F_GETFL);
        fcntl(ends[0], F_SETFL, flags | O_NONBLOCK);
        for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;)
            bytes.append(block, static_cast<std::size_t>(n));
        fcntl(ends[0], F_SETFL, flags);
        return bytes;
    }
};

// A non-blocking pipe fills up: WriteAll asks its caller, who makes room
// by reading, and every byte arrives once, in order.
TEST(WriteAll, GoesOnFromWhereAFullDescriptorStopped) {
    Pipe pipe;
    fcntl(pipe.ends[1], F_SETFL, O_NONBLOCK);
    std::string text;
    for (int i = 0; text.size() < 300'000; ++i) text += std::to_string(i) + '\n';
    std::string received;
    std::vector<int> asked;
    const int result = WriteAll(pipe.ends[1], text, [&](int error) {
        asked.push_back(error);
        received += pipe.Drain();
        return true;
    });
    received += pipe.Drain();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(received, text);
    ASSERT_FALSE(asked.empty());
    for (const int error : asked) EXPECT_TRUE(error == 0 || error == EAGAIN) << error;
}

TEST(WriteAll, ReportsWhoStoppedIt) {
    Pipe pipe;
    fcntl(pipe.ends[1], F_SETFL, O_NONBLOCK);
    const std::string text(1 << 20, 'x');  // more than a pipe holds
    EXPECT_EQ(WriteAll(pipe.ends[1], text, [](int) { return false; }), WriteStopped);
    EXPECT_FALSE(WriteAllNow(pipe.ends[1], text));  // it stops where a write would block
    close(pipe.ends[0]);
    pipe.ends[0] = -1;
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(WriteAll(pipe.ends[1], "x", [](int) { return true; }), EPIPE);
    signal(SIGPIPE, SIG_DFL);
}

TEST(WriteAllNow, WritesEverythingAndKeepsErrno) {
    Pipe pipe;
    errno = ENOENT;
    EXPECT_TRUE(WriteAllNow(pipe.ends[1], "vorlix\n"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(pipe.Drain(), "vorlix\n");
    errno = ENOENT;
    EXPECT_FALSE(WriteAllNow(-1, "x"));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace vorlix
