// evaluator.h — the expression evaluator: a recursive text rewriter.
//
// Evaluate checks and upper-cases a text, then EvaluateStep recognises it
// whole (literal, constant, variable, marker, call) or splits it at one
// infix operator and recurses. Failures are values: a failing step records
// its code in ErrorCode and stands for 1.0; the evaluation runs to the end
// and the last code set wins. No infinite or NaN value leaves the engine
// (code 18), and magnitudes below SmallestNumber become 0.
//
// Positions in this interface are 1-based, 0 meaning "none", as in the
// algorithms they implement.
#pragma once

#include <cmath>
#include <cstddef>

#include "base/error_codes.h"
#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The status of the last evaluation; only Evaluate resets it.
extern ErrorNumber ErrorCode;
// Fixed by Evaluate from AngleMode: pi/180 (degrees), pi/200 (gon), else 1.
extern Number AngleFactor;

// The only entry for other subsystems. Always returns a value: with a code
// set, the value computed with 1.0 for every failed step (1.0 for an empty
// text), or 0 after a failure of the pre-pass (codes 10 and 16).
[[nodiscard]] Number Evaluate(const LineText& text);

// One step inside a running evaluation (texts from that evaluation only:
// pieces of it, stored bodies, marker characters).
[[nodiscard]] Number EvaluateStep(LineText text);

// ErrorCode := code; the calling step's value is 1.0.
inline Number SetError(ErrorNumber code) {
    ErrorCode = code;
    return 1.0;
}

// Every arithmetic result passes here, so the step that overflowed reports it.
inline Number Checked(Number value) {
    if (!std::isfinite(value)) return SetError(Overflow);
    return std::fabs(value) < SmallestNumber ? 0.0 : value;
}

// The 1-based position of the first `c` outside all parentheses, 0 if none.
[[nodiscard]] std::size_t FindAtTopLevel(char c, std::string_view text);

// Splits off the first argument (up to the first top-level comma, or all of
// `text`), removing it and that comma from `text`.
[[nodiscard]] LineText TakeFirstArgument(LineText& text);

// The 1-based position at which EvaluateStep splits `text`, or 0.
[[nodiscard]] std::size_t FindOperator(std::string_view text);

// True and `value` set when the whole text is a numeric literal.
[[nodiscard]] bool ParseLiteral(std::string_view text, Number& value);

}  // namespace vorlix
