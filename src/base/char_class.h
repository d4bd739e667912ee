// char_class.h — the character classes the engine tests by table.
//
// One 256-entry table, indexed by the CP437 byte, holds a bit for each
// class: a test is one load and one mask, whatever the character. Bytes
// from 128 up belong to no class but Refused: they are characters of the
// code page (and, inside the engine, markers and placeholders), never
// digits, letters or operators.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace vorlix {

enum CharClassBit : std::uint8_t {
    DigitClass = 1 << 0,     // 0..9
    HexDigitClass = 1 << 1,  // 0..9, A..F, a..f
    RefusedClass = 1 << 2,   // what an expression may not hold (the blank is removed before)
};

namespace detail {
constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        if (c >= '0' && c <= '9') bits |= DigitClass | HexDigitClass;
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) bits |= HexDigitClass;
        // Control characters, 127 and up, and the punctuation that no
        // expression uses.
        if (c < 32 || c >= 127 ||
            std::string_view("!#&:;?@[]{}\\|").find(static_cast<char>(c)) != std::string_view::npos)
            bits |= RefusedClass;
        table[static_cast<std::size_t>(c)] = bits;
    }
    return table;
}
}  // namespace detail

inline constexpr std::array<std::uint8_t, 256> CharClasses = detail::MakeCharClasses();

constexpr bool HasClass(char c, CharClassBit bit) {
    return (CharClasses[Byte(c)] & bit) != 0;
}
constexpr bool IsDigit(char c) {
    return HasClass(c, DigitClass);
}
constexpr bool IsHexDigit(char c) {
    return HasClass(c, HexDigitClass);
}
// True for a character the expression pre-pass refuses with code 16.
constexpr bool IsRefused(char c) {
    return HasClass(c, RefusedClass);
}

}  // namespace vorlix
