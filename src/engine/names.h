// names.h — names as the engine compares them.
//
// Variable and function names are stored as typed (at most 4 characters)
// and compared without regard to letter case: only a..z change. Lookup
// keys are upper-cased and cut to 6 characters, the length of a call name.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// Names longer than this are refused by the definitions and assignments.
inline constexpr std::size_t NameLength = 4;

// a..z to A..Z, cut to 6 characters: the key of a variable or function.
[[nodiscard]] CallName UpperName(std::string_view text);
// a..z to A..Z, cut to 81 characters.
[[nodiscard]] LineText UpperText(std::string_view text);
// True when `name`, upper-cased, equals `key` cut to 6 characters (the
// caller has upper-cased `key`).
[[nodiscard]] bool SameName(std::string_view name, std::string_view key);
// The search that variables and functions share, over slots 1..`count` of
// `table` (each with `used` and `name`): the slot named `key`, else the
// lowest free slot, else count + 1. A match wins over a free slot before it.
template <typename Table>
[[nodiscard]] int FindNamedSlot(const Table& table, int count, std::string_view key) {
    int free = count + 1;
    for (int i = 1; i <= count; ++i) {
        const auto& slot = table[static_cast<std::size_t>(i)];
        if (slot.used) {
            if (SameName(slot.name.View(), key)) return i;
        } else if (i < free) {
            free = i;
        }
    }
    return free;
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
