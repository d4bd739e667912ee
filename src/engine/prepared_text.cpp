// prepared_text.cpp — preparing the steps of a text.
#include "engine/prepared_text.h"

#include <algorithm>

#include "engine/builtins.h"
#include "engine/operations.h"
#include "engine/user_functions.h"

namespace vorlix {

namespace {

// The step of `text`, the characters from `from` on of a prepared text.
PreparedStep MakeStep(std::string_view text, std::size_t from) {
    PreparedStep step{*PlanStep(text).plan};
    step.from = static_cast<std::uint8_t>(from);
    step.to = static_cast<std::uint8_t>(from + text.size());
    step.work = static_cast<std::uint8_t>(from + step.plan.begin);
    return step;
}

}  // namespace

void PreparedText::PrepareRoot(std::string_view text) {
    steps_[0] = MakeStep(text, 0);
    count_ = 1;
    blocksFor_ = 0;
}

int PreparedText::Link(const char* text, int k, int link, std::string_view linkedText) {
    std::uint8_t& linked =
        steps_[static_cast<std::size_t>(k - 1)].linked[static_cast<std::size_t>(link)];
    if (linked != NotLinked) return linked;
    blocksFor_ = 0;  // a step more: the blocks may grow
    if (linkedText.empty()) return linked = PlainText;
    const auto from = static_cast<std::uint8_t>(linkedText.data() - text);
    const auto to = static_cast<std::uint8_t>(from + linkedText.size());
    // The same text may be linked from several steps (a call's only
    // argument and its whole argument text): one step serves them all.
    for (std::uint8_t i = 0; i < count_; ++i)
        if (steps_[i].from == from && steps_[i].to == to)
            return linked = static_cast<std::uint8_t>(i + 1);
    if (count_ == Capacity) return linked = PlainText;
    steps_[count_] = MakeStep(linkedText, from);
    return linked = ++count_;
}

void PreparedText::MakeBlocks(const char* text, std::uint32_t version) {
    for (std::uint8_t i = 0; i < count_; ++i) steps_[i].blockSize = 0;
    opCount_ = 0;
    // From the top: a step that is no block may hold blocks below it.
    std::array<std::uint8_t, Capacity> pending{};
    std::size_t waiting = 0;
    if (count_ != 0) pending[waiting++] = 1;
    while (waiting != 0) {
        const int k = pending[--waiting];
        if (Step(k).blockSize != 0 || MakeBlock(text, k)) continue;
        for (const std::uint8_t next : Step(k).linked)
            if (next != NotLinked && next != PlainText && Step(next).blockSize == 0 &&
                waiting < Capacity)
                pending[waiting++] = next;
    }
    blocksFor_ = version;
}

// Makes step k a block when it is not a leaf and it and all steps below it
// are pure and prepared.
bool PreparedText::MakeBlock(const char* text, int k) {
    PreparedStep& top = steps_[static_cast<std::size_t>(k - 1)];
    if (top.plan.kind == StepKind::Literal || top.plan.kind == StepKind::Marker) return false;
    const std::uint8_t from = opCount_;
    top.blockDepth = 0;
    if (!AddPure(text, k, 0, top)) {
        opCount_ = from;
        return false;
    }
    top.blockFrom = from;
    top.blockSize = static_cast<std::uint8_t>(opCount_ - from);
    return true;
}

// Adds the operations of step k, `depth` below the block's top, and of the
// steps below it (first), when they are all pure and prepared.
bool PreparedText::AddPure(const char* text, int k, int depth, PreparedStep& top) {
    const PreparedStep& step = Step(k);
    const StepPlan& plan = step.plan;
    top.blockDepth = std::max(top.blockDepth, static_cast<std::uint8_t>(depth));
    const auto below = [&](int link) {
        const int next = step.linked[static_cast<std::size_t>(link)];
        return next != NotLinked && next != PlainText && AddPure(text, next, depth + 1, top);
    };
    BlockOp op;
    switch (plan.kind) {
        case StepKind::Literal: op.at = static_cast<std::uint8_t>(k); break;
        case StepKind::Marker:
            op.kind = BlockOpKind::Marker;
            op.at = step.work;
            break;
        case StepKind::Infix:
            if (!below(LeftOperand) || !below(RightOperand)) return false;
            op.kind = BlockOpOf(plan.op);
            break;
        case StepKind::Negate:
            if (!below(LeftOperand)) return false;
            op.kind = BlockOpKind::Negate;
            break;
        case StepKind::Name:
            if (plan.placeholders) return false;  // its name depends on the call's markers
            // A name a function takes evaluates that function's body.
            if (plan.constant == NameConstant::None && NameFunction(plan.nameKey) != 0)
                return false;
            op.kind = BlockOpKind::Name;
            op.at = static_cast<std::uint8_t>(k);
            break;
        case StepKind::Call:
            if (!plan.plainName || CalledFunction(plan) != 0) return false;
            switch (TakesOf(plan.builtin)) {
                case BuiltinTakes::Whole:
                    if (!below(WholeArguments)) return false;
                    op.kind = BlockOpKind::WholeBuiltin;
                    break;
                case BuiltinTakes::FirstTwo:
                    if (!below(FirstArgument) || !below(FirstArgument + 1)) return false;
                    op.kind = BlockOpKind::FirstTwoBuiltin;
                    break;
                case BuiltinTakes::Chosen:  // decides what to evaluate
                case BuiltinTakes::Nothing: return false;
            }
            op.code = static_cast<std::uint8_t>(plan.builtin);
            break;
    }
    if (opCount_ == BlockCapacity) return false;
    ops_[opCount_++] = op;
    return true;
}

}  // namespace vorlix
