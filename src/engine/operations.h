// operations.h — what each step does with its values.
//
// Engine-internal. The operators, negation, a lone marker and a name are
// written here once, and StepValue takes a step of any kind by them, or,
// for a call, by engine/call_step.h. The plain step and the prepared step
// (engine/evaluator.cpp) differ only in the way they pass it, which says
// how a step reaches the values of the texts below it; the block takes the
// same operations on values it holds itself.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "base/error_codes.h"
#include "base/number.h"
#include "base/short_string.h"
#include "engine/builtins.h"
#include "engine/call_step.h"
#include "engine/evaluator.h"
#include "engine/inlining.h"
#include "engine/names.h"
#include "engine/step_plan.h"
#include "engine/syntax.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"

namespace vorlix {

// The infix operator `op` on its operands' values.
VORLIX_HOT_INLINE Number Infix(InfixOp op, Number left, Number right) {
    switch (op) {
        case InfixOp::Add: return Checked(left + right);
        case InfixOp::Subtract: return Checked(left - right);
        case InfixOp::Multiply: return Checked(left * right);
        case InfixOp::Divide:
            if (right == 0) return SetError(DivisionByZero);
            return Checked(left / right);
        case InfixOp::Power: break;
    }
    if (left == 0 && right == 0) return SetError(InvalidPower);
    if (left < 0 && right != std::trunc(right)) return SetError(InvalidPower);
    return Checked(Power(left, right));
}

// "-" and its operand's value.
VORLIX_HOT_INLINE Number Negated(Number value) {
    return Checked(-value);
}

// A lone marker `c` of the running text: its entry's value (a bound
// placeholder reads as its marker).
VORLIX_HOT_INLINE Number MarkerStepValue(char c) {
    const auto marker = Byte(BoundCharacter(c));
    if (Number value = 0.0; StoredMarker(marker, value)) return value;
    return MarkerValue(marker);
}

// The value of a name that is a constant, or the failure of a number text
// out of range.
inline Number ConstantValue(NameConstant constant) {
    switch (constant) {
        case NameConstant::Pi: return std::numbers::pi;
        case NameConstant::E: return std::numbers::e;
        case NameConstant::TooLarge: return SetError(Overflow);
        case NameConstant::BadExponent: return SetError(InvalidExponent);
        default: return VariableTable[LastResultSlot].value;
    }
}

// True and `value` set when the variable named by `key` is used.
VORLIX_HOT_INLINE bool VariableOf(std::uint64_t key, Number& value) {
    const int variable = FindVariable(NameIndex::Name(key));
    if (variable > UserVariableCount || !VariableTable[static_cast<std::size_t>(variable)].used)
        return false;
    value = VariableTable[static_cast<std::size_t>(variable)].value;
    return true;
}

// The used user function a name without "(" reaches (named by `key`): one
// without parameters; 0 for none.
[[nodiscard]] inline int NameFunction(std::uint64_t key) {
    const int index = UsedFunction(key);
    return index != 0 && FunctionTable[static_cast<std::size_t>(index)].paramCount == 0 ? index : 0;
}

// The value of the name `name` (a text without "("; `constant` and `key`
// as its plan has them): a constant, else a used variable, else the call
// of a function without parameters of that name, else 1.0 with code 2.
inline Number NameValue(std::string_view name, NameConstant constant, std::uint64_t key) {
    if (constant != NameConstant::None) return ConstantValue(constant);
    if (Number value = 0.0; VariableOf(key, value)) return value;
    if (NameFunction(key) != 0) return CallByName(name);
    return SetError(UnknownVariable);
}

// NameValue of a name holding placeholders: the text with the markers
// written in (no constant: it holds a character from 128 up). Kept out of
// the steps' frames, which recursion stacks up.
[[gnu::noinline]] inline Number BoundNameValue(std::string_view name) {
    const LineText bound = BoundText(name);
    return NameValue(bound.View(), NameConstant::None,
                     NameIndex::Key(bound.View().substr(0, CallName::Capacity)));
}

// The name step of `name`, planned as `plan`.
inline Number NameStepValue(std::string_view name, const StepPlan& plan) {
    if (plan.placeholders && Bound.count != 0) return BoundNameValue(name);
    return NameValue(name, plan.constant, plan.nameKey);
}

// The step planned as `plan`, whose plan's part of the text (the text
// without its enclosing parentheses) starts at `work`: what its kind says,
// the texts below it reached the way `way` says. What the plan holds is
// read before anything below it is evaluated, since a way whose plans do
// not stay may give the plan's entry to another text. (Both ways take a
// literal or a marker before they give a step a frame, but StepValue
// takes every kind.)
template <typename Way>
VORLIX_HOT_INLINE Number StepValue(const StepPlan& plan, const char* work, const Way& way) {
    const std::size_t size = plan.end - plan.begin;
    switch (plan.kind) {
        case StepKind::Marker: return MarkerStepValue(work[0]);
        case StepKind::Literal: return plan.literal;
        case StepKind::Infix: {
            // Both operands, the left one first, whatever happens in it.
            const std::size_t at = plan.at;
            const InfixOp op = plan.op;
            const Number left = way.EvaluateLink(LeftOperand, std::string_view(work, at - 1));
            const Number right =
                way.EvaluateLink(RightOperand, std::string_view(work + at, size - at));
            return Infix(op, left, right);
        }
        case StepKind::Negate:
            return Negated(way.EvaluateLink(LeftOperand, std::string_view(work + 1, size - 1)));
        case StepKind::Name: return NameStepValue(std::string_view(work, size), plan);
        case StepKind::Call: break;
    }
    const std::string_view call(work, size);
    return CallStep(call, plan, Arguments<Way>{ArgumentText(call, plan.open), plan.arguments, way});
}

}  // namespace vorlix
