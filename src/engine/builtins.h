// builtins.h — MIN, MAX, IF and the nineteen one-argument functions.
//
// A call reaches these when its name is no numerical method and no user
// function (a user function of the same name hides a built-in). Names are
// compared whole and upper case. The trigonometric functions follow the
// AngleFactor of the running evaluation; the six conversions do not.
//
// Where a double would give no real value, the call fails instead: ASIN
// and ACOS of an argument below -1 give codes 4 and 5 as above 1; TAN
// where the cosine is exactly 0, RND of a value whose nearest whole number
// needs more than 32 bits and every result beyond the double range give
// code 18, "Überlauf".
#pragma once

#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The call of built-in `name` (upper case, at most 6 characters) with
// `arguments`; code 7 for a name that is none of them (set after the
// argument was evaluated).
[[nodiscard]] Number CallBuiltin(std::string_view name, std::string_view arguments);
inline Number CallBuiltin(const CallName& name, const LineText& arguments) {
    return CallBuiltin(name.View(), arguments.View());
}

// True when the comparison `condition` holds; code 17 when it is malformed
// (no comparison character outside parentheses past the first position,
// characters that are not one or two adjacent ones, or =<, =>, ><).
[[nodiscard]] bool CompareCondition(std::string_view condition);
inline bool CompareCondition(const LineText& condition) {
    return CompareCondition(condition.View());
}

// sin(t)/cos(t); code 18 where the cosine is 0.
[[nodiscard]] Number Tangent(Number t);
// For |x| <= 1 (the callers test): arcsine and arccosine in radians.
[[nodiscard]] Number ArcSine(Number x);
[[nodiscard]] Number ArcCosine(Number x);

// x^y after the operator's own tests (0^0, negative base with a broken
// exponent): 0 for x = 0, otherwise |x|^y, negated when x < 0 and the
// integer part of y is odd. A negative base with an exponent beyond the
// 32-bit range, whose parity that test cannot hold, gives code 18.
[[nodiscard]] Number Power(Number x, Number y);

}  // namespace vorlix
