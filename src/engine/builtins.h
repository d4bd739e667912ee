// builtins.h — MIN, MAX, IF and the nineteen one-argument functions.
//
// A call reaches these when its name is no numerical method and no user
// function (a user function of the same name hides a built-in). Names are
// compared whole and upper case. Which arguments a built-in evaluates, and
// in which order (MIN and MAX both, IF only the chosen part), is the call
// step's (engine/call_step.h); here is what it computes from their values. The trigonometric
// functions follow the AngleFactor of the running evaluation; the six conversions do not.
//
// In degrees and gon, SIN, COS and TAN reduce the argument exactly by the
// full and the nearest quarter turn before they scale it, so the multiples
// of 90 degrees (100 gon) give exact 0, 1 and -1; radians are used as given.
//
// Where a double would give no real value, the call fails instead: ASIN
// and ACOS of an argument below -1 give codes 19 and 20 (above 1: 4 and
// 5); TAN where the cosine is exactly 0 (in degrees and gon: at the odd
// multiples of a quarter turn), RND of a value whose nearest whole number
// needs more than 32 bits and every result beyond the double range give
// code 18, "Überlauf".
#pragma once

#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The built-in a call's name selects; Unknown for none (code 7).
enum class BuiltinId : std::uint8_t {
    Unknown,
    Min,
    Max,
    If,
    Sin,
    Cos,
    Tan,
    Sqrt,
    Asin,
    Acos,
    Atan,
    Ln,
    Abs,
    Int,
    Frac,
    Rnd,
    Sgn,
    D2r,
    D2g,
    G2r,
    G2d,
    R2d,
    R2g,
};
// The built-in named `name` (upper case, compared whole).
[[nodiscard]] BuiltinId FindBuiltin(std::string_view name);

// Where an IF condition compares: the comparison characters are the
// 1-based positions first..last; `op` is what they compare with, Malformed
// when the condition has no valid comparison place (code 17 before either
// side is evaluated), Invalid for =<, => and >< (code 17 after both).
enum class CompareOp : std::uint8_t {
    Malformed,
    Equal,
    LessEqual,
    GreaterEqual,
    Less,
    Greater,
    NotEqual,
    Invalid
};
struct ComparisonPlan {
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    CompareOp op = CompareOp::Malformed;
};
[[nodiscard]] ComparisonPlan PlanComparison(std::string_view condition);
// Whether the comparison `op` holds for the values of its sides; false
// with code 17 for Invalid (=<, => and ><) and Malformed.
[[nodiscard]] bool Compared(CompareOp op, Number left, Number right);
// MAX (isMax) or MIN of the values of the first two arguments.
[[nodiscard]] constexpr Number MinMaxOf(bool isMax, Number a, Number b) {
    if (b > a) return isMax ? b : a;
    return isMax ? a : b;
}

// The one-argument built-in `id` (after If) of the value `x`.
[[nodiscard]] Number OneArgumentBuiltin(BuiltinId id, Number x);
[[nodiscard]] constexpr bool TakesOneArgument(BuiltinId id) {
    return id > BuiltinId::If;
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
// integer part of y is odd (every exponent of magnitude 2^53 or more is
// even).
[[nodiscard]] Number Power(Number x, Number y);

}  // namespace vorlix
