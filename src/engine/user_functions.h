// user_functions.h — functions defined by the user, up to three parameters.
//
// Twenty slots (1..20). A body is stored as typed (blanks removed, case
// kept) with each parameter replaced by its placeholder 0xE0..0xE2. A call
// evaluates the arguments, pushes them onto the temporary value stack and
// evaluates the upper-cased body with the placeholders turned into the
// markers. Names are compared upper-cased and occur at most once: a
// function name or parameter name longer than 4 characters is refused
// ("Fehler: ungültige Funktion"), since the stored, cut name could never be
// called or replaced as typed.
//
// A call evaluates the stored body itself, not a copy with the markers
// written in: while it runs, the call's markers are bound to the
// placeholders (Bound), and a step reads a bound placeholder as its
// marker. A step sees a text only through its plan, which placeholders and
// markers leave alike, through a lone marker, and through the names that
// lookups compare: those are given the markers first. So the body means
// what the text with the markers written in would mean.
//
// The call step lives here too: it sends a call to a numerical method, a
// user function (which hides a built-in of the same name) or the
// built-ins, in that order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"
#include "engine/evaluator.h"
#include "engine/names.h"
#include "engine/prepared_text.h"
#include "engine/temp_stack.h"

namespace vorlix {

inline constexpr int UserFunctionCount = 20;
inline constexpr int NoFunctionSlot = 21;
inline constexpr unsigned char FirstPlaceholder = 0xE0;

struct FunctionSlot {                       // an empty slot is all zero
    bool used = false;                      // the slot holds a function
    std::uint8_t paramCount = 0;            // 0..3
    LineText body;                          // placeholders for the parameters
    VariableName name;                      // as typed in the last definition
    std::array<VariableName, 3> paramName;  // the first paramCount matter
};
// Index 0 is unused; slots 1..20.
extern std::array<FunctionSlot, UserFunctionCount + 1> FunctionTable;

// The markers of the call whose body is being evaluated: placeholder k
// (k < count) stands for markers[k]. Each call binds its own and gives the
// caller's back when its body has returned; Evaluate starts with none.
struct PlaceholderBinding {
    int count = 0;
    // Three markers and a spare byte, so that a binding is copied whole in
    // one move.
    std::array<char, 4> markers{};
};
extern PlaceholderBinding Bound;

// The character `c` of the running body as the step reads it: a bound
// placeholder's marker, else `c`.
[[nodiscard]] inline char BoundCharacter(char c) {
    const unsigned k = static_cast<unsigned>(Byte(c) - FirstPlaceholder);
    return k < static_cast<unsigned>(Bound.count) ? Bound.markers[k] : c;
}
// `text` with each bound placeholder turned into its marker.
[[nodiscard]] LineText BoundText(std::string_view text);

// Same search as FindVariable over the FunctionTable: the used slot named
// `name` (a text in upper case, cut to 6, or its NameIndex::Key), else the
// lowest free slot, else NoFunctionSlot.
[[nodiscard]] int FindFunction(NameIndex::Name name);
// The slot of the used function named by `key` (NameIndex::Key), 0 for none.
[[nodiscard]] int UsedFunction(std::uint64_t key);
// Changes with every change of the function table (from 1 up), so that a
// caller may keep what a lookup found while it stays the same.
extern std::uint32_t FunctionTableVersion;
// A definition line left=right (left holds "("), or a deletion when right
// is empty. "kein Platz mehr für Funktionen" for a new definition on a full
// table; a deletion of an absent name prints nothing. The body is neither
// evaluated nor checked.
void DefineFunction(std::string_view left, std::string_view right);
// NAME(P1,P2,P3)=body of the function `name` (cut to 4); NAME()= when
// there is none.
[[nodiscard]] LineText DefinitionText(std::string_view name);
// One DefinitionText line per defined function, in slot order, counting a
// line of 40 or more characters twice for the pause.
void ListFunctions();
// Empties slots 1 to 20.
void ClearFunctions();

// The call step: the call text `text`, name(arguments), planned as `plan`,
// with its `arguments`.
[[nodiscard]] Number PlannedCall(std::string_view text, const StepPlan& plan, const CallArguments& arguments);
// The same for a name (cut to 6) and its argument text: a method for a
// name that begins with % or $ or ends with ' " ~, else a used user
// function (an empty name matches none), else a built-in.
[[nodiscard]] Number CallNamed(std::string_view name, std::string_view arguments);
// Evaluates the first `count` (0..3) arguments, left to right, into
// `values`; a missing one is empty (code 1).
void EvaluateArguments(const CallArguments& arguments, int count, std::array<Number, 3>& values);
// Calls the function in slot `index` with `arguments`. On a failed push
// (code 15) it gives 1.0 at once and leaves its pushes on the stack.
[[nodiscard]] Number CallUserFunction(int index, const CallArguments& arguments);

// Each body as a call evaluates it, made when the function is defined: the
// body upper-cased, placeholders kept, and its steps once taken.
struct PreparedBody {
    LineText text;
    PreparedText steps;
};
namespace detail {
extern std::array<PreparedBody, UserFunctionCount + 1> PreparedBodies;
}
// CallUserFunction once the arguments have been evaluated, the first
// `count` (its parameter count) of `values`, with the body evaluated by
// `evaluate(body)`: the evaluator takes a body's steps itself, without a
// call between.
template <typename EvaluateBody>
Number CallWithValues(int index, int count, const std::array<Number, 3>& values,
                      EvaluateBody evaluate) {
    // The markers go straight into Bound: a binding put together elsewhere
    // byte by byte and then copied whole would have to wait for its bytes.
    const PlaceholderBinding caller = Bound;
    for (int k = 0; k < count; ++k) {
        Bound.markers[static_cast<std::size_t>(k)] = PushValue(values[static_cast<std::size_t>(k)]);
        if (ErrorCode == TempStackOverflow) {
            // The body is not evaluated, and these pushes stay counted.
            Bound = caller;
            return 1.0;
        }
    }
    Bound.count = count;
    const Number value = evaluate(detail::PreparedBodies[static_cast<std::size_t>(index)]);
    Bound = caller;
    PopValues(count);
    return value;
}

}  // namespace vorlix
