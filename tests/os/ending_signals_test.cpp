// ending_signals_test.cpp — the list is every signal that ends a process by
// default, and installing it keeps what must stay.
#include "os/ending_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>

namespace vorlix {
namespace {

bool Listed(int signal) {
    const auto list = EndingSignals();
    return std::find(list.begin(), list.end(), signal) != list.end();
}

// True when `signal` at its default action ends a child process (one
// that stops is continued and killed).
bool EndsByDefault(int signal) {
    // The signal is raised in a forked child, so the test process survives whatever the default
    // action does.
    const pid_t child = fork();
    if (child == 0) {
        // No core file of this child anywhere.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        sigset_t all;
        // A child inherits the signal mask. With the signal blocked it would stay pending, and the
        // child would reach _exit(0) as if the signal were harmless.
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigaction(signal, &action, nullptr);
        kill(getpid(), signal);
        // Reached when the default action is to ignore, as for SIGCHLD. _exit skips the exit
        // handlers and stdio buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    // WUNTRACED also reports a stopped child; without it the wait for a child stopped by SIGSTOP
    // would never return.
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        // The first wait only reported the stop, so a second one reaps the killed child.
        waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

TEST(EndingSignals, AreEverySignalThatEndsAProcessButTheFaultsAndTheCoreRequest) {
    // Taken by the fatal-signal handlers, uncatchable, or ignored on purpose.
    const std::initializer_list<int> others = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                               SIGABRT, SIGQUIT, SIGKILL, SIGXFSZ};
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0) continue;  // the C library's own
        const bool other = std::find(others.begin(), others.end(), signal) != others.end();
        // The && forks no child for the signals in `others`; those must simply be absent from the
        // list. SIGTERM ends its child and must be listed, SIGCHLD does not and must be absent.
        EXPECT_EQ(Listed(signal), !other && EndsByDefault(signal)) << "signal " << signal;
    }
    EXPECT_TRUE(Listed(SIGRTMIN));
    EXPECT_TRUE(Listed(SIGRTMAX));
}

TEST(EndingSignals, InstallKeepsAnIgnoredSignalIgnoredIgnoresTheFileSizeSignalAndRestores) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    struct sigaction user1Before {};
    struct sigaction fileSizeBefore {};
    // Ignored before the install, since the install has to find it that way.
    sigaction(SIGUSR2, &ignore, &before);
    sigaction(SIGUSR1, nullptr, &user1Before);
    sigaction(SIGXFSZ, nullptr, &fileSizeBefore);
    static void (*const handler)(int) = [](int) {};
    InstallEndingSignals(handler, SA_RESTART);
    struct sigaction now {};
    sigaction(SIGUSR2, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGUSR1, nullptr, &now);
    EXPECT_EQ(now.sa_handler, handler);
    EXPECT_NE(now.sa_flags & SA_RESTART, 0);
    // SIGTERM is in the mask of SIGUSR1's handler, so it stays blocked while that handler runs.
    EXPECT_EQ(sigismember(&now.sa_mask, SIGTERM), 1);
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);

    RestoreEndingSignals();
    sigaction(SIGUSR1, nullptr, &now);
    EXPECT_EQ(now.sa_handler, user1Before.sa_handler);
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, fileSizeBefore.sa_handler);
    // Undoes this test's own SIG_IGN, which would otherwise last for later tests in the process.
    sigaction(SIGUSR2, &before, nullptr);
}

TEST(EndingSignalHold, HoldsEveryEndingSignalUntilItEnds) {
    sigset_t mask;
    {
        const EndingSignalHold hold;
        ASSERT_TRUE(hold.Held());
        // Before() is the mask from before the hold; the last check relies on SIGTERM being
        // unblocked there.
        EXPECT_EQ(sigismember(&hold.Before(), SIGTERM), 0);
        // With a null set the call changes nothing and only reads the current mask.
        sigprocmask(SIG_SETMASK, nullptr, &mask);
        for (const int signal : EndingSignals()) EXPECT_EQ(sigismember(&mask, signal), 1);
        EXPECT_EQ(sigismember(&mask, SIGSEGV), 0);
    }
    // The hold's scope has closed, so its destructor has already run.
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
}

}  // namespace
}  // namespace vorlix
