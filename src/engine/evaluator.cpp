// evaluator.cpp — Evaluate and the three ways a step is taken.
//
// A step is taken in one of three ways, which differ only in how the step
// reaches its plan and the values of the texts it evaluates:
//   the plain step     finds its plan in the plan table (engine/step_plan.h)
//                      and the plans below it through the table's links;
//   the prepared step  a step of a text kept prepared (a function body, a
//                      method's text: engine/prepared_text.h), which reaches
//                      the steps below it by index;
//   the block          a prepared step whose steps are all pure, taken as
//                      one run of operations when all of them are quiet.
// What each step does is written once, StepValue and the operations in
// engine/operations.h and the calls in engine/call_step.h, as templates
// over the way (PlainWay, PreparedWay here); the block takes the same
// operations. The names of each way's parts are mapped in
// src/engine/README.md.
#include "engine/evaluator.h"

#include <array>
#include <numbers>

#include "base/char_class.h"
#include "base/interrupt.h"
#include "base/number_text.h"
#include "base/stack_room.h"
#include "engine/builtins.h"
#include "engine/call_step.h"
#include "engine/inlining.h"
#include "engine/names.h"
#include "engine/operations.h"
#include "engine/plan_table.h"
#include "engine/settings.h"
#include "engine/step_plan.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "machine/machine.h"  // engine → machine: the work tick only

namespace vorlix {

constinit ErrorNumber ErrorCode = NoError;
constinit Number AngleFactor = 1.0;
constinit Number QuarterTurn = 0.0;
constinit std::uint64_t StepBudget = NoStepBudget;

namespace {

// The state of the running evaluation beyond ErrorCode: how deep the steps
// nest now and why it was abandoned (NoError: it runs).
constinit int StepDepth = 0;
constinit ErrorNumber AbandonCode = NoError;
// Below this depth a step cannot reach StackFloor (base/stack_room.h) and
// needs no look at the stack: StepDepthLimit when the stack holds every
// evaluation, less on a short one, where the steps beyond it look at
// where their frame lies. Fixed by Evaluate from the room it starts with.
constinit int QuietDepth = StepDepthLimit;
// Steps of every evaluation since the start. The work tick comes at every
// multiple of WorkTickSteps, so it goes on across the many short
// evaluations of a command; the running evaluation may go on up to
// BudgetEnd, StepBudget steps beyond where it started (the end of the
// clock when there is no budget).
constinit std::uint64_t StepClock = 0;
constinit std::uint64_t BudgetEnd = NoStepBudget;
// Below this clock a step needs no check but its depth: no tick is due,
// the budget is not reached, nothing was abandoned and no stop was
// requested (then it is 0). A request that comes while steps run quietly
// (from a signal handler or another thread) is seen at the next tick at
// the latest.
constinit std::uint64_t StepAlarm = WorkTickSteps - 1;

void SetAlarm() {
    const std::uint64_t beforeTick = StepClock | (WorkTickSteps - 1);
    StepAlarm = AbandonCode != NoError || InterruptRequested()
                    ? 0
                    : (BudgetEnd < beforeTick ? BudgetEnd : beforeTick);
}

Number Abandon(ErrorNumber code) {
    AbandonCode = code;
    StepAlarm = 0;
    return SetError(code);
}

// What the expression pre-pass makes of a character: 0 refused, a blank
// for a blank (dropped), else the character upper-cased.
constexpr std::array<char, 256> MakePrePassForms() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] =
            IsRefused(static_cast<char>(c)) ? '\0' : UpperChar(static_cast<char>(c));
    table[' '] = ' ';
    return table;
}
constexpr std::array<char, 256> PrePassForms = MakePrePassForms();
// The characters the pre-pass does more with than keep: blanks, refused
// characters and parentheses.
constexpr std::array<bool, 256> MakePrePassSpecial() {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
        const char form = PrePassForms[c];
        table[c] = form == '\0' || form == ' ' || form == '(' || form == ')';
    }
    return table;
}
constexpr std::array<bool, 256> PrePassSpecial = MakePrePassSpecial();

// True when the next step passes its checks with nothing to report: no
// tick due, the budget not reached, nothing abandoned or requested to
// stop, the depth below its limit.
inline bool QuietStep() {
    return StepClock < StepAlarm && StepDepth < QuietDepth;
}

// True when a step may begin here without coming too close to the end of
// a short stack.
[[gnu::noinline]] bool StackHasRoom() {
    return VORLIX_FRAME_ADDRESS() > StackFloor;
}

// The checks every step makes, in their order, for a step that is not
// quiet: false, with the step's value in `value`, when the step ends in
// them.
bool PassChecks(Number& value) {
    value = 1.0;
    if (AbandonCode != NoError) return false;
    if (InterruptRequested()) return Abandon(Interrupted), false;
    if (++StepClock > BudgetEnd) return Abandon(ExpressionTooLong), false;
    if ((StepClock & (WorkTickSteps - 1)) == 0) WorkTick();
    SetAlarm();
    if (StepDepth >= StepDepthLimit || (StepDepth >= QuietDepth && !StackHasRoom()))
        return Abandon(TempStackOverflow), false;
    return true;
}

// A step whose checks have passed, planned as `plan`, whose plan's part of
// the text starts at `work`, when it is a literal or a marker: true, and
// its value in `value`, at once, without a frame of its own (neither
// evaluates a text below it).
VORLIX_HOT_INLINE bool LeafStep(const StepPlan& plan, const char* work, Number& value) {
    if (plan.kind == StepKind::Literal) {
        value = plan.literal;
        return true;
    }
    if (plan.kind == StepKind::Marker) {
        value = MarkerStepValue(work[0]);
        return true;
    }
    return false;
}

// A step whose checks have passed, in a frame of its own, one level
// deeper: StepValue of it the way of the plain step (its plan kept at
// `ref`) or of the prepared step (step k of `prepared`). These frames are
// what nesting steps stack up.
Number RunPlainStep(const char* text, const StepPlan& plan, PlanRef ref);
Number RunPreparedStep(const char* text, PreparedText& prepared, int k);

// ---- the plain step -------------------------------------------------------

// The plain step of `text`: the checks that every step makes, then its
// plan, found by `find`.
template <typename Find>
Number PlainStepChecked(std::string_view text, Find find) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    if (text.empty()) return SetError(EmptyStatement);
    if (text.size() > LongestStepText) return SetError(ExpressionTooLong);
    const KeptPlan kept = find();
    const StepPlan& plan = *kept.plan;
    if (Number value = 0.0; LeafStep(plan, text.data() + plan.begin, value)) return value;
    return RunPlainStep(text.data(), plan, kept.ref);
}

// PlainLink of a step that is not quiet or whose plan is not held.
[[gnu::noinline]] Number PlainLinkChecked(std::string_view text, PlanRef parent, int link) {
    return PlainStepChecked(text, [=] { return LinkedPlan(parent, link, text); });
}

// The plain step of the `size` characters at `text`, the text that the
// plan kept at `parent` evaluates as `link`. A quiet step whose link holds
// needs neither its checks nor a lookup: a plan is kept only for a text
// that passed them, and the text of a held link is the one it was kept
// for. Out of line, so that the frame of RunPlainStep, which nesting
// steps stack up, holds none of it.
[[gnu::noinline]] Number PlainLink(const char* text, std::size_t size, PlanRef parent, int link) {
    if (QuietStep())
        if (const detail::PlanEntry* entry = detail::HeldLink(parent, link)) {
            ++StepClock;
            const StepPlan& plan = entry->plan;
            if (Number value = 0.0; LeafStep(plan, text + plan.begin, value)) return value;
            return RunPlainStep(text, plan, entry->self);
        }
    return PlainLinkChecked(std::string_view(text, size), parent, link);
}

// ---- the prepared step and the block --------------------------------------

// The block of `step` (a prepared text starting at `text`) when all its
// steps are quiet: their work in their order, codes set as they would set
// them. No step of a block evaluates another text or decides what to
// take, so none of them can change whether the ones after it are quiet.
[[gnu::noinline]] Number RunBlock(const char* text, const PreparedText& prepared,
                                  const PreparedStep& step) {
    StepClock += step.blockSize;  // one operation per step
    // The top value stays in `top`; the ones below it wait in `below`.
    std::array<Number, PreparedText::BlockCapacity> below;
    std::size_t waiting = 0;
    Number top = 0.0;
    const auto push = [&](Number value) {
        below[waiting++] = top;
        top = value;
    };
    const BlockOp* op = prepared.Block(step);
    for (const BlockOp* const end = op + step.blockSize; op != end; ++op) {
        switch (op->kind) {
            case BlockOpKind::Literal: push(prepared.Step(op->at).plan.literal); break;
            case BlockOpKind::Marker: push(MarkerStepValue(text[op->at])); break;
            case BlockOpKind::Name: {
                const PreparedStep& name = prepared.Step(op->at);
                const StepPlan& plan = name.plan;
                push(NameValue(std::string_view(text + name.work, plan.end - plan.begin),
                               plan.constant, plan.nameKey));
                break;
            }
            // Each operator's own case, so that Infix is taken for it alone.
            case BlockOpKind::Add: top = Infix(InfixOp::Add, below[--waiting], top); break;
            case BlockOpKind::Subtract:
                top = Infix(InfixOp::Subtract, below[--waiting], top);
                break;
            case BlockOpKind::Multiply:
                top = Infix(InfixOp::Multiply, below[--waiting], top);
                break;
            case BlockOpKind::Divide: top = Infix(InfixOp::Divide, below[--waiting], top); break;
            case BlockOpKind::Power: top = Infix(InfixOp::Power, below[--waiting], top); break;
            case BlockOpKind::Negate: top = Negated(top); break;
            case BlockOpKind::WholeBuiltin:
                top = OneArgumentBuiltin(static_cast<BuiltinId>(op->code), top);
                break;
            case BlockOpKind::FirstTwoBuiltin:
                top = TwoArgumentBuiltin(static_cast<BuiltinId>(op->code), below[--waiting], top);
                break;
        }
    }
    return top;
}

// Step k of `prepared` with the checks that every step makes.
[[gnu::noinline]] Number PreparedStepChecked(const char* text, PreparedText& prepared, int k) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    const PreparedStep& step = prepared.Step(k);
    if (Number value = 0.0; LeafStep(step.plan, text + step.work, value)) return value;
    return RunPreparedStep(text, prepared, k);
}

// Step k of `prepared`, whose text starts at `text`: as a block when it
// has one and all its steps are quiet (their checks pass with nothing to
// report), else with its checks, which a quiet step needs none of.
VORLIX_HOT_INLINE Number PreparedStepAt(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    if (step.blockSize != 0 && StepClock + step.blockSize <= StepAlarm &&
        StepDepth + step.blockDepth < QuietDepth)
        return RunBlock(text, prepared, step);
    if (!QuietStep()) return PreparedStepChecked(text, prepared, k);
    ++StepClock;
    if (Number value = 0.0; LeafStep(step.plan, text + step.work, value)) return value;
    return RunPreparedStep(text, prepared, k);
}

// EvaluatePrepared, taken inline where a call evaluates a body.
VORLIX_HOT_INLINE Number PreparedRoot(std::string_view text, PreparedText& prepared) {
    if (text.empty() || text.size() > LongestStepText) return EvaluateStep(text);
    const int root = prepared.Root(text);
    if (!prepared.BlocksMade(FunctionTableVersion))
        prepared.MakeBlocks(text.data(), FunctionTableVersion);
    return PreparedStepAt(text.data(), prepared, root);
}

// PreparedLink of a link not taken yet, or of a piece evaluated as a
// plain step.
[[gnu::noinline]] Number PreparedLinkFirst(const char* text, PreparedText& prepared, int k,
                                           int link, std::string_view piece) {
    const int next = prepared.Link(text, k, link, piece);
    if (next == PreparedText::PlainText) return EvaluateStep(piece);
    return PreparedStepAt(text, prepared, next);
}

// EvaluateStep of `piece`, the text that step k of `prepared` evaluates
// as `link`.
VORLIX_HOT_INLINE Number PreparedLink(const char* text, PreparedText& prepared, int k, int link,
                                      std::string_view piece) {
    const int next = prepared.Step(k).linked[static_cast<std::size_t>(link)];
    // One test for a step at hand; a link not taken yet or taken as a
    // plain text (0 or 0xFF) goes the longer way.
    if (static_cast<unsigned>(next - 1) < PreparedText::Capacity)
        return PreparedStepAt(text, prepared, next);
    return PreparedLinkFirst(text, prepared, k, link, piece);
}

// ---- the two ways ---------------------------------------------------------

// A plain step's way: the texts below it through the links of its plan,
// kept at `step` in the plan table.
struct PlainWay {
    static constexpr bool PlansStay = false;
    PlanRef step;

    [[nodiscard]] Number EvaluateLink(int link, std::string_view piece) const {
        return PlainLink(piece.data(), piece.size(), step, link);
    }
    [[nodiscard]] static int Function(const StepPlan& plan) { return CalledFunction(plan); }
    [[nodiscard]] AnyWay Erased() const { return AnyWay{step}; }
    [[nodiscard]] static Number EvaluateBody(PreparedBody& body) {
        return PreparedRoot(body.text.View(), body.steps);
    }
};

// A prepared step's way: step k of the prepared text at `text`, the texts
// below it by index.
struct PreparedWay {
    static constexpr bool PlansStay = true;  // prepared steps stay where they are
    const char* text;
    PreparedText& prepared;
    int k;

    VORLIX_HOT_INLINE Number EvaluateLink(int link, std::string_view piece) const {
        return PreparedLink(text, prepared, k, link, piece);
    }
    // The lookup is kept with the step while the function table stays the same.
    [[nodiscard]] int Function(const StepPlan& plan) const {
        PreparedStep& step = prepared.Step(k);
        if (step.functionsSeen != FunctionTableVersion) {
            step.function = static_cast<std::uint8_t>(CalledFunction(plan));
            step.functionsSeen = FunctionTableVersion;
        }
        return step.function;
    }
    [[nodiscard]] AnyWay Erased() const { return AnyWay{0, &prepared, text, k}; }
    VORLIX_HOT_INLINE static Number EvaluateBody(PreparedBody& body) {
        return PreparedRoot(body.text.View(), body.steps);
    }
};

Number RunPlainStep(const char* text, const StepPlan& plan, PlanRef ref) {
    ++StepDepth;
    const Number value = StepValue(plan, text + plan.begin, PlainWay{ref});
    --StepDepth;
    return value;
}

[[gnu::noinline]] Number RunPreparedStep(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    ++StepDepth;
    const Number value = StepValue(step.plan, text + step.work, PreparedWay{text, prepared, k});
    --StepDepth;
    return value;
}

}  // namespace

bool EvaluationAbandoned() {
    return AbandonCode != NoError;
}

Number EvaluateStep(std::string_view text) {
    return PlainStepChecked(text, [text] { return PlanStep(text); });
}

Number AnyWay::EvaluateLink(int link, std::string_view piece) const {
    if (prepared != nullptr) return PreparedLink(preparedText, *prepared, step, link, piece);
    return PlainLink(piece.data(), piece.size(), plan, link);
}

Number EvaluatePrepared(std::string_view text, PreparedText& prepared) {
    return PreparedRoot(text, prepared);
}

Number Evaluate(const LineText& text) {
    AngleFactor = AngleMode == Degrees ? std::numbers::pi / 180
                  : AngleMode == Gon   ? std::numbers::pi / 200
                                       : 1.0;
    QuarterTurn = AngleMode == Degrees ? 90.0 : AngleMode == Gon ? 100.0 : 0.0;
    char upper[LineText::Capacity];
    std::size_t length = 0;
    int depth = 0;
    const std::size_t count = text.Length();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = Byte(text[i]);
        const char c = PrePassForms[b];
        if (PrePassSpecial[b]) {
            if (c == ' ') continue;
            if (c == '\0') {
                ErrorCode = InvalidCharacter;
                return 0.0;
            }
            if (c == '(') ++depth;
            if (c == ')' && --depth < 0) {
                ErrorCode = ParenthesisError;
                return 0.0;
            }
        }
        upper[length++] = c;
    }
    if (depth != 0) {
        ErrorCode = ParenthesisError;
        return 0.0;
    }
    ErrorCode = NoError;
    ClearTempStack();
    StepDepth = 0;
    QuietDepth = StepDepthLimit;
    if (StackFloor != 0) {
        const std::uintptr_t here = VORLIX_FRAME_ADDRESS();
        const std::uintptr_t room = here > StackFloor ? here - StackFloor : 0;
        if (room / StepStackBound < static_cast<std::uintptr_t>(StepDepthLimit))
            QuietDepth = static_cast<int>(room / StepStackBound);
    }
    AbandonCode = NoError;
    BudgetEnd = StepClock + StepBudget < StepClock ? UINT64_MAX : StepClock + StepBudget;
    SetAlarm();
    Bound = {};
    const Number value = EvaluateStep(std::string_view(upper, length));
    if (AbandonCode != NoError) {
        ErrorCode = AbandonCode;
        AbandonCode = NoError;
        SetAlarm();
        ClearTempStack();
        return 1.0;
    }
    return value;
}

}  // namespace vorlix
