// short_string.h — length-counted texts of a fixed capacity.
//
// Every text of the calculator lives in one of these: no heap, no
// terminator. Positions in the interface are 0-based indices (the
// algorithms of the program count from 1; callers convert at the call).
// A text longer than the capacity is cut silently: that is behaviour, not
// an error, and the `explicit` constructor makes every cut visible.
// Characters are CP437 bytes held as `char`; compare them as
// `unsigned char` (see `Byte`).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vorlix {

// The byte at `c` as 0..255, whatever the signedness of `char`.
constexpr unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// a..z become A..Z; nothing else changes (never <cctype>: it is locale bound).
constexpr char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

template <std::size_t N>
class ShortString {
public:
    static constexpr std::size_t Capacity = N;

    constexpr ShortString() = default;
    // Takes at most N characters of `text`.
    constexpr explicit ShortString(std::string_view text) { Assign(text); }
    // From a shorter or longer capacity: cut to N.
    template <std::size_t M>
    constexpr explicit ShortString(const ShortString<M>& other) {
        Assign(other.View());
    }

    constexpr void Assign(std::string_view text) {
        length_ = text.size() < N ? text.size() : N;
        Copy(data_, text.data(), length_);
    }

    [[nodiscard]] constexpr std::string_view View() const {
        return std::string_view(data_, length_);
    }
    [[nodiscard]] constexpr std::size_t Length() const { return length_; }
    [[nodiscard]] constexpr bool Empty() const { return length_ == 0; }
    [[nodiscard]] constexpr bool Full() const { return length_ == N; }
    [[nodiscard]] constexpr const char* Data() const { return data_; }

    // Unchecked access inside 0..Length()-1.
    constexpr char operator[](std::size_t i) const { return data_[i]; }
    constexpr char& operator[](std::size_t i) { return data_[i]; }
    // The character at `i`, or '\0' beyond the end: for tests that look ahead.
    [[nodiscard]] constexpr char At(std::size_t i) const { return i < length_ ? data_[i] : '\0'; }
    [[nodiscard]] constexpr char Last() const { return length_ ? data_[length_ - 1] : '\0'; }

    constexpr void Clear() { length_ = 0; }
    // Appends what fits; returns false when something was cut.
    constexpr bool Append(std::string_view text) {
        std::size_t room = N - length_;
        std::size_t n = text.size() < room ? text.size() : room;
        Copy(data_ + length_, text.data(), n);
        length_ += n;
        return n == text.size();
    }
    constexpr bool Append(char c) {
        if (length_ == N) return false;
        data_[length_++] = c;
        return true;
    }
    // Inserts `c` before index `at` (0..Length()); the last character falls
    // off when the text is full.
    constexpr void Insert(std::size_t at, char c) {
        if (at > length_) at = length_;
        if (at >= N) return;
        std::size_t end = length_ < N ? length_ : N - 1;
        for (std::size_t i = end; i > at; --i) data_[i] = data_[i - 1];
        data_[at] = c;
        if (length_ < N) ++length_;
    }
    // Removes `count` characters from index `at` on (clamped to the text).
    constexpr void Erase(std::size_t at, std::size_t count = 1) {
        if (at >= length_) return;
        if (count > length_ - at) count = length_ - at;
        for (std::size_t i = at; i + count < length_; ++i) data_[i] = data_[i + count];
        length_ -= count;
    }
    constexpr void Truncate(std::size_t length) {
        if (length < length_) length_ = length;
    }
    // Characters `from`..end (empty when `from` is beyond the end).
    [[nodiscard]] constexpr std::string_view Tail(std::size_t from) const {
        return from < length_ ? View().substr(from) : std::string_view();
    }

    // Index of the first `c`, or npos.
    [[nodiscard]] constexpr std::size_t Find(char c) const { return View().find(c); }
    [[nodiscard]] constexpr std::size_t Find(std::string_view s) const { return View().find(s); }

    friend constexpr bool operator==(const ShortString& a, const ShortString& b) {
        return a.View() == b.View();
    }
    friend constexpr bool operator==(const ShortString& a, std::string_view b) {
        return a.View() == b;
    }

private:
    // n characters from `from` to `to`, which may overlap it: one memmove
    // at run time.
    static constexpr void Copy(char* to, const char* from, std::size_t n) {
        if (std::is_constant_evaluated()) {
            for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
        } else if (n != 0) {
            std::memmove(to, from, n);
        }
    }

    std::size_t length_ = 0;
    char data_[N] = {};
};

// Named capacities.
using LineText = ShortString<81>;     // input lines, expressions, bodies
using LeftText = ShortString<25>;     // the left part of an assignment
using CallName = ShortString<6>;      // call and command names, lookup keys
using VariableName = ShortString<4>;  // variable, function, parameter names
using NumberText = ShortString<17>;   // number texts (16, one case 17)
using HelpLine = ShortString<40>;     // one line of the help window

// The text with every a..z turned to A..Z.
template <std::size_t N>
constexpr ShortString<N> Upper(ShortString<N> text) {
    for (std::size_t i = 0; i < text.Length(); ++i) text[i] = UpperChar(text[i]);
    return text;
}

// Removes every blank (code 32), in place.
template <std::size_t N>
constexpr void RemoveBlanks(ShortString<N>& text) {
    std::size_t out = text.Find(' ');  // before the first blank nothing moves
    if (out == std::string_view::npos) return;
    for (std::size_t i = out; i < text.Length(); ++i)
        if (text[i] != ' ') text[out++] = text[i];
    text.Truncate(out);
}

}  // namespace vorlix
