// cp437.cpp — CP437 text as UTF-8, by table.
#include "base/cp437.h"

#include <cstring>

namespace vorlix {

namespace {

// The UTF-8 form of each code, padded to 4 bytes, so that a character is
// one copy of 4 bytes and one addition.
struct Utf8Form {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
};
using Utf8Forms = std::array<Utf8Form, 256>;

constexpr Utf8Forms MakeForms(Cp437Controls controls) {
    Utf8Forms forms{};
    for (int code = 0; code < 256; ++code) {
        Utf8Form& form = forms[static_cast<std::size_t>(code)];
        const bool control = code < 32 || code == 127;
        const bool asIs = control && (controls == Cp437Controls::Ascii ||
                                      (controls == Cp437Controls::LineEnds && code == '\n'));
        char bytes[4] = {};
        const char32_t point =
            asIs ? static_cast<char32_t>(code) : Cp437ToUnicode(static_cast<unsigned char>(code));
        form.length = static_cast<std::uint8_t>(EncodeUtf8(point, bytes));
        for (int i = 0; i < 4; ++i) form.bytes[static_cast<std::size_t>(i)] = bytes[i];
    }
    return forms;
}
constexpr Utf8Forms Forms[] = {MakeForms(Cp437Controls::Pictures),
                               MakeForms(Cp437Controls::LineEnds), MakeForms(Cp437Controls::Ascii)};

// True when the codes 32..126 are their own UTF-8 form in every table.
constexpr bool PrintableAsciiIsItself() {
    for (const Utf8Forms& forms : Forms)
        for (int code = 32; code < 127; ++code) {
            const Utf8Form& form = forms[static_cast<std::size_t>(code)];
            if (form.length != 1 || form.bytes[0] != static_cast<char>(code)) return false;
        }
    return true;
}
static_assert(PrintableAsciiIsItself(), "runs of codes 32..126 are copied as they are");

// True when one of the eight bytes of `word` is below 32 or from 127 up.
constexpr bool HasNonPrintable(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    return ((((word - Ones * 32) & ~word) | (word + Ones) | word) & Highs) != 0;
}

}  // namespace

std::size_t Cp437ToUtf8(std::string_view cp437, char* out, Cp437Controls controls) {
    char* const start = out;
    // Eight printable ASCII codes at a time as they are: most text is.
    while (cp437.size() >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, cp437.data(), 8);
        if (HasNonPrintable(word)) break;
        std::memcpy(out, &word, 8);
        out += 8;
        cp437.remove_prefix(8);
    }
    const Utf8Forms& forms = Forms[static_cast<std::size_t>(controls)];
    for (const char c : cp437) {
        const Utf8Form& form = forms[Byte(c)];
        std::memcpy(out, form.bytes.data(), 4);
        out += form.length;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace vorlix
