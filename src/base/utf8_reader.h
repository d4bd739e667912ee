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

#include "base/cp437.h"
#include "base/short_string.h"

namespace vorlix {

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
