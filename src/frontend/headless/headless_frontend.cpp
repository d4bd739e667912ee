// headless_frontend.cpp — standard input and output as keyboard and screen.
#include "frontend/headless/headless_frontend.h"

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/cp437.h"
#include "base/interrupt.h"
#include "base/utf8_reader.h"
#include "machine/machine.h"
#include "os/clock.h"
#include "os/ending_signals.h"
#include "os/fatal_signals.h"
#include "os/write_all.h"

namespace vorlix {

namespace {

// The first byte from `at` on that is an LF, a CR or from 128 up (`end`
// when none is): eight bytes at a time while none of them can be one.
const unsigned char* PlainRunEnd(const unsigned char* at, const unsigned char* end) {
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    while (end - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        const std::uint64_t lf = word ^ (Ones * '\n');
        const std::uint64_t cr = word ^ (Ones * '\r');
        // A high bit of a byte: the byte is from 128 up, or is an LF or a CR.
        if (((word | ((lf - Ones) & ~lf) | ((cr - Ones) & ~cr)) & Highs) != 0) break;
        at += 8;
    }
    while (at != end && *at < 0x80 && *at != '\n' && *at != '\r') ++at;
    return at;
}

// How long the output may take, once the program is to end, to take the
// rest of the transcript: a reader that takes nothing for so long gets
// none of it.
constexpr int EndWriteGraceMs = 2000;

// The length of the piece of `bytes` (`size` of them, more than PIPE_BUF)
// that one write puts out whole: the lines that fit into PIPE_BUF bytes,
// or PIPE_BUF bytes when not even one line fits.
std::size_t WholeLinesPiece(const char* bytes) {
    for (std::size_t n = PIPE_BUF; n > 0; --n)
        if (bytes[n - 1] == '\n') return n;
    return PIPE_BUF;
}

void RequestEndOnSignal(int signal) {
    RequestProgramEnd(128 + signal);
}

void EndProgramWhenRequested() {
    if (const int exitCode = RequestedExitCode(); exitCode != 0) EndProgram(exitCode);
}

void (*LastResortCleanup)() = nullptr;
// What the fatal-signal handler writes out: the transcript buffer of the
// running frontend and the count of its bytes, read as they are at the
// moment of the crash.
int CrashOutput = -1;
const char* CrashBytes = nullptr;
const std::size_t* CrashCount = nullptr;

void OnCrash() {
    if (CrashOutput >= 0 && CrashBytes != nullptr && CrashCount != nullptr) {
        const std::size_t count = *CrashCount;
        // Once: the signal that follows this one (a sanitizer's abort)
        // writes nothing again.
        CrashCount = nullptr;
        (void)WriteAllNow(CrashOutput, std::string_view(CrashBytes, count));
    }
    if (LastResortCleanup != nullptr) LastResortCleanup();
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(std::FILE* input, std::FILE* output)
    : input_(input), output_(output) {}

HeadlessFrontend::~HeadlessFrontend() {
    // A crash after the end writes nothing of a frontend that is gone.
    if (CrashCount == &outCount_) {
        CrashOutput = -1;
        CrashCount = nullptr;
        CrashBytes = nullptr;
    }
}

void HeadlessFrontend::InstallSignalHandlers(HeadlessFrontend* flushed, void (*cleanup)()) {
    if (flushed != nullptr && flushed->output_ != nullptr) {
        CrashBytes = flushed->out_.data();
        CrashCount = &flushed->outCount_;
        CrashOutput = fileno(flushed->output_);
    }
    LastResortCleanup = cleanup;
    InstallFatalHandlers(OnCrash);
    // No SA_RESTART: a blocked read returns at once. A signal ignored from
    // the start (nohup, a background job) stays ignored, as the terminal
    // frontends keep it.
    InstallEndingSignals(RequestEndOnSignal, 0);
}

void HeadlessFrontend::Transcript(std::string_view cp437) {
    if (!output_) return;
    // Each character takes at most 4 bytes: a full buffer is written out
    // first, up to its last line end.
    if (outCount_ + 4 * cp437.size() > out_.size()) FlushLines();
    if (outCount_ + 4 * cp437.size() > out_.size()) Flush();
    if (outCount_ + 4 * cp437.size() > out_.size()) {  // longer than the buffer
        for (const char c : cp437) Transcript(std::string_view(&c, 1));
        return;
    }
    outCount_ += Cp437ToUtf8(cp437, out_.data() + outCount_, Cp437Controls::LineEnds);
}

void HeadlessFrontend::Present() {}

void HeadlessFrontend::Flush() {
    if (!output_ || outCount_ == 0) return;
    WriteOut(out_.data(), outCount_);
    outCount_ = 0;
}

void HeadlessFrontend::FlushLines() {
    if (!output_ || outCount_ == 0) return;
    std::size_t lines = outCount_;
    while (lines > 0 && out_[lines - 1] != '\n') --lines;
    if (lines == 0) return;
    WriteOut(out_.data(), lines);
    std::memmove(out_.data(), out_.data() + lines, outCount_ - lines);
    outCount_ -= lines;
}

bool HeadlessFrontend::WritesInPieces(int fd) {
    if (writeForm_ == WriteForm::Unknown) {
        struct stat info {};
        const bool piped =
            fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
        writeForm_ = piped || isatty(fd) ? WriteForm::Pieces : WriteForm::Whole;
    }
    return writeForm_ == WriteForm::Pieces;
}

bool HeadlessFrontend::AwaitRoomBeforeEnd(int fd) {
    if (endDeadlineMs_ == 0) endDeadlineMs_ = MonotonicMilliseconds() + EndWriteGraceMs;
    for (;;) {
        const long long left = endDeadlineMs_ - MonotonicMilliseconds();
        if (left <= 0) return false;
        pollfd room{fd, POLLOUT, 0};
        const int ready = poll(&room, 1, static_cast<int>(left));
        // An error or a hang-up: the write says which.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;
    }
}

void HeadlessFrontend::WriteOut(const char* bytes, std::size_t size) {
    if (outputLost_) return;
    progress_.BeforeOutput();
    const int fd = fileno(output_);
    if (fd < 0) {  // a stream without a descriptor
        if (std::fwrite(bytes, 1, size, output_) != size || std::fflush(output_) != 0)
            LoseOutput(EIO);
        return;
    }
    std::fflush(output_);  // whatever the stream itself still holds goes first
    // Into a pipe or a terminal, whose writes a signal can cut short, the
    // text goes in whole lines of at most PIPE_BUF bytes, each of which a
    // pipe takes whole or not at all: where the program gives up on a
    // reader, the transcript ends at a line end.
    const bool pieces = WritesInPieces(fd);
    while (size > 0) {
        // The program is to end: a write that a signal cut short is
        // completed, but the end waits for the reader a bounded time only,
        // and nothing more is written after that (no row made of two).
        if (RequestedExitCode() != 0 && !AwaitRoomBeforeEnd(fd)) {
            outputLost_ = true;
            return;
        }
        const std::size_t piece = pieces && size > PIPE_BUF ? WholeLinesPiece(bytes) : size;
        const int error = WriteAll(fd, std::string_view(bytes, piece), [this, fd](int why) {
            if (RequestedExitCode() != 0) return AwaitRoomBeforeEnd(fd);
            if (why == EAGAIN) {  // an output opened non-blocking
                pollfd room{fd, POLLOUT, 0};
                (void)poll(&room, 1, -1);
            }
            return true;
        });
        if (error == WriteStopped) {
            outputLost_ = true;
            return;
        }
        if (error != 0) {
            LoseOutput(error);
            return;
        }
        bytes += piece;
        size -= piece;
    }
}

void HeadlessFrontend::LoseOutput(int error) {
    outputLost_ = true;
    // A reader that closed the pipe early (SIGPIPE caught or ignored) ends
    // it quietly, as the signal would have; any other failure is named.
    if (error == EPIPE) {
        RequestProgramEnd(128 + SIGPIPE);
        return;
    }
    const char* why = strerrordesc_np(error);
    std::fprintf(stderr, "vorlix: cannot write standard output: %s\n",
                 why != nullptr ? why : "write error");
    std::fflush(stderr);
    RequestProgramEnd(1);
}

void HeadlessFrontend::Shutdown() {
    progress_.End();
    Flush();
}

void HeadlessFrontend::ShowProgressOn(int fd, long long delay) {
    const int out = output_ != nullptr ? fileno(output_) : -1;
    progress_.ShowOn(fd, out >= 0 && isatty(out), delay);
}

void HeadlessFrontend::Working() {
    progress_.Working();
}

void HeadlessFrontend::ProgressEnded() {
    progress_.End();
}

bool HeadlessFrontend::WaitReadable(int fd) {
    // The ending signals are held from the last look at the request until
    // ppoll, which lets them in while it waits: one that comes in between
    // makes ppoll return at once instead of being missed.
    const EndingSignalHold hold;
    if (RequestedExitCode() != 0) return false;
    pollfd wanted{fd, POLLIN, 0};
    return ppoll(&wanted, 1, nullptr, &hold.Before()) > 0 || errno != EINTR;
}

void HeadlessFrontend::ReadBlock() {
    // Keep the bytes not yet taken (at most a few) at the front.
    const std::size_t kept = inEnd_ - inBegin_;
    std::memmove(in_.data(), in_.data() + inBegin_, kept);
    inBegin_ = 0;
    inEnd_ = kept;
    const int fd = fileno(input_);
    if (fd < 0) {  // a stream without a descriptor
        Flush();
        const std::size_t n = std::fread(in_.data() + kept, 1, in_.size() - kept, input_);
        if (n == 0) {
            endSeen_ = true;
            if (std::ferror(input_)) readError_ = errno != 0 ? errno : EIO;
        }
        inEnd_ += n;
        return;
    }
    for (;;) {
        EndProgramWhenRequested();
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 0) == 0) {  // the read would block: the partner waits for us
            Flush();
            if (!WaitReadable(fd)) continue;
        }
        const ssize_t n = read(fd, in_.data() + kept, in_.size() - kept);
        if (n < 0 && errno == EINTR) continue;
        // Once ended, stay ended, even on a terminal that would read on; a
        // read error ends the input as well, and the program with it once
        // what was read before it has been taken.
        if (n <= 0) {
            endSeen_ = true;
            if (n < 0) readError_ = errno;
            return;
        }
        inEnd_ += static_cast<std::size_t>(n);
        return;
    }
}

int HeadlessFrontend::Peek(int k) {
    const std::size_t at = static_cast<std::size_t>(k);
    while (inEnd_ - inBegin_ <= at) {
        if (endSeen_ || !input_) return -1;
        ReadBlock();
    }
    return in_[inBegin_ + at];
}

int HeadlessFrontend::Take() {
    const int c = Peek(0);
    if (c < 0) return -1;
    ++inBegin_;
    return c;
}

int HeadlessFrontend::NextCharacter() {
    const int first = Peek(0);
    if (first < 0) return EndOfInput;
    if (first < 0x80) return Take();
    char32_t point = 0;
    const int n = PeekUtf8([this](int k) { return Peek(k); }, point);
    if (n == 0) return Take();  // an invalid byte counts as the CP437 code it is
    inBegin_ += static_cast<std::size_t>(n);
    const int code = UnicodeToCp437(point);
    return code < 0 ? Dropped : code;
}

void HeadlessFrontend::EndInput() {
    if (readError_ != 0) EndOnInputError(readError_);
    EndProgram(0);
}

void HeadlessFrontend::SkipLineFeedAfterEnter() {
    if (!afterCarriageReturn_) return;
    afterCarriageReturn_ = false;
    if (Peek(0) == '\n') (void)Take();
}

void HeadlessFrontend::WaitForInput() {
    EndProgramWhenRequested();
    if (inBegin_ == inEnd_) Flush();
    SkipLineFeedAfterEnter();
    for (;;) {
        const int raw = Peek(0);  // a control byte, or the start of a character
        const int c = NextCharacter();
        if (c == EndOfInput) EndInput();
        if (c == Dropped) continue;
        if (c == 0) {
            const int scan = Take();
            if (scan < 0) EndInput();
            const char pair[2] = {0, static_cast<char>(scan)};
            (void)PushKeyBytes(std::string_view(pair, 2));
            return;
        }
        char key = static_cast<char>(c);
        if (c == '\r' || c == '\n') {
            // A CR's LF may not have arrived yet: it is dropped at the next
            // read instead of waiting for it here.
            afterCarriageReturn_ = c == '\r';
            key = 13;
        } else if (raw == 127) {  // the byte, not ⌂, which is its picture
            key = 8;
        }
        (void)PushKeyBytes(std::string_view(&key, 1));
        return;
    }
}

void HeadlessFrontend::ReadLine(LineText& line) {
    EndProgramWhenRequested();
    line.Clear();
    lineCut_ = false;
    SkipLineFeedAfterEnter();
    if (Peek(0) < 0) EndInput();
    for (;;) {
        // The common case at once: plain characters up to the line end.
        const unsigned char* from = in_.data() + inBegin_;
        const unsigned char* end = in_.data() + inEnd_;
        const unsigned char* at = PlainRunEnd(from, end);
        if (at != from) {
            if (!line.Append(std::string_view(reinterpret_cast<const char*>(from),
                                              static_cast<std::size_t>(at - from))))
                lineCut_ = true;
            inBegin_ += static_cast<std::size_t>(at - from);
        }
        const int c = NextCharacter();
        if (c == EndOfInput) {
            // A last line without a line end is still a line; one cut off
            // by a read error is not run.
            if (readError_ != 0) EndInput();
            return;
        }
        if (c == Dropped) continue;
        if (c == '\n') return;
        if (c == '\r' && Peek(0) == '\n') {
            (void)Take();
            return;
        }
        if (!line.Append(static_cast<char>(c))) lineCut_ = true;  // beyond 81: skipped
    }
}

}  // namespace vorlix
