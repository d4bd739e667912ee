// step_plan.h — what EvaluateStep does with a text, decided once per text.
//
// The syntax of a step text is a pure function of its characters: which
// enclosing parentheses go, whether it is a marker, a literal (and its
// value), where it splits at an operator, whether it is a negation, a name
// or a call. Marker and placeholder characters (128 and up) are never
// digits, operators or parentheses, so a decision holds for the text with
// whatever markers it carries. Lookups of variables and functions are no
// part of a plan: they stay at evaluation time, so a text means exactly
// what it means today.
//
// Plans are kept in a fixed table keyed by the whole text, so a function
// body, the text a numerical method builds, or a line evaluated again and
// again is analysed once. A kept plan also links to the kept plans of its
// operands (the operand texts follow from the text), so the steps below a
// text find their plans without a lookup. Every kept plan has an id that
// no other ever gets; a link holds while the entry it names keeps that id.
// A text that loses its place to another is simply analysed again.
// Nothing is allocated.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/number.h"

namespace vorlix {

enum class StepKind : std::uint8_t {
    Marker,   // one character from 128 up: a temp stack entry
    Literal,  // a numeric literal: `literal`
    Infix,    // split at the operator at 1-based `at`
    Negate,   // "-" and an operand
    Name,     // no "(": a constant, variable or function without parameters
    Call,     // name(arguments)
};

// Where a plan is kept: its entry and the id it has there (0: nowhere).
struct PlanRef {
    std::uint64_t id = 0;
    std::uint16_t entry = 0;
};

struct StepPlan {
    StepKind kind = StepKind::Name;
    std::uint8_t begin = 0;  // the text the kind works on: characters
    std::uint8_t end = 0;    // begin..end-1 (0-based) of the step's text
    std::uint8_t at = 0;     // Infix: the operator's 1-based position in it
    Number literal = 0.0;    // Literal: the value
};

struct KeptPlan {
    StepPlan plan;
    PlanRef ref;
};

// The plan of `text` (1 to 79 characters): the enclosing parentheses
// dropped, then a marker, a literal, a leading "+" dropped, an operator,
// a leading "-", no "(" at all, or a call, in that order.
[[nodiscard]] KeptPlan PlanStep(std::string_view text);
// The plan of operand `which` (0 or 1) of the plan kept at `parent`, whose
// text is `text`: through the parent's link while it holds, else looked
// up and linked.
[[nodiscard]] KeptPlan OperandPlan(PlanRef parent, int which, std::string_view text);

// Drops parentheses that enclose the whole text, as often as they do. A
// "(" that is never closed (a stored body) stays.
[[nodiscard]] std::string_view StripEnclosing(std::string_view text);

}  // namespace vorlix
