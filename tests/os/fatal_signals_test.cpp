// fatal_signals_test.cpp — a crashing child cleans up and still dies of its signal.
#include "os/fatal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/stack_room.h"
#include "os/write_all.h"

namespace vorlix {
namespace {

int CleanupOutput = -1;
void NoteCleanup() {
    (void)WriteAllNow(CleanupOutput, "c");
}

// Deep enough to run any stack out (a terabyte); the array keeps each frame.
[[gnu::noinline]] int RunStackOut(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == 1 << 30) return frame[0];
    return RunStackOut(depth + 1) + frame[0];
}

enum class Crash { SentFault, StackRunOut, Abort };

struct Death {
    int signal = 0;  // 0: the child did not die of a signal
    std::string cleanup;
};

Death CrashChild(Crash crash) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        close(ends[0]);
        CleanupOutput = ends[1];
        InstallAlternateSignalStack();
        InstallFatalHandlers(NoteCleanup);
        switch (crash) {
            case Crash::SentFault: kill(getpid(), SIGSEGV); break;
            case Crash::StackRunOut: (void)RunStackOut(0); break;
            case Crash::Abort: std::abort();
        }
        _exit(0);
    }
    close(ends[1]);
    Death death;
    char bytes[16];
    for (ssize_t n; (n = read(ends[0], bytes, sizeof bytes)) > 0;)
        death.cleanup.append(bytes, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) death.signal = WTERMSIG(status);
    return death;
}

// A sanitizer, which handles the faults before the program does, ends the
// child with its own abort: the signal is then SIGABRT, and the clean-up
// may run twice.
bool Sanitized() {
    return AddressSanitized;
}

TEST(FatalHandlers, CleanUpAndLeaveTheSignalToWhatHandledItBefore) {
    struct Case {
        Crash crash;
        int signal;
    };
    const Case cases[] = {
        {Crash::SentFault, SIGSEGV},    // sent: raised again
        {Crash::StackRunOut, SIGSEGV},  // on the alternate stack; the fault repeats
        {Crash::Abort, SIGABRT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crash));
        const Death death = CrashChild(c.crash);
        ASSERT_FALSE(death.cleanup.empty());
        if (Sanitized()) {
            EXPECT_NE(death.signal, 0);
        } else {
            EXPECT_EQ(death.cleanup, "c");
            EXPECT_EQ(death.signal, c.signal);
        }
    }
}

TEST(FatalHandlers, RemovingPutsBackWhatWasFound) {
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGBUS, nullptr, &before), 0);
    InstallFatalHandlers(nullptr);
    struct sigaction installed {};
    sigaction(SIGBUS, nullptr, &installed);
    EXPECT_NE(installed.sa_flags & SA_ONSTACK, 0);
    RemoveFatalHandlers();
    struct sigaction after {};
    sigaction(SIGBUS, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_flags & SA_ONSTACK, before.sa_flags & SA_ONSTACK);
}

TEST(FatalSignals, AreTheFaultsAndTheCoreRequests) {
    EXPECT_EQ(std::string(FaultSignals().size(), 'f'), "ffff");
    EXPECT_EQ(FatalSignals().size(), 6u);
    EXPECT_EQ(FatalSignals().first(4).data(), FaultSignals().data());
}

}  // namespace
}  // namespace vorlix
