// names.h — names as the engine compares them.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// a..z to A..Z, cut to 6 characters: the key of a variable or function.
[[nodiscard]] CallName UpperName(std::string_view text);
// a..z to A..Z, cut to 81 characters.
[[nodiscard]] LineText UpperText(std::string_view text);
// True for , + - * / ^ < = >, for "(" when leftSide, for ")" when not.
[[nodiscard]] constexpr bool IsNameBoundary(char c, bool leftSide) {
    switch (c) {
        case ',': case '+': case '-': case '*': case '/':
        case '^': case '<': case '=': case '>':
            return true;
        case '(':
            return leftSide;
        case ')':
            return !leftSide;
        default:
            return false;
    }
}

}  // namespace vorlix
