// utf8_reader.h — the one UTF-8 reader behind every decoder of outside text.
//
// Standard input, workspace files and the terminal's keyboard all deliver
// UTF-8 one byte at a time. Utf8Reader takes the bytes of one character as
// they come and says when it is complete, so that no reader looks further
// ahead than the character goes (a wait for a key never reads into the next
// one). A character is valid when its lead byte announces 2 to 4 bytes
// (C2..F4), every further byte continues it (80..BF), and the whole is
// neither overlong, nor a surrogate, nor beyond U+10FFFF (DecodeUtf8).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// Decodes one UTF-8 sequence at the start of `bytes`. On success returns the
// byte count and sets `point`; returns 0 for an invalid or incomplete
// sequence (the caller then takes the first byte as it is).
constexpr int DecodeUtf8(std::string_view bytes, char32_t& point) {
    if (bytes.empty()) return 0;
    unsigned char b0 = Byte(bytes[0]);
    if (b0 < 0x80) {
        point = b0;
        return 1;
    }
    int count = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        count = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        count = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        count = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < static_cast<std::size_t>(count)) return 0;
    for (int i = 1; i < count; ++i) {
        unsigned char b = Byte(bytes[i]);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    point = value;
    return count;
}

enum class Utf8Step : std::uint8_t {
    More,     // the character needs further bytes
    Done,     // the character is complete: `point` holds it
    Invalid,  // the bytes so far, this one included, are no character
    Broken,   // this byte does not continue the character begun: the bytes
              // before it are no character, and this one was not taken
};

class Utf8Reader {
public:
    // Takes the next byte of the stream. After Done, Invalid and Broken the
    // reader is empty again.
    constexpr Utf8Step Feed(std::uint8_t byte, char32_t& point) {
        if (bytes_.Empty()) {
            if (byte < 0x80) {
                point = byte;
                return Utf8Step::Done;
            }
            length_ = byte >= 0xC2 && byte <= 0xDF   ? 2
                      : byte >= 0xE0 && byte <= 0xEF ? 3
                      : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                     : 0;
            if (length_ == 0) return Utf8Step::Invalid;
            bytes_.Append(static_cast<char>(byte));
            return Utf8Step::More;
        }
        if ((byte & 0xC0) != 0x80) {
            bytes_.Clear();
            return Utf8Step::Broken;
        }
        bytes_.Append(static_cast<char>(byte));
        if (bytes_.Length() < length_) return Utf8Step::More;
        const bool valid = DecodeUtf8(bytes_.View(), point) > 0;
        bytes_.Clear();
        return valid ? Utf8Step::Done : Utf8Step::Invalid;
    }
    // True while a character is begun but not complete.
    [[nodiscard]] constexpr bool Pending() const { return !bytes_.Empty(); }
    // The bytes of the character begun (none when Pending is false), for a
    // reader that takes bytes that are no character in some other way.
    [[nodiscard]] constexpr std::string_view Begun() const { return bytes_.View(); }
    // Forgets a character begun (its bytes are no character).
    constexpr void Clear() { bytes_.Clear(); }

private:
    ShortString<4> bytes_;
    std::size_t length_ = 0;  // the bytes the lead byte announced
};

// The character at the front of a byte stream that `peek(k)` shows (the
// byte k ahead, or a negative value at the end), looked at no further than
// it goes. Returns its byte count and sets `point`; 0 when the front is no
// character (also when the stream ends inside it) or the stream has ended.
template <typename Peek>
constexpr int PeekUtf8(Peek&& peek, char32_t& point) {
    Utf8Reader reader;
    for (int k = 0;; ++k) {
        const int byte = peek(k);
        if (byte < 0) return 0;
        switch (reader.Feed(static_cast<std::uint8_t>(byte), point)) {
            case Utf8Step::More: continue;
            case Utf8Step::Done: return k + 1;
            default: return 0;
        }
    }
}

}  // namespace vorlix
