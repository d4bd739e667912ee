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
// A step text holds at most LongestStepText characters (engine/step_plan.h):
// a longer one fails with code 14. Steps nest at most StepDepthLimit deep:
// deeper recursion (a function without parameters that names itself,
// F()=F+1, or methods that evaluate themselves) abandons the evaluation
// with code 15, "Temp.-Stack-Überlauf",
// the message calls with parameters give when they nest too deep. Finite
// work is never cut short: an evaluation runs until it ends or is stopped.
// Only a harness may set a StepBudget (the fuzz build does, so that every
// input ends quickly); beyond it an evaluation is abandoned with code 14.
// A request to stop (RequestInterrupt, base/interrupt.h) abandons it with the
// code Interrupted: one made before an evaluation stops it before its first
// step, one made while it runs is seen within WorkTickSteps steps (at the
// next work tick). An abandoned evaluation
// makes every further step stand for 1.0 at once; Evaluate then returns
// 1.0 with that code.
//
// The caches that keep the work of earlier steps, and what makes each of
// them stale, are listed in src/engine/README.md.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/error_codes.h"
#include "base/number.h"
#include "base/short_string.h"
#include "engine/syntax.h"

namespace vorlix {

class PreparedText;  // engine/prepared_text.h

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
// How many steps one Evaluate may take: none (NoStepBudget) unless a
// harness sets one.
inline constexpr std::uint64_t NoStepBudget = UINT64_MAX;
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

// One step inside a running evaluation, taken as a plain step: its plan
// found in the plan table (engine/step_plan.h). `text` must stay alive and
// unchanged until the step returns; it comes from the running evaluation
// (pieces of its text, stored bodies, marker characters).
[[nodiscard]] Number EvaluateStep(std::string_view text);
inline Number EvaluateStep(const LineText& text) {
    return EvaluateStep(text.View());
}

// The same for a text whose steps the caller keeps prepared in `prepared`
// (1 to LongestStepText characters; else as EvaluateStep), taken as prepared steps
// (engine/prepared_text.h), which reach the steps below them by index and
// need no lookup; the caller resets `prepared` when the text changes. Its
// pure parts run as blocks where the checks of all their steps would pass
// with nothing to report: no tick, no budget's end, no stop.
[[nodiscard]] Number EvaluatePrepared(std::string_view text, PreparedText& prepared);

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

}  // namespace vorlix
