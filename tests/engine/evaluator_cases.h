// evaluator_cases.h — texts with the value and code Evaluate gives them.
//
// The tables of the evaluator's tests, shared with the test that runs
// every text in each of the engine's ways of evaluating it.
#pragma once

#include <cmath>
#include <numbers>

#include "base/error_codes.h"
#include "base/number.h"

namespace vorlix::testing {

struct Case {
    const char* text;
    ErrorNumber code;
    Number value;
};

inline constexpr Case GroupingCases[] = {
    {"2-3-4", NoError, -5},
    {"8/2/2", NoError, 2},
    {"2-3*4", NoError, -10},
    {"2^3^2", NoError, 64},  // "^" groups from the left
    {"2*3^2", NoError, 18},
    {"-2^2", NoError, 4},  // the prefix sign binds tighter than "^"
    {"3-2^2", NoError, -1},
    {"2*-3", NoError, -6},
    {"2^-1", NoError, 0.5},
    {"1E-5+1", NoError, 1.00001},
    {"E-1", NoError, std::numbers::e - 1},
    {"((2))", NoError, 2},
    {"(((1+2)))", NoError, 3},
    {"(1+2)*(3)", NoError, 9},
    {"+5", NoError, 5},
    {"-5", NoError, -5},
    {"+2*3", NoError, 6},
    {"2-(-3)", NoError, 5},
    {"-(2+3)*2", NoError, -10},
    {"2*3+4*5", NoError, 26},
    {"12/4*3", NoError, 9},
    {"2^3*2^2", NoError, 32},
    {"1 + 2 * ( 3 - 1 )", NoError, 5},  // blanks removed
    {"pi", NoError, std::numbers::pi},  // upper-cased
    {"e", NoError, std::numbers::e},
};

inline constexpr Case FailureCases[] = {
    // the failed step stands for 1.0 and the rest is computed with it
    {"", EmptyStatement, 1.0},
    {"    ", EmptyStatement, 1.0},
    {"2+-3", EmptyStatement, 0.0},   // (2 + empty) - 3
    {"2--3", EmptyStatement, -2.0},  // (2 - empty) - 3
    {"2(3)", UnknownFunction, 1.0},  // a call of a function named 2
    {"2PI", UnknownVariable, 1.0},   // no implicit multiplication
    {"SIN(1,2)", UnknownVariable, std::sin(std::numbers::pi / 180)},
    {"1E", UnknownVariable, 1.0},
    {"1E+", UnknownVariable, 1.0},
    // a number text out of range fails where it stands
    {"1E39", Overflow, 1.0},
    {"-2E38*0", Overflow, -0.0},
    {"1E-64+1", InvalidExponent, 2.0},
    {"0^0", InvalidPower, 1.0},
    {"(-8)^(1/3)", InvalidPower, 1.0},
    {"1/0", DivisionByZero, 1.0},
    {"1/(2-2)", DivisionByZero, 1.0},
    {"2+1/0", DivisionByZero, 3.0},
    {"1/SQRT(-1)", SqrtOfNegative, 1.0},  // the 1.0 spares the division
    {"SQRT(-1)/0", DivisionByZero, 1.0},  // the last code set wins
    {"1/0+FOO", UnknownVariable, 2.0},    // left operand first
    {"()", UnknownVariable, 1.0},
    // the pre-pass refuses the text and evaluates nothing
    {"(2", ParenthesisError, 0.0},
    {"2)", ParenthesisError, 0.0},
    {")(", ParenthesisError, 0.0},
    {"())(", ParenthesisError, 0.0},
    {"2#3", InvalidCharacter, 0.0},
    {"1/0#", InvalidCharacter, 0.0},
};

inline constexpr Case RangeCases[] = {
    // beyond the double range: "Überlauf", set by the step that made it
    {"1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38", Overflow, 1.0},
    {"1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38+5", Overflow, 6.0},
    {"2^2000", Overflow, 1.0},
    {"-(2^2000)", Overflow, -1.0},
    {"1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38/1E38", Overflow, 1e-38},
    // tiny results become 0 without an error
    {"1E-38/1E10", NoError, 0.0},
    {"1E-38/1E10*1E10", NoError, 0.0},
    {"3E-39", NoError, 3e-39},
    {"2E-39", NoError, 0.0},
    {"0.5^200", NoError, 0.0},
};

}  // namespace vorlix::testing
