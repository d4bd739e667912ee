// names.h — names as the engine compares them.
//
// Variable and function names are stored as typed (at most 4 characters)
// and compared without regard to letter case: only a..z change. Lookup
// keys are upper-cased and cut to 6 characters, the length of a call name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/char_class.h"
#include "base/short_string.h"

namespace vorlix {

// Names longer than this are refused by the definitions and assignments.
inline constexpr std::size_t NameLength = 4;

// a..z to A..Z, cut to 6 characters: the key of a variable or function.
[[nodiscard]] CallName UpperName(std::string_view text);
// a..z to A..Z, cut to 81 characters.
[[nodiscard]] LineText UpperText(std::string_view text);
// The search that variables and functions share, in constant time: the
// used slots of a table (1..count, each with `used` and `name`) by their
// upper-cased names, and the lowest free slot. The owner of the table
// rebuilds it whenever a slot is taken, renamed or freed.
class NameIndex {
public:
    template <typename Table>
    void Rebuild(const Table& table, int count) {
        keys_ = {};
        lowestFree_ = count + 1;
        for (int i = 1; i <= count; ++i) {
            const auto& slot = table[static_cast<std::size_t>(i)];
            if (!slot.used) {
                if (i < lowestFree_) lowestFree_ = i;
                continue;
            }
            // A name occurring twice keeps the lower slot, as a search from
            // slot 1 up would find it.
            const std::uint64_t key = Key(UpperName(slot.name.View()).View());
            std::size_t at = Bucket(key);
            while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) % Buckets;
            if (keys_[at] == 0) {
                keys_[at] = key;
                slots_[at] = static_cast<std::uint8_t>(i);
            }
        }
    }
    // A name to look up: a text (upper case; cut to 6 characters) or a key
    // already packed by Key.
    struct Name {
        constexpr Name(std::string_view text) : packed(Key(text.substr(0, CallName::Capacity))) {}
        constexpr Name(const char* text) : Name(std::string_view(text)) {}
        constexpr Name(std::uint64_t key) : packed(key) {}
        std::uint64_t packed;
    };
    // The used slot of `name`, else the lowest free slot, else count + 1. A
    // match wins over a free slot before it.
    [[nodiscard]] int Find(Name name) const {
        if (const std::uint64_t packed = name.packed; packed != 0) {
            for (std::size_t at = Bucket(packed); keys_[at] != 0; at = (at + 1) % Buckets)
                if (keys_[at] == packed) return slots_[at];
        }
        return lowestFree_;
    }
    // A name of at most 4 characters as one number (never 0); 0 for a
    // longer key, which no stored name can equal. A step's plan keeps the
    // key of its name, so a lookup at evaluation time packs nothing.
    static constexpr std::uint64_t Key(std::string_view name) {
        if (name.size() > 4) return 0;
        std::uint64_t key = (std::uint64_t{1} << 63) | (std::uint64_t{name.size()} << 32);
        for (std::size_t i = 0; i < name.size(); ++i)
            key |= std::uint64_t{Byte(name[i])} << (8 * i);
        return key;
    }

private:
    static constexpr std::size_t Buckets = 64;  // at most 20 names: short probes
    static std::size_t Bucket(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 58);
    }
    std::array<std::uint64_t, Buckets> keys_{};  // 0: empty
    std::array<std::uint8_t, Buckets> slots_{};
    int lowestFree_ = 1;  // tables start empty
};
// True when `text` holds a character that the expression pre-pass refuses
// (code 16): a control character, one of ! # & : ; ? @ [ ] { } \ |, or a
// code from 127 up (among them the placeholders 0xE0..0xE2, which a
// stored body uses for its parameters). A name or body holding one could
// never be read as typed, so the definitions and assignments refuse it.
[[nodiscard]] constexpr bool HoldsRefusedCharacter(std::string_view text) {
    for (char c : text)
        if (IsRefused(c)) return true;
    return false;
}
// True for a parameter name: a letter, then letters, digits, "_" or "`",
// the characters a step reads as part of a name.
[[nodiscard]] constexpr bool IsParameterName(std::string_view text) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text.empty() || !letter(text[0])) return false;
    for (char c : text)
        if (!letter(c) && !IsDigit(c) && c != '_' && c != '`') return false;
    return true;
}
// True for , + - * / ^ < = >, for "(" when leftSide, for ")" when not.
[[nodiscard]] constexpr bool IsNameBoundary(char c, bool leftSide) {
    switch (c) {
        case ',':
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '<':
        case '=':
        case '>': return true;
        case '(': return leftSide;
        case ')': return !leftSide;
        default: return false;
    }
}

}  // namespace vorlix
