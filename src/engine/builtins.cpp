// builtins.cpp — the built-in functions, IF with its condition, Power.
#include "engine/builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/short_string.h"
#include "engine/evaluator.h"

namespace vorlix {

namespace {

constexpr Number Pi = std::numbers::pi;
// The range of the signed 32-bit whole number that RND goes through.
constexpr Number Int32Low = -2147483648.0;
constexpr Number Int32High = 2147483647.0;

// In degrees and gon the trigonometric functions reduce their argument
// before they scale it: the remainder by a full turn is exact in binary
// floating point, and so is the rest after the nearest quarter turn (at
// most half a quarter turn), so a multiple of a quarter turn gives exact
// 0, 1 and -1 and a large argument loses no digits to the rounding of the
// angle factor. `magnitude` is the argument without its sign, in degrees
// or gon (QuarterTurn is not 0).
struct QuarterAngle {
    int quarter;  // quarter turns, 0..3
    Number rest;  // what remains, in radians
};
QuarterAngle ReduceAngle(Number magnitude) {
    const Number full = std::fmod(magnitude, 4 * QuarterTurn);
    const Number quarters = std::round(full / QuarterTurn);
    return {static_cast<int>(quarters) & 3, (full - quarters * QuarterTurn) * AngleFactor};
}

Number ReducedSine(Number x) {
    const QuarterAngle a = ReduceAngle(std::fabs(x));
    const Number sine = a.quarter % 2 == 0 ? std::sin(a.rest) : std::cos(a.rest);
    return (a.quarter >= 2) != (x < 0) ? -sine : sine;  // sine is odd
}

Number ReducedCosine(Number x) {
    const QuarterAngle a = ReduceAngle(std::fabs(x));  // cosine is even
    const Number cosine = a.quarter % 2 == 0 ? std::cos(a.rest) : std::sin(a.rest);
    return a.quarter == 1 || a.quarter == 2 ? -cosine : cosine;
}

// Code 18 where the cosine is 0: exactly at the odd multiples of a quarter
// turn.
Number ReducedTangent(Number x) {
    const QuarterAngle a = ReduceAngle(std::fabs(x));
    const Number sine = std::sin(a.rest);
    const Number cosine = std::cos(a.rest);
    // Half a turn on, the tangent repeats; a quarter on, it is -cos/sin.
    const Number numerator = a.quarter % 2 == 0 ? sine : cosine;
    const Number denominator = a.quarter % 2 == 0 ? cosine : -sine;
    if (denominator == 0) return SetError(Overflow);
    const Number tangent = numerator / denominator;
    return Checked(x < 0 ? -tangent : tangent);  // tangent is odd
}

}  // namespace

Number OneArgumentBuiltin(BuiltinId id, Number x) {
    const Number f = AngleFactor;
    switch (id) {
        // Radians are used as given; degrees and gon are reduced first.
        case BuiltinId::Sin: return Checked(QuarterTurn == 0 ? std::sin(x * f) : ReducedSine(x));
        case BuiltinId::Cos: return Checked(QuarterTurn == 0 ? std::cos(x * f) : ReducedCosine(x));
        case BuiltinId::Tan: return QuarterTurn == 0 ? Tangent(x * f) : ReducedTangent(x);
        case BuiltinId::Sqrt:
            if (x < 0) return SetError(SqrtOfNegative);
            return Checked(std::sqrt(x));
        case BuiltinId::Asin:
            if (x > 1) return SetError(AsinOutOfRange);
            if (x < -1) return SetError(AsinBelowRange);
            return Checked(ArcSine(x) / f);
        case BuiltinId::Acos:
            if (x > 1) return SetError(AcosOutOfRange);
            if (x < -1) return SetError(AcosBelowRange);
            return Checked(ArcCosine(x) / f);
        case BuiltinId::Atan: return Checked(std::atan(x) / f);
        case BuiltinId::Ln:
            if (x <= 0) return SetError(LnOfNonPositive);
            return Checked(std::log(x));
        case BuiltinId::Abs: return std::fabs(x);
        case BuiltinId::Int: return Checked(std::trunc(x));
        case BuiltinId::Frac: return Checked(x - std::trunc(x));
        case BuiltinId::Rnd: {
            const Number r = std::round(x);  // halves away from zero
            if (r < Int32Low || r > Int32High) return SetError(Overflow);
            return Checked(r);
        }
        case BuiltinId::Sgn: return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
        case BuiltinId::D2r: return Checked(x / 180 * Pi);
        case BuiltinId::D2g: return Checked(x / 18 * 20);
        case BuiltinId::G2r: return Checked(x / 200 * Pi);
        case BuiltinId::G2d: return Checked(x / 20 * 18);
        case BuiltinId::R2d: return Checked(x / Pi * 180);
        case BuiltinId::R2g: return Checked(x / Pi * 200);
        default: return SetError(UnknownFunction);
    }
}

namespace {

// A name of at most 4 characters and its length as one number; every
// built-in's name is that short.
constexpr std::uint64_t PackedName(std::string_view name) {
    std::uint64_t packed = std::uint64_t{name.size()} << 32;
    for (std::size_t i = 0; i < name.size(); ++i) packed |= std::uint64_t{Byte(name[i])} << (8 * i);
    return packed;
}
constexpr auto MakePackedBuiltinNames() {
    std::array<std::uint64_t, Builtins.size()> packed{};
    for (std::size_t id = 1; id < packed.size(); ++id) packed[id] = PackedName(Builtins[id].name);
    return packed;
}
constexpr auto PackedBuiltinNames = MakePackedBuiltinNames();

}  // namespace

BuiltinId FindBuiltin(std::string_view name) {
    if (name.empty() || name.size() > 4) return BuiltinId::Unknown;
    const std::uint64_t packed = PackedName(name);
    for (std::size_t id = 1; id < PackedBuiltinNames.size(); ++id)
        if (packed == PackedBuiltinNames[id]) return static_cast<BuiltinId>(id);
    return BuiltinId::Unknown;
}

bool Compared(CompareOp op, Number left, Number right) {
    switch (op) {
        case CompareOp::Equal: return left == right;
        case CompareOp::LessEqual: return left <= right;
        case CompareOp::GreaterEqual: return left >= right;
        case CompareOp::Less: return left < right;
        case CompareOp::Greater: return left > right;
        case CompareOp::NotEqual: return left != right;
        default: break;
    }
    ErrorCode = InvalidComparison;  // =<, => or ><
    return false;
}

ComparisonPlan PlanComparison(std::string_view condition) {
    constexpr std::size_t Beyond = 200;
    std::size_t g = FindAtTopLevel('>', condition);
    std::size_t e = FindAtTopLevel('=', condition);
    std::size_t l = FindAtTopLevel('<', condition);
    const std::size_t last = std::max({g, e, l});
    if (g == 0) g = Beyond;
    if (e == 0) e = Beyond;
    if (l == 0) l = Beyond;
    const std::size_t first = std::min({g, e, l});
    ComparisonPlan plan;
    if (last < 2 || last - first > 1) return plan;  // Malformed
    plan.first = static_cast<std::uint8_t>(first);
    plan.last = static_cast<std::uint8_t>(last);
    const std::string_view op = condition.substr(first - 1, last - first + 1);
    plan.op = op == "="    ? CompareOp::Equal
              : op == "<=" ? CompareOp::LessEqual
              : op == ">=" ? CompareOp::GreaterEqual
              : op == "<"  ? CompareOp::Less
              : op == ">"  ? CompareOp::Greater
              : op == "<>" ? CompareOp::NotEqual
                           : CompareOp::Invalid;
    return plan;
}

Number Tangent(Number t) {
    const Number c = std::cos(t);
    if (c == 0) return SetError(Overflow);
    return Checked(std::sin(t) / c);
}

Number ArcSine(Number x) {
    if (x == 1) return Pi / 2;
    if (x == -1) return -Pi / 2;
    return std::atan(x / std::sqrt(1 - x * x));
}

Number ArcCosine(Number x) {
    if (x == 0) return Pi / 2;
    if (x == -1) return Pi;
    const Number y = std::atan(std::sqrt(1 - x * x) / x);
    return y < 0 ? y + Pi : y;
}

Number Power(Number x, Number y) {
    Number sign = 1;
    // The remainder by 2 is exact for every double: from 2^53 on, each
    // one is even.
    if (x < 0 && std::fmod(std::trunc(y), 2.0) != 0) sign = -1;
    if (x == 0) return 0.0;
    return Checked(sign * std::pow(std::fabs(x), y));
}

}  // namespace vorlix
