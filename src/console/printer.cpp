// printer.cpp — the printer channel: a file, a device or a command.
#include "console/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "base/interrupt.h"
#include "machine/machine.h"  // console → machine: the frontend's turn while the printer is waited for
#include "os/clock.h"
#include "os/ending_signals.h"
#include "os/write_all.h"

extern char** environ;

namespace vorlix {

namespace {

constexpr std::size_t DestinationCapacity = 4096;
constexpr char DefaultDestination[] = "LPT1.txt";

constexpr int WriteDeadlineMs = 1000;  // a destination must take a text within this
constexpr int ExitGraceMs = 500;       // a closed command's time to end by itself
constexpr int StopGraceMs = 500;       // and to end after SIGTERM, before SIGKILL
// Once the program is asked to end, each of those graces is this short, so
// that a signal ends it at once also while it waits for the printer.
constexpr int EndingGraceMs = 20;
// How long the waits for the printer sleep between their looks at the stop
// request, the command and the frontend (which keeps the screen drawn).
constexpr int WaitSliceMs = 5;

struct PrinterChannel {
    std::array<char, DestinationCapacity> destination{};  // path or command, NUL-terminated
    bool usable = false;        // a destination was named that can be tried
    bool pipe = false;          // destination is a command, not a path
    bool commandGone = false;   // the command went away: not started again until RetryPrinter
    bool commandFresh = false;  // the command was started and has taken no text yet
    int fd = -1;                // open destination (non-blocking), -1 until the first write
    pid_t command = -1;         // the command's process, leader of its own group; -1 when none
    int endStatus = 0;          // how the last command that ended badly ended (waitpid status)
    bool stopped = false;       // ... or that it had to be stopped
    bool endToReport = false;   // one of those waits for ClosePrinter's report
};
constinit PrinterChannel Printer = {};

// Holds SIGPIPE back while a destination is written or closed, and takes a
// SIGPIPE raised meanwhile off the pending set: a reader that went away
// makes the write fail (EPIPE) instead of ending the program. The command
// itself starts with an empty signal mask.
class PipeSignalHold {
public:
    PipeSignalHold() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipeSet_, &previous_);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHold() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            (void)sigtimedwait(&pipeSet_, nullptr, &none);
        }
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHold(const PipeSignalHold&) = delete;
    PipeSignalHold& operator=(const PipeSignalHold&) = delete;

private:
    sigset_t pipeSet_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

// One slice of a wait for the printer: the frontend's turn (a resize
// redraws, Ctrl-C is taken), then a short sleep.
void WaitSlice() {
    WorkTick();
    const timespec pause{0, WaitSliceMs * 1'000'000L};
    (void)nanosleep(&pause, nullptr);
}

// Reaps the command if it has ended within `ms` milliseconds (much less
// once the program is asked to end); true then, with its status in `status`.
bool AwaitCommand(pid_t pid, int ms, int& status) {
    const long long start = MonotonicMilliseconds();
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return true;
        if (got < 0 && errno != EINTR) {  // not our child any more: nothing to wait for
            status = 0;
            return true;
        }
        const long long waited = MonotonicMilliseconds() - start;
        if (waited >= ms || (RequestedExitCode() != 0 && waited >= EndingGraceMs)) return false;
        WaitSlice();
    }
}

// How the command ended, kept for the report at the end when it did not
// end well.
void KeepCommandEnd(int status, bool stopped) {
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Printer.endStatus = status;
        Printer.stopped = stopped;
        Printer.endToReport = true;
    }
}

// The command had its input closed: it gets a short while to end, then its
// whole process group (a pipeline, say) is stopped, SIGTERM first. When the
// program is asked to end, each grace is short (EndingGraceMs).
void EndCommand() {
    const pid_t pid = Printer.command;
    Printer.command = -1;
    int status = 0;
    bool stopped = false;
    if (!AwaitCommand(pid, ExitGraceMs, status)) {
        stopped = true;
        (void)kill(-pid, SIGTERM);
        if (!AwaitCommand(pid, StopGraceMs, status)) {
            (void)kill(-pid, SIGKILL);
            (void)AwaitCommand(pid, StopGraceMs, status);
        }
    }
    KeepCommandEnd(status, stopped);
}

// True when the command has ended (it is reaped, and how it ended kept):
// whatever is written into its pipe from now on is lost.
bool CommandEnded() {
    if (Printer.command <= 0) return false;
    int status = 0;
    const pid_t got = waitpid(Printer.command, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR)) return false;
    Printer.command = -1;
    KeepCommandEnd(got < 0 ? 0 : status, false);
    return true;
}

// The bytes written into the command's pipe that it has not read yet.
int UnreadBytes(int fd) {
    int unread = 0;
    return ioctl(fd, FIONREAD, &unread) == 0 ? unread : 0;
}

// After the first text written into a command just started: true once the
// command has read it, false when it ends without reading it (a shell that
// cannot find the command ends with 127, a command such as true does not
// read at all) or does not read it within the write deadline. So a command
// that quits fails at the line it was started for, not lines later. A
// stop request (Ctrl-C during work, an ending signal) fails it at once.
bool CommandTookFirstText(int fd) {
    const long long deadline = MonotonicMilliseconds() + WriteDeadlineMs;
    for (;;) {
        if (UnreadBytes(fd) == 0) return true;
        if (CommandEnded()) return false;
        if (MonotonicMilliseconds() >= deadline || InterruptRequested()) return false;
        WaitSlice();
    }
}

void CloseDestination() {
    if (Printer.fd < 0) return;
    {
        const PipeSignalHold hold;
        (void)close(Printer.fd);
    }
    Printer.fd = -1;
    if (Printer.command > 0) EndCommand();
}

// A path is opened without blocking, so that a FIFO nobody reads or a
// device that is not ready is a failure instead of a hang; it stays
// non-blocking, so that writes wait only as long as the deadline allows.
// Nothing is handed on to commands the program starts.
int OpenPath(const char* path) {
    return open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
}

// Starts `/bin/sh -c` with the command, reading the pipe on its standard
// input, in a process group of its own (so that the whole pipeline can be
// stopped at the end, and a Ctrl-C meant for the calculator does not reach
// it), with the usual signal mask and dispositions. Its standard output goes
// to our standard error: what it says (a print job's number, say) is no text
// of the calculator's screen. Returns the pipe's non-blocking write end, or
// -1.
int OpenCommand(const char* command) {
    constexpr char Redirect[] = "exec 1>&2\n";
    std::array<char, sizeof Redirect + DestinationCapacity> line{};
    std::memcpy(line.data(), Redirect, sizeof Redirect - 1);
    std::memcpy(line.data() + sizeof Redirect - 1, command, std::strlen(command) + 1);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ready = posix_spawn_file_actions_init(&actions) == 0;
    ready = posix_spawnattr_init(&attributes) == 0 && ready;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Every signal the program handles or may ignore: the ending signals
    // (SIGPIPE among them), SIGQUIT, SIGCHLD and SIGXFSZ, which the program
    // itself ignores.
    AddEndingSignals(defaults);
    for (const int signal : {SIGQUIT, SIGCHLD, SIGXFSZ}) sigaddset(&defaults, signal);
    ready = ready && posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                      POSIX_SPAWN_SETSIGDEF) == 0 &&
            posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
            posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &defaults) == 0;
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, line.data(), nullptr};
    pid_t pid = -1;
    if (ready && posix_spawn(&pid, "/bin/sh", &actions, &attributes, arguments, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    (void)close(ends[0]);
    const int flags = pid > 0 ? fcntl(ends[1], F_GETFL) : -1;
    if (flags < 0 || fcntl(ends[1], F_SETFL, flags | O_NONBLOCK) != 0) {
        (void)close(ends[1]);
        if (pid > 0) {
            Printer.command = pid;
            EndCommand();
        }
        return -1;
    }
    Printer.command = pid;
    return ends[1];
}

bool OpenDestination() {
    if (Printer.fd >= 0) return true;
    if (!Printer.usable || Printer.commandGone) return false;
    Printer.fd = Printer.pipe ? OpenCommand(Printer.destination.data())
                              : OpenPath(Printer.destination.data());
    Printer.commandFresh = Printer.pipe && Printer.fd >= 0;
    return Printer.fd >= 0;
}

// Writes all of `bytes` to the non-blocking `fd`, waiting for room at most
// until the deadline. False on an error, when the deadline passed, or on a
// stop request while it waits.
bool WriteWithDeadline(int fd, std::string_view bytes) {
    const long long deadline = MonotonicMilliseconds() + WriteDeadlineMs;
    return WriteAll(fd, bytes, [fd, deadline](int error) {
               if (error != EAGAIN) return true;  // a part taken, or a signal: on at once
               const long long left = deadline - MonotonicMilliseconds();
               if (left <= 0 || InterruptRequested()) return false;
               WorkTick();
               pollfd room{fd, POLLOUT, 0};
               const int slice = static_cast<int>(left < WaitSliceMs ? left : WaitSliceMs);
               return poll(&room, 1, slice) >= 0 || errno == EINTR;
           }) == 0;
}

// Writes `bytes`; on failure the destination is closed so that the next
// write opens it again. A command is not started again: a new one would
// take the next line into its pipe and die (or stall) as well, hiding every
// failure but the first behind the writes whose failures are dropped.
bool WriteBytes(std::string_view bytes) {
    if (!OpenDestination()) return false;
    bool ok = true;
    {
        const PipeSignalHold hold;
        // A command that has ended takes nothing more, even when its pipe
        // would still hold the text.
        ok = !CommandEnded() && WriteWithDeadline(Printer.fd, bytes);
        if (ok && Printer.commandFresh && !bytes.empty()) {
            Printer.commandFresh = false;
            ok = CommandTookFirstText(Printer.fd);
        }
    }
    if (!ok) {
        CloseDestination();
        Printer.commandGone = Printer.pipe;
    }
    return ok;
}

// Tells on standard error how a command ended that did not end well.
void ReportCommandEnd() {
    if (!Printer.endToReport) return;
    Printer.endToReport = false;
    const int status = Printer.endStatus;
    if (Printer.stopped) {
        std::fprintf(stderr, "vorlix: the printer command did not end and was stopped\n");
    } else if (WIFEXITED(status)) {
        std::fprintf(stderr, "vorlix: the printer command failed with exit status %d\n",
                     WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "vorlix: the printer command was ended by signal %d\n",
                     WTERMSIG(status));
    }
    std::fflush(stderr);
}

}  // namespace

void OpenPrinter() {
    CloseDestination();
    Printer = PrinterChannel{};
    const char* named = std::getenv("VORLIX_PRINTER");
    if (!named || named[0] == '\0') named = DefaultDestination;
    if (named[0] == '|') {
        Printer.pipe = true;
        ++named;
    }
    const std::size_t length = std::strlen(named);
    // A name too long to keep, or a pipe without a command, names nothing.
    bool blank = true;
    for (std::size_t i = 0; i < length; ++i)
        if (named[i] != ' ' && named[i] != '\t') blank = false;
    if (length >= DestinationCapacity || blank) return;
    std::memcpy(Printer.destination.data(), named, length + 1);
    Printer.usable = true;
}

bool PrinterWrite(std::string_view cp437) {
    // An empty text still opens the destination, so that its failure shows.
    return Cp437ToUtf8Pieces(cp437, Cp437Controls::Pictures, WriteBytes);
}

bool PrinterLineEnd() {
    return WriteBytes("\n");
}

void RetryPrinter() {
    Printer.commandGone = false;
}

void ClosePrinter() {
    CloseDestination();
    ReportCommandEnd();
}

}  // namespace vorlix
