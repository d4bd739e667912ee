// terminal_signals.cpp — flags, a wake-up pipe and the emergency restore.
#include "frontend/terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "base/interrupt.h"
#include "machine/machine.h"
#include "os/ending_signals.h"
#include "os/fatal_signals.h"
#include "os/write_all.h"

namespace vorlix {

namespace {

struct SavedModes {
    bool valid = false;
    termios modes{};
};

// Everything a handler touches is written before the handlers are
// installed, or is a sig_atomic_t.
SavedModes InputModes;   // of standard input
SavedModes OutputModes;  // of standard output (ncurses sets the modes there)
char LeaveBytes[256];
int LeaveLength = 0;
volatile sig_atomic_t RestorePending = 0;  // 1 while the terminal is in full-screen mode
volatile sig_atomic_t EndingSignal = 0;
volatile sig_atomic_t ResizeSeen = 0;
volatile sig_atomic_t ContinueSeen = 0;
volatile sig_atomic_t LineInterruptSeen = 0;
volatile sig_atomic_t LineMode = 0;  // SIGINT is the line mode's Ctrl-C
void (*LastResortCleanup)() = nullptr;
int WakePipe[2] = {-1, -1};

constexpr int FlagSignals[] = {SIGWINCH, SIGCONT};

// The handlers that were there before ours, by signal number.
constexpr int SignalLimit = 65;
struct sigaction Previous[SignalLimit];
bool Installed = false;
bool SuspendIgnored = false;  // SIGTSTP was ignored when the handlers were installed

void Wake() {
    if (WakePipe[1] < 0) return;
    (void)WriteAllNow(WakePipe[1], "\1");  // a full pipe is awake already
}

void RestoreModes(int fd, const SavedModes& saved) {
    if (saved.valid) (void)tcsetattr(fd, TCSANOW, &saved.modes);
}

void RunLastResortCleanup() {
    if (LastResortCleanup != nullptr) LastResortCleanup();
}

// Ctrl-C in line mode: while the program computes it stops the work; at a
// wait it is the key it always is, which the wait takes from the flag.
void OnLineInterrupt(int) {
    if (Machine.status.activity == Activity::Working) {
        RequestInterrupt();
    } else {
        LineInterruptSeen = 1;
    }
    Wake();
}

// The grace is over: restore and let the ending signal act.
[[noreturn]] void EndAfterGrace() {
    const int ending = EndingSignal;
    RunLastResortCleanup();
    RestoreTerminalNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(ending, &fallback, nullptr);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, ending);
    raise(ending);
    // Held back in this handler: let it in now.
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    _exit(128 + ending);
}

// Every signal whose default ends the process (os/ending_signals.h).
void OnEndingSignal(int sig) {
    if (sig == SIGINT && LineMode) {
        OnLineInterrupt(sig);
        return;
    }
    // The grace alarm, once an ending signal came (SIGALRM itself among
    // them): the program did not reach its end in time.
    if (sig == SIGALRM && EndingSignal != 0) EndAfterGrace();
    // The work stops at its next step; the shell, or else the next wait,
    // then ends the program.
    RequestProgramEnd(128 + sig);
    if (EndingSignal == 0) {
        EndingSignal = sig;
        // The grace to reach a wait and end in order; Shutdown cancels it.
        alarm(2);
    }
    Wake();
}

void OnFlagSignal(int sig) {
    if (sig == SIGWINCH) ResizeSeen = 1;
    if (sig == SIGCONT) ContinueSeen = 1;
    Wake();
}

void OnFatalSignal() {
    RunLastResortCleanup();
    RestoreTerminalNow();
}

void Install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, &Previous[sig]);
}

}  // namespace

void SaveTerminalModes() {
    InputModes.valid = tcgetattr(STDIN_FILENO, &InputModes.modes) == 0;
    OutputModes.valid = tcgetattr(STDOUT_FILENO, &OutputModes.modes) == 0;
}

void SetLeaveSequence(std::string_view bytes) {
    const std::size_t n = bytes.size() < sizeof LeaveBytes ? bytes.size() : sizeof LeaveBytes - 1;
    for (std::size_t i = 0; i < n; ++i) LeaveBytes[i] = bytes[i];
    LeaveLength = static_cast<int>(n);
    RestorePending = 1;
}

void RestoreTerminalNow() {
    if (!RestorePending) return;
    RestorePending = 0;
    (void)WriteAllNow(STDOUT_FILENO,
                      std::string_view(LeaveBytes, static_cast<std::size_t>(LeaveLength)));
    RestoreModes(STDOUT_FILENO, OutputModes);
    RestoreModes(STDIN_FILENO, InputModes);
}

void ForgetTerminal() {
    RestorePending = 0;
}

void InstallSignalHandlers(bool lineMode) {
    if (Installed) return;
    if (WakePipe[0] < 0 && pipe(WakePipe) == 0) {
        for (int fd : WakePipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    LineMode = lineMode ? 1 : 0;
    InstallEndingSignals(OnEndingSignal, SA_RESTART);
    for (int sig : FlagSignals) Install(sig, OnFlagSignal);
    InstallFatalHandlers(OnFatalSignal);
    struct sigaction suspend {};
    SuspendIgnored = sigaction(SIGTSTP, nullptr, &suspend) == 0 && suspend.sa_handler == SIG_IGN;
    Installed = true;
}

void RemoveSignalHandlers() {
    if (!Installed) return;
    alarm(0);
    RestoreEndingSignals();
    for (int sig : FlagSignals) sigaction(sig, &Previous[sig], nullptr);
    RemoveFatalHandlers();
    Installed = false;
}

void SuspendSelf() {
    if (SuspendIgnored) return;
    // The default action, whoever handles SIGTSTP from outside (ncurses),
    // and sent to this thread, so that it stops before raise returns.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction previous {};
    sigaction(SIGTSTP, &stop, &previous);
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigset_t mask;
    pthread_sigmask(SIG_UNBLOCK, &suspend, &mask);
    raise(SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
}

int WakeDescriptor() {
    return WakePipe[0];
}

void DrainWake() {
    if (WakePipe[0] < 0) return;
    char bytes[64];
    while (read(WakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int EndSignal() {
    return EndingSignal;
}

bool TakeResize() {
    if (!ResizeSeen) return false;
    ResizeSeen = 0;
    return true;
}

bool TakeLineInterrupt() {
    if (!LineInterruptSeen) return false;
    LineInterruptSeen = 0;
    return true;
}

void SetLastResortCleanup(void (*cleanup)()) {
    LastResortCleanup = cleanup;
}

bool TakeContinue() {
    if (!ContinueSeen) return false;
    ContinueSeen = 0;
    return true;
}

}  // namespace vorlix
