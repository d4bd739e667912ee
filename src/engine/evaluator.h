// evaluator.h — the expression evaluator: a recursive text rewriter.
//
// Evaluate checks and upper-cases a text, then EvaluateStep recognises it
// whole (literal, constant, variable, marker, call) or splits it at one
// infix operator and recurses. Failures are values: a failing step records
// its code in ErrorCode and stands for 1.0; the evaluation runs to the end
// and the last code set wins. No infinite or NaN value leaves the engine
// (code 18), and magnitudes below SmallestNumber become 0.
//
// Steps work on views into texts that live in the frames above them (the
// copy Evaluate made, a function body with its markers, the text a
// numerical method built), so a step copies nothing.
//
// Two bounds keep every input finite. Steps nest at most StepDepthLimit
// deep: deeper recursion (a function without parameters that names
// itself, F()=F+1, or methods that evaluate themselves) abandons the
// evaluation with code 15, "Temp.-Stack-Überlauf", the message calls with
// parameters give when they nest too deep. One Evaluate takes at most
// StepBudget steps: beyond them (integrals nested in integrals with many
// intervals, say) it is abandoned with code 14, "Ausdruck zu lang". A
// request to stop (RequestInterrupt, base/interrupt.h) abandons it with the
// code Interrupted: one made before an evaluation stops it before its first
// step, one made while it runs is seen within WorkTickSteps steps (at the
// next work tick). An abandoned evaluation
// makes every further step stand for 1.0 at once; Evaluate then returns
// 1.0 with that code.
//
// Positions in this interface are 1-based, 0 meaning "none", as in the
// algorithms they implement.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/error_codes.h"
#include "base/number.h"
#include "base/short_string.h"
#include "engine/prepared_text.h"
#include "engine/step_plan.h"

namespace vorlix {

// The status of the last evaluation; only Evaluate resets it.
extern ErrorNumber ErrorCode;
// Fixed by Evaluate from AngleMode: pi/180 (degrees), pi/200 (gon), else 1.
extern Number AngleFactor;
// Fixed with it: the quarter turn in the angle unit, 90 (degrees) or 100
// (gon), by which the trigonometric functions reduce their argument
// exactly; 0 in radians, which are used as given.
extern Number QuarterTurn;

// How deep steps may nest inside one Evaluate. Every finite evaluation
// stays well below it: a text of 79 characters nests about 40 steps, and
// at most 31 texts nest (the line, 19 functions without parameters in a
// chain, 11 calls holding stack entries), some 1300 steps at the most.
inline constexpr int StepDepthLimit = 1500;
// How many steps one Evaluate may take (about seconds of work); tests may
// lower it.
inline constexpr std::uint64_t DefaultStepBudget = 200'000'000;
extern std::uint64_t StepBudget;

// The only entry for other subsystems. Always returns a value: with a code
// set, the value computed with 1.0 for every failed step (1.0 for an empty
// text), or 0 after a failure of the pre-pass (codes 10 and 16).
// An interrupted evaluation returns 1.0 with ErrorCode == Interrupted and
// the temporary value stack empty; it changes no table (assignments and
// definitions happen in the callers, which see the code and store
// nothing). Evaluate leaves the interrupt request set: while it is set,
// every Evaluate stops before its first step.
[[nodiscard]] Number Evaluate(const LineText& text);

// One step inside a running evaluation. `text` must stay alive and
// unchanged until the step returns; it comes from the running evaluation
// (pieces of its text, stored bodies, marker characters).
[[nodiscard]] Number EvaluateStep(std::string_view text);
inline Number EvaluateStep(const LineText& text) {
    return EvaluateStep(text.View());
}

// The same for a text whose steps the caller keeps prepared in `prepared`
// (1 to 79 characters; else as EvaluateStep). Its pure parts run as
// blocks (engine/prepared_text.h) where the checks of all their steps
// would pass with nothing to report: no tick, no budget's end, no stop.
[[nodiscard]] Number EvaluatePrepared(std::string_view text, PreparedText& prepared);

// The argument text of a call, split into its first three arguments as
// TakeFirstArgument cuts them off, and where the call's step is kept: a
// plan (0: none) whose links lead to the plans of the pieces, or a step
// of a prepared text.
struct CallArguments {
    std::string_view text;
    ArgumentSplit split;
    PlanRef call = 0;
    PreparedText* prepared = nullptr;  // with the step's text `preparedText` and its step
    const char* preparedText = nullptr;
    int step = 0;

    explicit CallArguments(std::string_view arguments)
        : text(arguments), split(SplitArguments(arguments)) {}
    CallArguments(std::string_view arguments, const ArgumentSplit& pieces, PlanRef plan)
        : text(arguments), split(pieces), call(plan) {}
    CallArguments(std::string_view arguments, const ArgumentSplit& pieces, PreparedText& steps,
                  const char* stepsText, int k)
        : text(arguments), split(pieces), prepared(&steps), preparedText(stepsText), step(k) {}

    // Argument k (0..2); empty beyond the last.
    [[nodiscard]] std::string_view Piece(int k) const {
        const auto i = static_cast<std::size_t>(k);
        return text.substr(split.from[i], split.to[i] - split.from[i]);
    }
    // EvaluateStep of argument k, and of the whole text.
    [[nodiscard]] Number Evaluate(int k) const { return EvaluateLink(FirstArgument + k, Piece(k)); }
    [[nodiscard]] Number EvaluateWhole() const { return EvaluateLink(WholeArguments, text); }
    // EvaluateStep of `piece`, the text the call evaluates as `link`.
    [[nodiscard]] Number EvaluateLink(int link, std::string_view piece) const;
};

// True once the running evaluation has been abandoned (too deep, too
// long, interrupted): loops of the numerical methods stop early then.
[[nodiscard]] bool EvaluationAbandoned();

// ErrorCode := code; the calling step's value is 1.0.
inline Number SetError(ErrorNumber code) {
    ErrorCode = code;
    return 1.0;
}

// Every arithmetic result passes here, so the step that overflowed reports it.
// A result of -0 becomes 0 as well.
inline Number Checked(Number value) {
    if (!std::isfinite(value)) return SetError(Overflow);
    return std::fabs(value) < SmallestNumber ? 0.0 : value;
}

// The 1-based position of the first `c` outside all parentheses, 0 if none.
[[nodiscard]] std::size_t FindAtTopLevel(char c, std::string_view text);

// Splits off the first argument (up to the first top-level comma, or all of
// `text`), removing it and that comma from `text`.
[[nodiscard]] LineText TakeFirstArgument(LineText& text);
// The same on a view: the piece is a view into the same characters.
[[nodiscard]] std::string_view TakeFirstArgument(std::string_view& text);

// The 1-based position at which EvaluateStep splits `text`, or 0.
[[nodiscard]] std::size_t FindOperator(std::string_view text);

// True and `value` set when the whole text is a numeric literal within the
// number range (exponent -63..63, power of ten -74..38, magnitudes up to
// LiteralLimit); a value below SmallestNumber is 0.
[[nodiscard]] bool ParseLiteral(std::string_view text, Number& value);

// The largest magnitude a literal may have (and its digits as one whole
// number): the top of Vorlix's number range, about 1.7e38.
inline constexpr Number LiteralLimit = 1.7014118346046923e38;

// The number text of `value` without blanks, as an expression that Evaluate
// reads back to a value with the same number text: the text itself when it
// is a literal; above the literals (a result such as 2^200 may reach the
// largest finite double) the same nine digits as a product of literals,
// "1.60693804E+22*1E+38", one factor 1E+38 for every 38 powers of ten; and
// where rounding carried the value into the other form's range (a value just
// below 10000000 shown as "10000000", just below 0.001 as "1.00000000E-03"),
// a literal just below the border, "9999999.99999" or "9.999999999E-04".
// At most 63 characters.
[[nodiscard]] LineText ReadableNumberText(Number value);

}  // namespace vorlix
