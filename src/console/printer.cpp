// printer.cpp — the printer channel: a file, a device or a command.
#include "console/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"

namespace vorlix {

namespace {

constexpr std::size_t DestinationCapacity = 4096;
constexpr char DefaultDestination[] = "LPT1.txt";

struct PrinterChannel {
    std::array<char, DestinationCapacity> destination{};  // path or command, NUL-terminated
    bool usable = false;         // a destination was named that can be tried
    bool pipe = false;           // destination is a command, not a path
    bool commandGone = false;    // the command went away: not started again until RetryPrinter
    std::FILE* file = nullptr;   // open destination, null until the first write
};
constinit PrinterChannel Printer = {};

// Holds SIGPIPE back while a destination is written or closed, and takes a
// SIGPIPE raised meanwhile off the pending set: a reader that went away
// makes the write fail (EPIPE) instead of ending the program. Not used
// around popen, so that the command starts with the usual signal mask.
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

void CloseDestination() {
    if (!Printer.file) return;
    const PipeSignalHold hold;
    if (Printer.pipe) {
        (void)pclose(Printer.file);
    } else {
        (void)std::fclose(Printer.file);
    }
    Printer.file = nullptr;
}

// A path is opened without blocking, so that a FIFO nobody reads or a
// device that is not ready is a failure instead of a hang; writes then
// block as usual. Nothing is handed on to commands the program starts.
std::FILE* OpenPath(const char* path) {
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "a");
    if (!file) close(fd);
    return file;
}

// The command runs with its standard output on our standard error: what it
// says (a print job's number, say) is no text of the calculator's screen.
std::FILE* OpenCommand(const char* command) {
    constexpr char Redirect[] = "exec 1>&2\n";
    std::array<char, sizeof Redirect + DestinationCapacity> line{};
    std::memcpy(line.data(), Redirect, sizeof Redirect - 1);
    std::memcpy(line.data() + sizeof Redirect - 1, command, std::strlen(command) + 1);
    return popen(line.data(), "we");
}

bool OpenDestination() {
    if (Printer.file) return true;
    if (!Printer.usable || Printer.commandGone) return false;
    Printer.file = Printer.pipe ? OpenCommand(Printer.destination.data()) : OpenPath(Printer.destination.data());
    return Printer.file != nullptr;
}

// Writes `bytes` and flushes; on failure the destination is closed so that
// the next write opens it again. A command is not started again: a new one
// would take the next line into its pipe and die as well, hiding every
// failure but the first behind the writes whose failures are dropped.
bool WriteBytes(std::string_view bytes) {
    if (!OpenDestination()) return false;
    bool ok = true;
    {
        const PipeSignalHold hold;
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), Printer.file) != bytes.size())
            ok = false;
        if (std::fflush(Printer.file) != 0 || std::ferror(Printer.file)) ok = false;
    }
    if (!ok) {
        CloseDestination();
        Printer.commandGone = Printer.pipe;
    }
    return ok;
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
    // UTF-8 in pieces: at most 3 bytes per CP437 character.
    std::array<char, 256> buffer;
    std::size_t used = 0;
    for (const char c : cp437) {
        if (used + 4 > buffer.size()) {
            if (!WriteBytes(std::string_view(buffer.data(), used))) return false;
            used = 0;
        }
        used += static_cast<std::size_t>(EncodeUtf8(Cp437ToUnicode(Byte(c)), buffer.data() + used));
    }
    // An empty text still opens the destination, so that its failure shows.
    return WriteBytes(std::string_view(buffer.data(), used));
}

bool PrinterLineEnd() { return WriteBytes("\n"); }

void RetryPrinter() { Printer.commandGone = false; }

void ClosePrinter() { CloseDestination(); }

}  // namespace vorlix
