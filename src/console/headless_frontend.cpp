// headless_frontend.cpp — standard input and output as keyboard and screen.
#include "console/headless_frontend.h"

#include "base/cp437.h"
#include "console/machine.h"

namespace vorlix {

// Plays keyboard and screen over two C streams. Output goes from CP437 to UTF-8; input bytes pass
// through the look-ahead queue of Peek and Next, become CP437 codes in NextCharacter, and reach
// WaitForInput as single keys or ReadLine as whole lines. Both flush pending output before they
// read.
HeadlessFrontend::HeadlessFrontend(std::FILE* input, std::FILE* output)
    : input_(input), output_(output) {}

void HeadlessFrontend::Transcript(std::string_view cp437) {
    if (!output_) return;
    for (char c : cp437) {
        if (c == '\n') {
            std::fputc('\n', output_);
            continue;
        }
        char bytes[4];
        // Byte keeps codes from 128 up from turning negative where `char` is signed.
        const int n = EncodeUtf8(Cp437ToUnicode(Byte(c)), bytes);
        std::fwrite(bytes, 1, static_cast<std::size_t>(n), output_);
    }
}

void HeadlessFrontend::Present() {
    if (output_) std::fflush(output_);
}

void HeadlessFrontend::Shutdown() { Present(); }

// Reads only until byte `k` is queued; bytes queued before the stream ends stay available to Next.
int HeadlessFrontend::Peek(int k) {
    while (aheadCount_ <= k) {
        const int c = input_ ? std::fgetc(input_) : EOF;
        if (c == EOF) return -1;
        ahead_[static_cast<std::size_t>(aheadCount_++)] = c;
    }
    return ahead_[static_cast<std::size_t>(k)];
}

int HeadlessFrontend::Next() {
    const int c = Peek(0);
    if (c < 0) return -1;
    for (int i = 1; i < aheadCount_; ++i) ahead_[static_cast<std::size_t>(i - 1)] = ahead_[static_cast<std::size_t>(i)];
    --aheadCount_;
    return c;
}

// Returns a CP437 code, -2 at the end of input, or a negative result of UnicodeToCp437, which
// callers skip when it is -1.
int HeadlessFrontend::NextCharacter() {
    const int first = Peek(0);
    if (first < 0) return -2;
    if (first < 0x80) return Next();
    char bytes[4];
    int available = 0;
    for (; available < 4; ++available) {
        const int b = Peek(available);
        if (b < 0) break;
        bytes[available] = static_cast<char>(b);
    }
    char32_t point = 0;
    const int n = DecodeUtf8(std::string_view(bytes, static_cast<std::size_t>(available)), point);
    if (n == 0) return Next();  // an invalid byte counts as the CP437 code it is
    // Only the decoded bytes leave the queue: after C3 A9 78, two go and 78 waits for the next
    // call.
    for (int i = 0; i < n; ++i) (void)Next();
    return UnicodeToCp437(point);
}

void HeadlessFrontend::WaitForInput() {
    Present();
    for (;;) {
        const int c = NextCharacter();
        if (c == -2) EndProgram(0);
        if (c == -1) continue;
        if (c == 0) {
            // The second byte of a pair is taken raw, without UTF-8 decoding.
            const int scan = Next();
            if (scan < 0) EndProgram(0);
            const char pair[2] = {0, static_cast<char>(scan)};
            (void)PushKeyBytes(std::string_view(pair, 2));
            return;
        }
        char key = static_cast<char>(c);
        if (c == '\r') {
            // CR LF counts as one Enter; otherwise the LF would arrive as a second one.
            if (Peek(0) == '\n') (void)Next();
            key = 13;
        } else if (c == '\n') {
            key = 13;
        } else if (c == 127) {
            key = 8;
        }
        (void)PushKeyBytes(std::string_view(&key, 1));
        return;
    }
}

void HeadlessFrontend::ReadLine(LineText& line) {
    Present();
    line.Clear();
    // Input that ends before a line begins ends the program, while an empty line returns an empty
    // text.
    if (Peek(0) < 0) EndProgram(0);
    for (;;) {
        const int c = NextCharacter();
        if (c == -2) return;  // a last line without a line end
        if (c == -1) continue;
        if (c == '\n') return;
        if (c == '\r' && Peek(0) == '\n') {
            (void)Next();
            return;
        }
        line.Append(static_cast<char>(c));  // beyond 81 characters: skipped
    }
}

}  // namespace vorlix
