// headless_frontend.h — the frontend for pipes, files and CI.
//
// The screen exists in memory only. Standard output carries, as UTF-8,
// exactly the teletype text in order (a line end as "\n"); screen clearing,
// the help window, the plot and the line editor's drawing leave no trace in
// it. The text is gathered in a buffer and written out before every real
// wait for input: when the next read of standard input would block, at a
// wait for a key when no input byte is buffered, and at the end (Shutdown).
// So a pipe with more input ready costs no write per line, and a partner
// that waits for an answer always has it.
//
// Standard input is read in blocks. The ending signals (SIGINT, SIGTERM,
// SIGHUP, SIGXCPU, SIGUSR1, ...: os/ending_signals.h), once
// InstallSignalHandlers has run, request the end of the program with 128 +
// the signal's number (RequestProgramEnd): work in progress stops, and a
// wait, also one blocked in a read, ends the program at once. SIGXFSZ is
// ignored: a write past the file-size limit fails like a full disk.
//
// Whatever ends the program, what the output received is a prefix of the
// transcript the run would have written on, cut at a line end: a full
// buffer is written up to its last line end; into a pipe or a terminal in
// pieces of whole lines that a pipe takes at once or not at all; a write a
// signal cuts short is completed. Once the end is requested, the output
// has EndWriteGraceMs to take the rest; then nothing more is written.
//
// Standard input is keyboard and line source at once, one decoder for both:
// a UTF-8 sequence becomes its CP437 code (an invalid byte is taken as the
// CP437 code it is; a character CP437 lacks is dropped).
//   keys:  LF, CR and CR LF are one Enter (13); 127 is Backspace (8); the
//          byte 0 followed by any byte is an extended key with that scan
//          code. One key is decoded per wait.
//   lines: a line ends at LF or CR LF (a lone CR is a character of the
//          line); its first 81 characters are the line, the rest of it is
//          skipped; a last line without a line end is still a line. An LF
//          right after a CR taken as a key is part of that Enter and skipped.
// End of input, at any wait, ends the program with exit code 0. A read
// error ends the input where it happens: what was read before it is taken
// as usual (a line it cut off is dropped), then the program ends with exit
// code 1 and one line on standard error naming the error.
//
// A write to the output that fails ends the program: a full disk or an I/O
// error with exit code 1 and one line on standard error, a reader that
// closed the pipe (EPIPE) quietly with 141, as SIGPIPE itself would. The
// work in progress stops at its next step, since its output goes nowhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "frontend/headless/progress_line.h"
#include "machine/frontend.h"

namespace vorlix {

class HeadlessFrontend : public Frontend {
public:
    // Reads from `input`, writes the transcript to `output` (neither owned;
    // a null stream reads as empty and swallows output).
    HeadlessFrontend(std::FILE* input, std::FILE* output);
    ~HeadlessFrontend() override;
    HeadlessFrontend(const HeadlessFrontend&) = delete;
    HeadlessFrontend& operator=(const HeadlessFrontend&) = delete;

    void Transcript(std::string_view cp437) override;
    void Present() override;
    void WaitForInput() override;
    void ReadLine(LineText& line) override;
    [[nodiscard]] bool LastLineWasCut() const override { return lineCut_; }
    void Working() override;
    void ProgressEnded() override;
    void Shutdown() override;
    [[nodiscard]] bool EndsWithoutUnwinding() const override { return true; }

    // Writes out the transcript gathered so far.
    void Flush();
    // Writes out the transcript up to its last line end; the rest stays.
    void FlushLines();
    // Shows the progress of long work on the terminal `fd` once it has run
    // `delay` milliseconds (progress_line.h).
    void ShowProgressOn(int fd, long long delay = DefaultProgressDelay);

    // The ending signals request the end with 128 + the signal's number;
    // a system call they interrupt is not restarted. The fatal
    // signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT), on the
    // alternate signal stack where the thread has one, write out the
    // transcript gathered so far by `flushed` (null: none), run `cleanup`
    // (an async-signal-safe function, or null), and go on to whatever
    // handled them before (the default action, or a sanitizer).
    static void InstallSignalHandlers(HeadlessFrontend* flushed = nullptr,
                                      void (*cleanup)() = nullptr);

private:
    static constexpr int EndOfInput = -2;
    static constexpr int Dropped = -1;

    // Peek(k) looks k bytes ahead (k < 4) without taking anything: the byte,
    // or -1 at the end of input. Take() takes the front byte.
    int Peek(int k);
    int Take();
    // Decodes the character at the front: its CP437 code as UnicodeToCp437
    // reads it (UnknownCharacter for one CP437 lacks), Dropped for a byte
    // order mark (taken), EndOfInput at the end.
    int NextCharacter();
    // The input has ended: the program ends, with 0, or with 1 and a line
    // naming the read error that ended it.
    [[noreturn]] void EndInput();
    // Drops an LF that completes a CR already taken as Enter.
    void SkipLineFeedAfterEnter();
    // Reads the next block of standard input behind the bytes not yet
    // taken; the transcript is written out first when the read would block.
    // Sets endSeen_ at the end of input; ends the program on a request.
    void ReadBlock();
    // Blocks until standard input is readable; false on a signal.
    bool WaitReadable(int fd);
    // Writes `size` bytes to the output; gives up on a write error, or
    // when the end is requested and the output takes nothing within the
    // grace (then nothing more is written).
    void WriteOut(const char* bytes, std::size_t size);
    // True when the output `fd` is written in pieces of whole lines (a pipe,
    // a socket, a terminal), false for a file or a device.
    bool WritesInPieces(int fd);
    // Waits until `fd` takes bytes, at most until the grace after the
    // request to end has passed (false then).
    bool AwaitRoomBeforeEnd(int fd);
    // The output failed with `error`: nothing more is written, and the end
    // of the program is requested (RequestProgramEnd), so that the work in
    // progress stops and the program ends at its next step or wait — with
    // 141 for a reader that went away (EPIPE), else with 1 after one line
    // on standard error.
    void LoseOutput(int error);

    // Both buffers together stay below the size the allocator would map
    // pages of their own for (which costs a start two system calls and the
    // faults of a fresh mapping).
    static constexpr std::size_t BlockSize = 1 << 15;

    std::FILE* input_;
    std::FILE* output_;
    std::size_t inBegin_ = 0;
    std::size_t inEnd_ = 0;
    std::size_t outCount_ = 0;
    bool endSeen_ = false;              // the input has ended; it is not read again
    int readError_ = 0;                 // the errno of the read error that ended it, or 0
    bool outputLost_ = false;           // a write failed: the output takes nothing more
    bool afterCarriageReturn_ = false;  // the last key was a CR
    bool lineCut_ = false;              // the last line read held more than 81 characters
    enum class WriteForm : std::uint8_t { Unknown, Whole, Pieces } writeForm_ = WriteForm::Unknown;
    long long endDeadlineMs_ = 0;  // when the output's grace ends; 0 until the end is requested
    ProgressLine progress_;
    // Left uninitialised: only the counted bytes are ever read, and pages of
    // the buffers that a run never fills are never touched (the counts lie
    // before them, on the page the object starts on).
    std::array<unsigned char, BlockSize> in_;  // bytes read; [inBegin_, inEnd_) not yet taken
    std::array<char, BlockSize> out_;          // UTF-8 transcript not yet written
};

}  // namespace vorlix
