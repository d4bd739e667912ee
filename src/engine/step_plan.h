// step_plan.h — what EvaluateStep does with a text, decided once per text.
//
// The syntax of a step text is a pure function of its characters: which
// enclosing parentheses go, whether it is a marker, a literal (and its
// value), where it splits at an operator, whether it is a negation, a name
// or a call; for a call, where its name ends, which method or built-in
// the name selects, where its arguments split and, for IF, where its
// condition compares. Marker and placeholder characters (128 and up) are
// never digits, operators, parentheses, commas or comparison signs, so a
// decision holds for the text with whatever markers it carries. Lookups of
// variables and functions are no part of a plan: they stay at evaluation
// time, so a text means exactly what it means today.
//
// Plans are kept in a fixed table (engine/plan_table.h, engine-internal)
// keyed by the whole text, so a text that recurs (a line evaluated again
// and again, the pieces lines share) is analysed once; function bodies and
// the texts numerical methods build keep their steps prepared as well
// (engine/prepared_text.h), out of the table's turnover. A kept plan also
// links to the kept plans of the texts its step evaluates (operands,
// arguments, condition sides: they follow from the text), so the steps
// below a text find their plans without a lookup. Every kept plan has an
// id that no other ever gets; a link holds while the entry it names keeps
// that id. A text that loses its place to another is simply analysed
// again. Nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "engine/builtins.h"
#include "engine/names.h"
#include "engine/syntax.h"

namespace vorlix {

// The longest text a step takes: one of more characters fails with code
// 14, "Ausdruck zu lang", before it is looked at.
inline constexpr std::size_t LongestStepText = 79;

enum class StepKind : std::uint8_t {
    Marker,   // one character from 128 up: a temp stack entry
    Literal,  // a numeric literal: `literal`
    Infix,    // split at the operator at 1-based `at`
    Negate,   // "-" and an operand
    Name,     // no "(": a constant, variable or function without parameters
    Call,     // name(arguments)
};

// What a name without "(" is before any lookup. A text written as a
// number that is no literal (engine/syntax.h) is no name either: its step
// fails with the code that says why.
enum class NameConstant : std::uint8_t { None, Pi, E, LastResult, TooLarge, BadExponent };

// Where a plan is kept: its table entry in the low bits, the id it has
// there above them; 0: nowhere. A reference holds while the entry keeps
// that id.
using PlanRef = std::uint64_t;

// The links a kept plan has to the plans of the texts its step evaluates:
// the operands of Infix and Negate; of a call, its whole argument text,
// its first three arguments and the two sides of an IF condition.
enum PlanLink : int {
    LeftOperand = 0,
    RightOperand = 1,
    WholeArguments = 0,
    FirstArgument = 1,  // arguments 1..3: FirstArgument + k
    ConditionLeft = 4,
    ConditionRight = 5,
    PlanLinkCount = 6,
};

struct StepPlan {
    StepKind kind = StepKind::Marker;  // all zero: the table starts in zero pages
    std::uint8_t begin = 0;            // the text the kind works on: characters
    std::uint8_t end = 0;              // begin..end-1 (0-based) of the step's text
    std::uint8_t at = 0;               // Infix: the operator's 1-based position in it
    InfixOp op = InfixOp::Add;         // Infix: the operator there
    // Name and Call: the name (a call's cut to 6 characters) holds a
    // placeholder, whose marker a lookup must see.
    bool placeholders = false;
    NameConstant constant = NameConstant::None;  // Name
    // Call: the "(" after the name (0-based in the work text), what the name
    // selects, the built-in of that name and the arguments; for IF, the
    // comparison of its condition. A plain name (no method character, no
    // placeholder) is looked up by `nameKey` alone; the key of the empty
    // name is 0, which no function's name has.
    std::uint8_t open = 0;
    CallMethod method = CallMethod::Named;
    bool plainName = false;
    BuiltinId builtin = BuiltinId::Unknown;
    ComparisonPlan comparison;
    ArgumentSplit arguments;
    std::uint64_t nameKey = 0;  // Name and Call: NameIndex::Key of the name (cut to 6)
    Number literal = 0.0;       // Literal: the value
};

// A plan and where it is kept. The plan lives in the table: it stays
// valid until the next lookup, which may give its entry to another text,
// so a step reads what it needs before it evaluates anything.
struct KeptPlan {
    const StepPlan* plan = nullptr;
    PlanRef ref = 0;
};

// The key a call's name (cut to 6 characters) is looked up by: its
// NameIndex::Key, and 0, which no function's name has, for the empty name.
[[nodiscard]] inline std::uint64_t CallNameKey(std::string_view name) {
    return name.empty() ? 0 : NameIndex::Key(name);
}

// The plan of `text` (1 to LongestStepText characters): the enclosing parentheses
// dropped, then a marker, a literal, a leading "+" dropped, an operator,
// a leading "-", no "(" at all, or a call, in that order.
[[nodiscard]] KeptPlan PlanStep(std::string_view text);
// The plan of the text linked from the plan kept at `parent` as `link`,
// whose text is `text`: through the parent's link while it holds, else
// looked up and linked.
[[nodiscard]] KeptPlan LinkedPlan(PlanRef parent, int link, std::string_view text);

}  // namespace vorlix
