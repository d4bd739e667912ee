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
// Plans are kept in a fixed table keyed by the whole text, so a text that
// recurs (a line evaluated again and again, the pieces lines share) is
// analysed once; function bodies and the texts numerical methods build
// keep their steps prepared as well (engine/prepared_text.h), out of the
// table's turnover. A kept plan also links to the kept plans of the
// texts its step evaluates (operands, arguments, condition sides: they
// follow from the text), so the steps below a text find their plans
// without a lookup. Every kept plan has an id that
// no other ever gets; a link holds while the entry it names keeps that id.
// A text that loses its place to another is simply analysed again.
// Nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "engine/builtins.h"

namespace vorlix {

enum class StepKind : std::uint8_t {
    Marker,   // one character from 128 up: a temp stack entry
    Literal,  // a numeric literal: `literal`
    Infix,    // split at the operator at 1-based `at`
    Negate,   // "-" and an operand
    Name,     // no "(": a constant, variable or function without parameters
    Call,     // name(arguments)
};

// What a call's name selects before any lookup: a numerical method by its
// method character, else a user function or a built-in, looked up when
// the call runs.
enum class CallMethod : std::uint8_t { Named, Root, Integral, Derivative };

// What a name without "(" is before any lookup.
enum class NameConstant : std::uint8_t { None, Pi, E, LastResult };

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

// The first three arguments of an argument text as TakeFirstArgument cuts
// them off one after the other: argument k is characters from[k]..to[k]-1
// (0-based); one beyond the last is empty.
struct ArgumentSplit {
    std::uint8_t from[3] = {};
    std::uint8_t to[3] = {};
};

struct StepPlan {
    StepKind kind = StepKind::Marker;  // all zero: the table starts in zero pages
    std::uint8_t begin = 0;  // the text the kind works on: characters
    std::uint8_t end = 0;    // begin..end-1 (0-based) of the step's text
    std::uint8_t at = 0;     // Infix: the operator's 1-based position in it
    // Name and Call: the name (a call's cut to 6 characters) holds a
    // placeholder, whose marker a lookup must see.
    bool placeholders = false;
    NameConstant constant = NameConstant::None;  // Name
    // Call: the "(" after the name (0-based in the work text), what the name
    // selects, the built-in of that name and the arguments. The comparison
    // of an IF condition is planned when the name is IF.
    std::uint8_t open = 0;
    CallMethod method = CallMethod::Named;
    BuiltinId builtin = BuiltinId::Unknown;
    bool comparisonPlanned = false;
    ComparisonPlan comparison;
    ArgumentSplit arguments;
    std::uint64_t nameKey = 0;  // Name and Call: NameIndex::Key of the name
    Number literal = 0.0;       // Literal: the value
};

// A plan and where it is kept. The plan lives in the table: it stays
// valid until the next lookup, which may give its entry to another text,
// so a step reads what it needs before it evaluates anything.
struct KeptPlan {
    const StepPlan* plan = nullptr;
    PlanRef ref = 0;
};

namespace detail {
// One remembered text and its plan; an entry whose `self` is 0 is free.
struct PlanEntry {
    PlanRef self = 0;  // the reference to this plan, unique among all ever kept; 0: free
    StepPlan plan;
    PlanRef links[PlanLinkCount] = {};  // by PlanLink
    char text[79] = {};
};
// Eight ways per set: a text has eight places, and a newcomer takes the
// last whose text was not found again since it was kept. A stream of texts
// seen once (whole lines) so passes through one place of a set, while the
// texts that repeat (bodies, method texts, the pieces of lines alike) keep
// the others until they are found again, even when they recur only every
// few hundred lines. The pages of unused entries are never touched.
inline constexpr std::size_t PlanSlots = 2048;
inline constexpr std::size_t PlanWays = 8;
extern std::array<PlanEntry, PlanSlots> PlanTable;
// What a lookup looks at first, for the eight ways of a set side by side,
// so that a text not kept costs one cache line, not eight entries.
struct alignas(64) PlanSet {
    std::uint32_t tag[PlanWays] = {};     // the high half of each way's text hash
    std::uint8_t length[PlanWays] = {};   // each way's text length; 0: free
    std::uint8_t reused = 0;  // a bit per way: found again since it was kept (or since the set last made room)
};
extern std::array<PlanSet, PlanSlots / PlanWays> PlanSets;
}  // namespace detail

namespace detail {
// The entry `ref` names while it holds that plan, else null.
[[nodiscard]] inline PlanEntry* Held(PlanRef ref) {
    PlanEntry& entry = PlanTable[ref & (PlanSlots - 1)];
    return ref != 0 && entry.self == ref ? &entry : nullptr;
}
// The entry of the plan linked from the plan kept at `parent` as `link`,
// when both still hold; else null. A step's fast path: no lookup, no
// change.
[[nodiscard]] inline const PlanEntry* HeldLink(PlanRef parent, int link) {
    // A parent of 0 needs no test of its own: a free entry links nothing.
    const PlanEntry& entry = PlanTable[parent & (PlanSlots - 1)];
    return entry.self == parent ? Held(entry.links[link]) : nullptr;
}
}  // namespace detail

// The plan of `text` (1 to 79 characters): the enclosing parentheses
// dropped, then a marker, a literal, a leading "+" dropped, an operator,
// a leading "-", no "(" at all, or a call, in that order.
[[nodiscard]] KeptPlan PlanStep(std::string_view text);
// The plan of the text linked from the plan kept at `parent` as `link`,
// whose text is `text`: through the parent's link while it holds, else
// looked up and linked.
[[nodiscard]] KeptPlan LinkedPlan(PlanRef parent, int link, std::string_view text);

// The arguments of `arguments` as TakeFirstArgument cuts them.
[[nodiscard]] ArgumentSplit SplitArguments(std::string_view arguments);
// What a call's name selects by its method character.
[[nodiscard]] CallMethod MethodOf(std::string_view name);

// Drops parentheses that enclose the whole text, as often as they do. A
// "(" that is never closed (a stored body) stays.
[[nodiscard]] std::string_view StripEnclosing(std::string_view text);

}  // namespace vorlix
