// headless_frontend.cpp — standard input and output as keyboard and screen.
#include "frontend/headless/headless_frontend.h"

#include "base/cp437.h"
#include "base/utf8_reader.h"
#include "machine/machine.h"

namespace vorlix {

HeadlessFrontend::HeadlessFrontend(std::FILE* input, std::FILE* output)
    : input_(input), output_(output) {}

void HeadlessFrontend::Transcript(std::string_view cp437) {
    if (!output_) return;
    for (const char c : cp437) {
        if (c == '\n') {
            std::fputc('\n', output_);
            continue;
        }
        char bytes[4];
        const int n = EncodeUtf8(Cp437ToUnicode(Byte(c)), bytes);
        std::fwrite(bytes, 1, static_cast<std::size_t>(n), output_);
    }
}

void HeadlessFrontend::Present() {
    if (output_) std::fflush(output_);
}

void HeadlessFrontend::Shutdown() { Present(); }

int HeadlessFrontend::Peek(int k) {
    while (aheadCount_ <= k) {
        if (endSeen_ || !input_) return -1;
        const int c = std::fgetc(input_);
        if (c == EOF) {
            // Once ended, stay ended, even on a terminal that would read on.
            endSeen_ = true;
            return -1;
        }
        ahead_[static_cast<std::size_t>(aheadCount_++)] = c;
    }
    return ahead_[static_cast<std::size_t>(k)];
}

int HeadlessFrontend::Take() {
    const int c = Peek(0);
    if (c < 0) return -1;
    for (int i = 1; i < aheadCount_; ++i)
        ahead_[static_cast<std::size_t>(i - 1)] = ahead_[static_cast<std::size_t>(i)];
    --aheadCount_;
    return c;
}

int HeadlessFrontend::NextCharacter() {
    const int first = Peek(0);
    if (first < 0) return EndOfInput;
    if (first < 0x80) return Take();
    char32_t point = 0;
    const int n = PeekUtf8([this](int k) { return Peek(k); }, point);
    if (n == 0) return Take();  // an invalid byte counts as the CP437 code it is
    for (int i = 0; i < n; ++i) (void)Take();
    const int code = UnicodeToCp437(point);
    return code < 0 ? Dropped : code;
}

void HeadlessFrontend::SkipLineFeedAfterEnter() {
    if (!afterCarriageReturn_) return;
    afterCarriageReturn_ = false;
    if (Peek(0) == '\n') (void)Take();
}

void HeadlessFrontend::WaitForInput() {
    Present();
    SkipLineFeedAfterEnter();
    for (;;) {
        const int c = NextCharacter();
        if (c == EndOfInput) EndProgram(0);
        if (c == Dropped) continue;
        if (c == 0) {
            const int scan = Take();
            if (scan < 0) EndProgram(0);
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
    SkipLineFeedAfterEnter();
    if (Peek(0) < 0) EndProgram(0);
    for (;;) {
        const int c = NextCharacter();
        if (c == EndOfInput) return;  // a last line without a line end
        if (c == Dropped) continue;
        if (c == '\n') return;
        if (c == '\r' && Peek(0) == '\n') {
            (void)Take();
            return;
        }
        (void)line.Append(static_cast<char>(c));  // beyond 81 characters: skipped
    }
}

}  // namespace vorlix
