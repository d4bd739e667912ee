// headless_frontend.h — the frontend for pipes, files and CI.
//
// The screen exists in memory only. Standard output carries, as UTF-8,
// exactly the teletype text in order, flushed before every wait for input.
// Standard input is keyboard and line source at once, one decoder for both:
// UTF-8 becomes CP437 (an invalid byte is taken as it is; a character that
// CP437 lacks is dropped); as keys, LF, CR and CR LF are one Enter (13), 127
// is Backspace (8), and 0 followed by a byte is an extended key; as lines, a
// line ends at LF or CR LF and a last line without a line end still counts.
// End of input, at any wait, ends the program with exit code 0.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

#include "console/frontend.h"

namespace vorlix {

class HeadlessFrontend : public Frontend {
public:
    // Reads from `input`, writes the transcript to `output` (not owned).
    HeadlessFrontend(std::FILE* input, std::FILE* output);

    void Transcript(std::string_view cp437) override;
    void Present() override;
    void WaitForInput() override;
    void ReadLine(LineText& line) override;
    void Shutdown() override;

private:
    // The next raw byte of input, -1 at its end; Peek(k) looks k bytes ahead
    // without taking anything.
    int Next();
    int Peek(int k = 0);
    // Decodes the UTF-8 character at the front: its CP437 code, -1 for a
    // character CP437 lacks (taken and dropped), -2 at the end of input.
    int NextCharacter();

    std::FILE* input_;
    std::FILE* output_;
    std::array<int, 4> ahead_{};  // bytes read but not yet taken
    int aheadCount_ = 0;
};

}  // namespace vorlix
