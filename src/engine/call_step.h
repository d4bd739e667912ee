// call_step.h — what a call step is and what it does.
//
// Engine-internal. A call name(arguments) goes, in this order, to a
// numerical method (a name with a method character), to the used user
// function of that name (which hides a built-in of the same name), else
// to the built-in of that name (code 7 for none). That choice and what
// each built-in takes from its arguments (the table Builtins says what)
// are written here once, as templates over the way the arguments are
// reached: Arguments<Way> is the one accessor, and `Way` how the call
// reaches the steps below it — the plain step's, the prepared step's
// (engine/evaluator.cpp) or AnyWay, which stands for either and serves
// the callers outside a step (a numerical method, a name standing for a
// function without parameters). A way gives
//   EvaluateLink(link, text) the value of `text`, a piece the call evaluates as `link`
//   Function(plan)           the used user function a plain name reaches, 0 for none
//   Erased()                 the same way as an AnyWay
//   EvaluateBody(body)       (static) the value of a user function's body
//   PlansStay                (static) whether the call's plan stays where it is while
//                            the steps below it are taken
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "base/error_codes.h"
#include "base/number.h"
#include "base/short_string.h"
#include "engine/builtins.h"
#include "engine/evaluator.h"
#include "engine/inlining.h"
#include "engine/prepared_text.h"
#include "engine/step_plan.h"
#include "engine/syntax.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"

namespace vorlix {

// Each body as a call evaluates it, made when the function is defined and
// reset when its slot changes: the body upper-cased, placeholders kept,
// and its steps once taken.
struct PreparedBody {
    LineText text;
    PreparedText steps;
};
namespace detail {
extern std::array<PreparedBody, UserFunctionCount + 1> PreparedBodies;
}

// The used user function a call by the plain name of `plan` reaches in
// the function table as it is now; 0 for none (then the built-in of that
// name). Every way of taking a call asks this, and a block is made only
// where it answers 0.
[[nodiscard]] inline int CalledFunction(const StepPlan& plan) {
    return UsedFunction(plan.nameKey);
}

// The way of a call outside a step, or of a step of either way taken
// through no template: a plan (0: none) whose links lead to the plans of
// the pieces, or a step of a prepared text.
struct AnyWay {
    static constexpr bool PlansStay = false;
    PlanRef plan = 0;
    PreparedText* prepared = nullptr;  // with the step's text `preparedText` and its step
    const char* preparedText = nullptr;
    int step = 0;

    // EvaluateStep of `piece`, the text the call evaluates as `link`.
    [[nodiscard]] Number EvaluateLink(int link, std::string_view piece) const;
    [[nodiscard]] static int Function(const StepPlan& plan) { return CalledFunction(plan); }
    [[nodiscard]] AnyWay Erased() const { return *this; }
    [[nodiscard]] static Number EvaluateBody(PreparedBody& body) {
        return EvaluatePrepared(body.text.View(), body.steps);
    }
};

// The arguments of a call, the text between its parentheses, reached the
// way `Way` says.
template <typename Way>
struct Arguments {
    std::string_view text;
    // Where the plan stays, the plan's own split; else a copy, since a
    // lookup below may give the plan's entry to another text.
    std::conditional_t<Way::PlansStay, const ArgumentSplit&, ArgumentSplit> split;
    Way way;

    // The text of argument k (0..2; empty beyond the last).
    [[nodiscard]] std::string_view Piece(int k) const { return split.Piece(text, k); }
    VORLIX_HOT_INLINE Number EvaluateLink(int link, std::string_view piece) const {
        return way.EvaluateLink(link, piece);
    }
    // The value of argument k.
    VORLIX_HOT_INLINE Number Evaluate(int k) const {
        return EvaluateLink(FirstArgument + k, Piece(k));
    }
    // The value of the whole argument text, commas included.
    VORLIX_HOT_INLINE Number EvaluateWhole() const { return EvaluateLink(WholeArguments, text); }
    [[nodiscard]] int Function(const StepPlan& plan) const { return way.Function(plan); }
    // The same arguments reached through AnyWay.
    [[nodiscard]] Arguments<AnyWay> Erased() const { return {text, split, way.Erased()}; }
};
using CallArguments = Arguments<AnyWay>;

// The arguments `text` of a call outside a step, split here.
[[nodiscard]] inline CallArguments OutsideArguments(std::string_view text) {
    return {text, SplitArguments(text), AnyWay{}};
}

// The first `count` (0..3) arguments, left to right, into `values`; a
// missing one is empty (code 1).
template <typename Way>
VORLIX_HOT_INLINE void EvaluateArguments(const Arguments<Way>& arguments, int count,
                                         std::array<Number, 3>& values) {
    for (int k = 0; k < count; ++k) values[static_cast<std::size_t>(k)] = arguments.Evaluate(k);
}

// The user function in slot `index`, called with the values of the first
// `count` (its parameter count) of `values`: they are pushed onto the
// temporary value stack, its body is evaluated by `evaluate(body)` with
// the placeholders bound to their markers, and they are popped. On a
// failed push (code 15) it gives 1.0 at once and leaves its pushes on the
// stack.
template <typename EvaluateBody>
VORLIX_HOT_INLINE Number CallWithValues(int index, int count, const std::array<Number, 3>& values,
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

// The call of the user function in slot `index`: its arguments, then its body.
template <typename Way>
VORLIX_HOT_INLINE Number CallUserFunction(int index, const Arguments<Way>& arguments) {
    const int count = FunctionTable[static_cast<std::size_t>(index)].paramCount;
    std::array<Number, 3> values{};
    EvaluateArguments(arguments, count, values);
    return CallWithValues(index, count, values,
                          [](PreparedBody& body) { return Way::EvaluateBody(body); });
}

// Whether the comparison `condition`, split as `comparison` says, holds:
// code 17 before either side is evaluated when it is malformed; the sides
// are the texts the call evaluates as its condition sides.
template <typename Way>
VORLIX_HOT_INLINE bool ConditionHolds(std::string_view condition, ComparisonPlan comparison,
                                      const Arguments<Way>& arguments) {
    if (comparison.op == CompareOp::Malformed) {
        ErrorCode = InvalidComparison;
        return false;
    }
    const Number left =
        arguments.EvaluateLink(ConditionLeft, condition.substr(0, comparison.first - 1));
    const Number right = arguments.EvaluateLink(ConditionRight, condition.substr(comparison.last));
    return Compared(comparison.op, left, right);
}

// The call of the built-in `id`, taking what the table Builtins says;
// `comparison` is the plan of an IF condition (the first argument).
template <typename Way>
VORLIX_HOT_INLINE Number CallBuiltin(BuiltinId id, ComparisonPlan comparison,
                                     const Arguments<Way>& arguments) {
    const BuiltinTakes takes = TakesOf(id);
    if (takes == BuiltinTakes::FirstTwo) {
        const Number a = arguments.Evaluate(0);
        const Number b = arguments.Evaluate(1);
        return TwoArgumentBuiltin(id, a, b);
    }
    if (takes == BuiltinTakes::Chosen) {
        // Only the chosen part is evaluated, and none once any code is set.
        const bool holds = ConditionHolds(arguments.Piece(0), comparison, arguments);
        if (ErrorCode != NoError) return 1.0;
        return arguments.Evaluate(holds ? 1 : 2);
    }
    // Whole, and Nothing (Unknown: code 7 once the argument is evaluated).
    return OneArgumentBuiltin(id, arguments.EvaluateWhole());
}

// A call by a name that selects no method: the user function in slot
// `function`, else (0) the built-in `builtin`.
template <typename Way>
VORLIX_HOT_INLINE Number NamedCall(int function, BuiltinId builtin, ComparisonPlan comparison,
                                   const Arguments<Way>& arguments) {
    if (function != 0) return CallUserFunction(function, arguments);
    return CallBuiltin(builtin, comparison, arguments);
}

// Every call that is not by a plain name: a numerical method, or a name
// holding placeholders, looked up as the text with the markers written in
// spells it (no built-in has such a name). `call` is the step's text,
// name(arguments).
[[nodiscard]] Number RoutedCall(std::string_view call, const StepPlan& plan,
                                const CallArguments& arguments);

// The call step `call`, name(arguments), planned as `plan`.
template <typename Way>
VORLIX_HOT_INLINE Number CallStep(std::string_view call, const StepPlan& plan,
                                  const Arguments<Way>& arguments) {
    if (plan.plainName)
        return NamedCall(arguments.Function(plan), plan.builtin, plan.comparison, arguments);
    return RoutedCall(call, plan, arguments.Erased());
}

// The call a name without "(" stands for when a function without
// parameters takes it: the call of `name` (cut to 6 characters) with
// empty arguments, as if "()" followed.
[[nodiscard]] Number CallByName(std::string_view name);

}  // namespace vorlix
