// headless_frontend.h — the frontend for pipes, files and CI.
//
// The screen exists in memory only. Standard output carries, as UTF-8,
// exactly the teletype text in order (a line end as "\n"), flushed before
// every wait for input; screen clearing, the help window, the plot and the
// line editor's drawing leave no trace in it.
//
// Standard input is keyboard and line source at once, one decoder for both:
// a UTF-8 sequence becomes its CP437 code (an invalid byte is taken as the
// CP437 code it is; a character CP437 lacks is dropped).
//   keys:  LF, CR and CR LF are one Enter (13); 127 is Backspace (8); the
//          byte 0 followed by any byte is an extended key with that scan
//          code. One key is decoded per wait, so nothing is read ahead.
//   lines: a line ends at LF or CR LF (a lone CR is a character of the
//          line); its first 81 characters are the line, the rest of it is
//          skipped; a last line without a line end is still a line. An LF
//          right after a CR taken as a key is part of that Enter and skipped.
// End of input, at any wait, ends the program with exit code 0.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

#include "machine/frontend.h"

namespace vorlix {

class HeadlessFrontend : public Frontend {
public:
    // Reads from `input`, writes the transcript to `output` (neither owned;
    // a null stream reads as empty and swallows output).
    HeadlessFrontend(std::FILE* input, std::FILE* output);

    void Transcript(std::string_view cp437) override;
    void Present() override;
    void WaitForInput() override;
    void ReadLine(LineText& line) override;
    void Shutdown() override;

private:
    static constexpr int EndOfInput = -2;
    static constexpr int Dropped = -1;

    // Peek(k) looks k bytes ahead (k < 4) without taking anything: the byte,
    // or -1 at the end of input. Take() takes the front byte.
    int Peek(int k);
    int Take();
    // Decodes the character at the front: its CP437 code, Dropped for a
    // character CP437 lacks (taken), EndOfInput at the end.
    int NextCharacter();
    // Drops an LF that completes a CR already taken as Enter.
    void SkipLineFeedAfterEnter();

    std::FILE* input_;
    std::FILE* output_;
    std::array<int, 4> ahead_{};  // bytes read but not yet taken
    int aheadCount_ = 0;
    bool endSeen_ = false;        // the input has ended; it is not read again
    bool afterCarriageReturn_ = false;  // the last key was a CR
};

}  // namespace vorlix
