// cp437.h — the character set of the calculator, code page 437.
//
// Inside the program every text is CP437 bytes. The outside world speaks
// Unicode (UTF-8): the tables here convert in both directions. The display
// table shows code 0 as a blank and the codes 1..31 and 127 as their CP437
// pictures (16 is ►, 17 is ◄); decoding maps those pictures back, but for
// the ones in the places of the key codes and the line end (UnicodeToCp437).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "base/utf8_reader.h"

namespace vorlix {

// The Unicode character shown for a CP437 code (code 0 shows U+0020).
[[nodiscard]] constexpr char32_t Cp437ToUnicode(unsigned char code);

// The code a character of the input is kept as when CP437 lacks it: ■, a
// character of the code page that the expression pre-pass refuses ("ungültiges
// Zeichen") like every code from 128 up, that no key, line end, marker or
// placeholder uses, and that every screen, file and echo shows as it is.
inline constexpr unsigned char UnknownCharacter = 0xFE;

// The CP437 code that a character of the input (a key, a line of standard
// input or of a workspace file, a command-line argument) is read as; every
// reader of outside text decides here, so that no path drops a character:
// - ASCII (0..127) as itself, control characters included;
// - typographic look-alikes as the ASCII they stand for: the minus sign
//   U+2212 and the dashes U+2010..U+2015 as "-", the multiplication sign
//   U+00D7 as "*"; Greek beta as ß and Greek mu as µ;
// - any other character CP437 has, by its code, except the pictures that
//   CP437 shows in the places of the key codes and of the line end (♪ for
//   Enter, ← for Esc, ◙ for LF): read as their code they would act as that
//   key or end the line, so they are UnknownCharacter;
// - every character CP437 lacks: UnknownCharacter;
// - the byte order mark U+FEFF, which marks the encoding and is no
//   character of the text: -1, read as nothing.
[[nodiscard]] constexpr int UnicodeToCp437(char32_t point);

// How Cp437ToUtf8 writes the control codes (0..31 and 127).
enum class Cp437Controls : std::uint8_t {
    Pictures,  // as the pictures CP437 shows for them (13 is ♪, 0 a blank)
    LineEnds,  // the same, except that 10 is the line end LF
    Ascii,     // 0..127 as the ASCII bytes they are (file names and contents)
};

// The one conversion of CP437 text to UTF-8, behind every writer of
// outside text (the transcript, the printer, workspace files and their
// names, the page's file names, messages on standard error): writes the
// UTF-8 form of `cp437` to `out`, which has room for 4 bytes a character
// (each takes at most 3; the fourth is scratch), and returns the number
// of bytes written. Codes 32..126 are their own form.
std::size_t Cp437ToUtf8(std::string_view cp437, char* out,
                        Cp437Controls controls = Cp437Controls::Pictures);

// Cp437ToUtf8 in pieces, for a writer without a buffer of its own: calls
// `take(utf8)` with the form of each piece of at most Cp437PieceLength
// characters of `cp437`, in order (once with an empty piece when `cp437`
// is empty). Stops at the first `take` that returns false; returns false
// then, true when every piece was taken.
inline constexpr std::size_t Cp437PieceLength = 64;
template <typename Take>
bool Cp437ToUtf8Pieces(std::string_view cp437, Cp437Controls controls, Take&& take) {
    char utf8[4 * Cp437PieceLength];
    do {
        const std::string_view piece = cp437.substr(0, Cp437PieceLength);
        cp437.remove_prefix(piece.size());
        if (!take(std::string_view(utf8, Cp437ToUtf8(piece, utf8, controls)))) return false;
    } while (!cp437.empty());
    return true;
}

// Writes the UTF-8 form of `point` to `out`; returns the byte count (1..4).
constexpr int EncodeUtf8(char32_t point, char out[4]);

// A UTF-8 text (a literal of the program, a command-line argument) as
// CP437, cut to N characters: each character as UnicodeToCp437 reads it
// (a byte order mark gives nothing); an invalid byte is taken as it is.
template <std::size_t N = 81>
constexpr ShortString<N> Cp437(std::string_view utf8);

// ---------------------------------------------------------------------------
// Implementation (constexpr, so texts convert at compile time).

namespace cp437_detail {
inline constexpr std::array<char32_t, 256> Table = [] {
    std::array<char32_t, 256> t{};
    // Eight codes a row, so that a code is found by its row and column.
    // clang-format off
    constexpr char32_t low[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    // clang-format on
    for (int i = 0; i < 32; ++i) t[i] = low[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
    t[127] = 0x2302;
    for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}();
}  // namespace cp437_detail

constexpr char32_t Cp437ToUnicode(unsigned char code) {
    return cp437_detail::Table[code];
}

namespace cp437_detail {
// The codes below 32 that the input acts on: the key codes (Home, F1,
// PgDn, Right, Up, End, Del, Backspace, Enter, Ctrl-P, PgUp, Left, Ins,
// Down, Ctrl-Y, Esc) and the line end LF.
inline constexpr std::uint32_t ControlCodes = 0x000001FEu | 1u << 10 | 1u << 13 | 1u << 16 |
                                              1u << 18 | 1u << 19 | 1u << 22 | 1u << 24 | 1u << 25 |
                                              1u << 27;
}  // namespace cp437_detail

constexpr int UnicodeToCp437(char32_t point) {
    if (point < 128) return static_cast<int>(point);
    switch (point) {
        case 0x03B2: return 0xE1;  // β typed for ß
        case 0x03BC: return 0xE6;  // μ typed for µ
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2212: return '-';  // the dashes and the minus sign
        case 0x00D7: return '*';  // ×
        case 0xFEFF: return -1;   // the byte order mark
        default: break;
    }
    for (int i = 1; i < 256; ++i) {
        if (i == 32 || cp437_detail::Table[i] != point) continue;
        if (i < 32 && (cp437_detail::ControlCodes >> i & 1u) != 0) return UnknownCharacter;
        return i;
    }
    return UnknownCharacter;
}

constexpr int EncodeUtf8(char32_t point, char out[4]) {
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (point >> 6));
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    if (point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (point >> 12));
        out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (point >> 18));
    out[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (point & 0x3F));
    return 4;
}

template <std::size_t N>
constexpr ShortString<N> Cp437(std::string_view utf8) {
    ShortString<N> out;
    while (!utf8.empty()) {
        char32_t point = 0;
        const int n = PeekUtf8(
            [utf8](int k) {
                const auto at = static_cast<std::size_t>(k);
                return at < utf8.size() ? static_cast<int>(Byte(utf8[at])) : -1;
            },
            point);
        const int code = n > 0 ? UnicodeToCp437(point) : Byte(utf8[0]);
        if (code >= 0) out.Append(static_cast<char>(code));
        utf8.remove_prefix(n > 0 ? static_cast<std::size_t>(n) : 1);
    }
    return out;
}

}  // namespace vorlix
