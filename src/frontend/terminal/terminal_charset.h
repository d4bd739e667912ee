// terminal_charset.h — the characters a terminal can show, from its locale.
//
// A terminal whose locale is UTF-8 shows every character the program
// draws. Any other locale names the terminal's own encoding (Latin-1, an
// ISO 8859 set, plain ASCII in the C locale): a character goes out in that
// encoding where it has it, and as a plain ASCII substitute where it has
// not — in the 40 × 8 cells one character for one (ä as a, ─ as -, │ as |,
// a corner as +, the scroll markers ► ◄ as > <, anything else as ?), in the program's own texts
// (the status line, the request to enlarge the window) the German spelling without umlauts (ä as
// ae, ß as ss, – as -, · as |). A byte from 80h to 9Fh, which an 8-bit terminal may take as a
// control, is never written.
//
// Input follows the same encoding: UTF-8 in a UTF-8 locale, else the
// locale's own bytes; in the C locale, whose set is ASCII, a byte from A0h
// on is read as the Latin-1 character it is in most 8-bit terminals.
//
// Choose() reads the locale (LC_CTYPE) once, after it is set; the rest is
// lookups. Without a call everything is UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/short_string.h"
#include "base/utf8_reader.h"
#include "frontend/terminal/terminal_keys.h"

namespace vorlix {

namespace TerminalCharset {

// Takes the character type of the environment's locale (LC_CTYPE only:
// numbers keep the C locale's decimal point) and reads its encoding
// (Choose). A UTF-8 locale that is not installed is still a UTF-8
// terminal; any other missing one is taken as ASCII.
void UseEnvironmentLocale();
// Reads the current LC_CTYPE's encoding.
void Choose();
// True when the terminal speaks UTF-8 (the default).
[[nodiscard]] bool Utf8();
// True when `point` goes out in the terminal's encoding as it is.
[[nodiscard]] bool Shows(char32_t point);
// The one ASCII character shown in a cell for `point` when the terminal
// cannot show it (Shows false).
[[nodiscard]] char CellSubstitute(char32_t point);
// The ASCII text a text of the program shows for `point` in its place.
[[nodiscard]] std::string_view TextSubstitute(char32_t point);
// The characters the program's UTF-8 `text` shows, its substitutes
// counted as they are shown.
[[nodiscard]] int TextWidth(std::string_view text);
// The program's UTF-8 `text` as the terminal shows it: calls `put(point)`
// with each character shown — the text's own where the terminal shows it,
// else the characters of its text substitute — and returns their number.
template <typename Put>
int ShowText(std::string_view text, Put&& put) {
    int shown = 0;
    Utf8Reader reader;
    for (const char c : text) {
        char32_t point = 0;
        if (reader.Feed(static_cast<std::uint8_t>(c), point) != Utf8Step::Done) continue;
        if (Shows(point)) {
            put(point);
            ++shown;
            continue;
        }
        for (const char s : TextSubstitute(point)) {
            put(static_cast<char32_t>(s));
            ++shown;
        }
    }
    return shown;
}
// Writes `point` to `out` in the terminal's encoding, or its cell
// substitute.
void Write(std::FILE* out, char32_t point);
// Writes the program's UTF-8 `text` to `out`, with text substitutes.
void WriteText(std::FILE* out, std::string_view text);

// Bytes typed on a terminal that is not UTF-8, as characters: a
// single-byte locale's own bytes; in the C locale UTF-8 where the bytes
// form it (a UTF-8 terminal without a locale), else each byte from A0h on
// as Latin-1. Bytes from 80h to 9Fh outside UTF-8 are dropped.
struct TypedCharacters {
    char32_t points[4] = {};
    int count = 0;
};
class InputReader {
public:
    // Takes the next byte; `out` gets the characters it completes.
    void Feed(std::uint8_t byte, TypedCharacters& out);
    // Nothing followed: a UTF-8 character begun is taken byte by byte.
    void Flush(TypedCharacters& out);
    [[nodiscard]] bool Pending() const { return utf8_.Pending(); }

private:
    Utf8Reader utf8_;  // a UTF-8 character begun (C locale only)
};

// One byte typed on the terminal into `decoder`: UTF-8 as the decoder
// reads it, any other encoding through `reader`.
void DecodeTypedByte(std::uint8_t byte, InputReader& reader, KeyDecoder& decoder, KeyBytes& out);
// Nothing followed within the escape delay: what `reader` and `decoder`
// had begun is taken as typed.
void DecodeTimeout(InputReader& reader, KeyDecoder& decoder, KeyBytes& out);

}  // namespace TerminalCharset

}  // namespace vorlix
