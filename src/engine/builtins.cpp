// builtins.cpp — the built-in functions, IF with its condition, Power.
#include "engine/builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/evaluator.h"
#include "engine/user_functions.h"

namespace vorlix {

namespace {

constexpr Number Pi = std::numbers::pi;
// The range of the signed 32-bit whole number that RND and the parity of
// Power go through.
constexpr Number Int32Low = -2147483648.0;
constexpr Number Int32High = 2147483647.0;

// MIN and MAX: both arguments, left first; further ones are ignored.
Number MinMax(bool isMax, std::string_view arguments) {
    std::array<Number, 3> values{};
    EvaluateArguments(arguments, 2, values);
    const Number a = values[0];
    const Number b = values[1];
    if (b > a) return isMax ? b : a;
    return isMax ? a : b;
}

// IF(condition, then, else): only the chosen part is evaluated, and none
// once any code is set.
Number Conditional(std::string_view arguments) {
    const std::string_view condition = TakeFirstArgument(arguments);
    if (!CompareCondition(condition)) (void)TakeFirstArgument(arguments);
    if (ErrorCode != NoError) return 1.0;
    return EvaluateStep(TakeFirstArgument(arguments));
}

// The one-argument functions, in the order the names are compared.
Number OneArgument(std::string_view name, Number x) {
    const Number f = AngleFactor;
    if (name == "SIN") return Checked(std::sin(x * f));
    if (name == "COS") return Checked(std::cos(x * f));
    if (name == "TAN") return Tangent(x * f);
    if (name == "SQRT") {
        if (x < 0) return SetError(SqrtOfNegative);
        return Checked(std::sqrt(x));
    }
    if (name == "ASIN") {
        if (x > 1 || x < -1) return SetError(AsinOutOfRange);
        return Checked(ArcSine(x) / f);
    }
    if (name == "ACOS") {
        if (x > 1 || x < -1) return SetError(AcosOutOfRange);
        return Checked(ArcCosine(x) / f);
    }
    if (name == "ATAN") return Checked(std::atan(x) / f);
    if (name == "LN") {
        if (x <= 0) return SetError(LnOfNonPositive);
        return Checked(std::log(x));
    }
    if (name == "ABS") return std::fabs(x);
    if (name == "INT") return Checked(std::trunc(x));
    if (name == "FRAC") return Checked(x - std::trunc(x));
    if (name == "RND") {
        const Number r = std::round(x);  // halves away from zero
        if (r < Int32Low || r > Int32High) return SetError(Overflow);
        return Checked(r);
    }
    if (name == "SGN") return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    if (name == "D2R") return Checked(x / 180 * Pi);
    if (name == "D2G") return Checked(x / 18 * 20);
    if (name == "G2R") return Checked(x / 200 * Pi);
    if (name == "G2D") return Checked(x / 20 * 18);
    if (name == "R2D") return Checked(x / Pi * 180);
    if (name == "R2G") return Checked(x / Pi * 200);
    return SetError(UnknownFunction);
}

}  // namespace

Number CallBuiltin(std::string_view name, std::string_view arguments) {
    if (name == "MIN") return MinMax(false, arguments);
    if (name == "MAX") return MinMax(true, arguments);
    if (name == "IF") return Conditional(arguments);
    // The whole argument text, commas included, before the name counts.
    const Number x = EvaluateStep(arguments);
    return OneArgument(name, x);
}

bool CompareCondition(std::string_view condition) {
    constexpr std::size_t Beyond = 200;
    std::size_t g = FindAtTopLevel('>', condition);
    std::size_t e = FindAtTopLevel('=', condition);
    std::size_t l = FindAtTopLevel('<', condition);
    const std::size_t last = std::max({g, e, l});
    if (g == 0) g = Beyond;
    if (e == 0) e = Beyond;
    if (l == 0) l = Beyond;
    const std::size_t first = std::min({g, e, l});
    if (last < 2 || last - first > 1) {
        ErrorCode = InvalidComparison;
        return false;
    }
    const Number left = EvaluateStep(condition.substr(0, first - 1));
    const Number right = EvaluateStep(condition.substr(last));
    const std::string_view op = condition.substr(first - 1, last - first + 1);
    if (op == "=") return left == right;
    if (op == "<=") return left <= right;
    if (op == ">=") return left >= right;
    if (op == "<") return left < right;
    if (op == ">") return left > right;
    if (op == "<>") return left != right;
    ErrorCode = InvalidComparison;  // =<, => or ><
    return false;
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
    if (x < 0) {
        const Number whole = std::trunc(y);
        if (whole < Int32Low || whole > Int32High) return SetError(Overflow);
        if (static_cast<long>(whole) % 2 != 0) sign = -1;
    }
    if (x == 0) return 0.0;
    return Checked(sign * std::pow(std::fabs(x), y));
}

}  // namespace vorlix
