// builtins.h — MIN, MAX, IF and the nineteen one-argument functions.
//
// A call reaches these when its name is no numerical method and no user
// function (a user function of the same name hides a built-in). Names are
// compared whole and upper case. The table Builtins says what each takes
// from its arguments (MIN and MAX both values, IF only the chosen part);
// the call step (engine/call_step.h) and the blocks of a prepared text
// (engine/prepared_text.h) take them as it says, and here is what each
// computes from their values. The trigonometric functions follow the
// AngleFactor of the running evaluation; the six conversions do not.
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

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/number.h"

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
    Count,  // no built-in: the number of ids before it
};

// What a built-in takes from its call's arguments, and so how the call
// step, a prepared text's block and its preparation take it.
enum class BuiltinTakes : std::uint8_t {
    // Unknown: the whole argument text is evaluated, then code 7. Never
    // part of a block.
    Nothing,
    // The value of the whole argument text, commas included: the
    // one-argument built-ins (OneArgumentBuiltin).
    Whole,
    // The values of the first two arguments, the first one first; further
    // ones are ignored (TwoArgumentBuiltin).
    FirstTwo,
    // IF(condition, then, else): the condition, then only the chosen part.
    // Never part of a block, since it decides what to evaluate.
    Chosen,
};

// Each built-in: its name (upper case, compared whole, at most 4
// characters) and what it takes. Indexed by BuiltinId.
struct BuiltinEntry {
    BuiltinId id;
    std::string_view name;
    BuiltinTakes takes;
};
inline constexpr std::array<BuiltinEntry, static_cast<std::size_t>(BuiltinId::Count)> Builtins = {{
    {BuiltinId::Unknown, "", BuiltinTakes::Nothing},
    {BuiltinId::Min, "MIN", BuiltinTakes::FirstTwo},
    {BuiltinId::Max, "MAX", BuiltinTakes::FirstTwo},
    {BuiltinId::If, "IF", BuiltinTakes::Chosen},
    {BuiltinId::Sin, "SIN", BuiltinTakes::Whole},
    {BuiltinId::Cos, "COS", BuiltinTakes::Whole},
    {BuiltinId::Tan, "TAN", BuiltinTakes::Whole},
    {BuiltinId::Sqrt, "SQRT", BuiltinTakes::Whole},
    {BuiltinId::Asin, "ASIN", BuiltinTakes::Whole},
    {BuiltinId::Acos, "ACOS", BuiltinTakes::Whole},
    {BuiltinId::Atan, "ATAN", BuiltinTakes::Whole},
    {BuiltinId::Ln, "LN", BuiltinTakes::Whole},
    {BuiltinId::Abs, "ABS", BuiltinTakes::Whole},
    {BuiltinId::Int, "INT", BuiltinTakes::Whole},
    {BuiltinId::Frac, "FRAC", BuiltinTakes::Whole},
    {BuiltinId::Rnd, "RND", BuiltinTakes::Whole},
    {BuiltinId::Sgn, "SGN", BuiltinTakes::Whole},
    {BuiltinId::D2r, "D2R", BuiltinTakes::Whole},
    {BuiltinId::D2g, "D2G", BuiltinTakes::Whole},
    {BuiltinId::G2r, "G2R", BuiltinTakes::Whole},
    {BuiltinId::G2d, "G2D", BuiltinTakes::Whole},
    {BuiltinId::R2d, "R2D", BuiltinTakes::Whole},
    {BuiltinId::R2g, "R2G", BuiltinTakes::Whole},
}};
// Every id has its row, in its place: a built-in added to BuiltinId
// without one leaves a row of Unknown at the end.
static_assert([] {
    for (std::size_t i = 0; i < Builtins.size(); ++i)
        if (static_cast<std::size_t>(Builtins[i].id) != i || (i != 0) == Builtins[i].name.empty() ||
            Builtins[i].name.size() > 4 || (i == 0) != (Builtins[i].takes == BuiltinTakes::Nothing))
            return false;
    return true;
}());

// What the built-in `id` takes.
[[nodiscard]] constexpr BuiltinTakes TakesOf(BuiltinId id) {
    return Builtins[static_cast<std::size_t>(id)].takes;
}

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
// The built-in `id` that takes the first two arguments (MAX, else MIN)
// of their values `a` and `b`.
[[nodiscard]] constexpr Number TwoArgumentBuiltin(BuiltinId id, Number a, Number b) {
    const bool isMax = id == BuiltinId::Max;
    if (b > a) return isMax ? b : a;
    return isMax ? a : b;
}

// The built-in `id` that takes the whole argument text (or Unknown: code
// 7) of its value `x`.
[[nodiscard]] Number OneArgumentBuiltin(BuiltinId id, Number x);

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
