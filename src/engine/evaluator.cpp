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
// What each step does with the values is written once: the operators,
// names and markers in engine/operations.h, calls in engine/call_step.h.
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
// Stack one step may take down to the next one's check, with a wide
// margin over the deepest steps measured (a few KiB; some three times as
// much under the address sanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uintptr_t StepStackBound = std::uintptr_t{96} << 10;
#else
constexpr std::uintptr_t StepStackBound = std::uintptr_t{32} << 10;
#endif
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

using detail::PlanEntry;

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

// ---- the plain step -------------------------------------------------------

Number RunPlainStep(const char* text, const StepPlan& plan, PlanRef ref);

// A quiet plain step of the text at `text` whose plan is held at `entry`
// (a plan is kept only for a text that passed the checks, and the text of
// a held link is the one it was kept for). A literal or a stored marker
// takes no frame of its own.
inline Number HeldPlainStep(const char* text, const PlanEntry& entry) {
    ++StepClock;
    const StepPlan& plan = entry.plan;
    if (plan.kind == StepKind::Literal) return plan.literal;
    Number value = 0.0;
    if (plan.kind == StepKind::Marker &&
        StoredMarker(Byte(BoundCharacter(text[plan.begin])), value))
        return value;
    ++StepDepth;
    value = RunPlainStep(text, plan, entry.self);
    --StepDepth;
    return value;
}

// The plain step of `text`: the checks that every step makes, then its
// plan, found by `find`.
template <typename Find>
Number PlainStep(std::string_view text, Find find) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    if (text.empty()) return SetError(EmptyStatement);
    if (text.size() >= 80) return SetError(ExpressionTooLong);
    const KeptPlan kept = find();
    ++StepDepth;
    const Number value = RunPlainStep(text.data(), *kept.plan, kept.ref);
    --StepDepth;
    return value;
}

[[gnu::noinline]] Number LinkedPlainStepByLookup(std::string_view text, PlanRef parent, int link) {
    return PlainStep(text, [=] { return LinkedPlan(parent, link, text); });
}

// The plain step of the `size` characters at `text`, the text that the
// plan kept at `parent` evaluates as `link`: with the checks passing and
// the link holding, without a lookup.
inline Number LinkedPlainStep(const char* text, std::size_t size, PlanRef parent, int link) {
    if (QuietStep())
        if (const PlanEntry* entry = detail::HeldLink(parent, link))
            return HeldPlainStep(text, *entry);
    return LinkedPlainStepByLookup(std::string_view(text, size), parent, link);
}

// The arguments of a plain step's call, reached through the links of its
// kept plan (engine/call_step.h says what an accessor gives).
struct PlainArguments {
    std::string_view text;
    ArgumentSplit split;  // a copy: a lookup below may give the plan's entry to another text
    PlanRef call;

    [[nodiscard]] std::string_view Piece(int k) const { return split.Piece(text, k); }
    [[nodiscard]] Number EvaluateLink(int link, std::string_view piece) const {
        return LinkedPlainStep(piece.data(), piece.size(), call, link);
    }
    [[nodiscard]] Number Evaluate(int k) const { return EvaluateLink(FirstArgument + k, Piece(k)); }
    [[nodiscard]] Number EvaluateWhole() const { return EvaluateLink(WholeArguments, text); }
    [[nodiscard]] static int Function(const StepPlan& plan) { return CalledFunction(plan); }
    [[nodiscard]] CallArguments Erased() const { return CallArguments(text, split, call); }
    [[nodiscard]] static Number EvaluateBody(PreparedBody& body);
};

// The plain step once its text has passed the checks: what its plan says.
// What the plan holds is read before anything is evaluated (a lookup
// below may give its entry to another text).
Number RunPlainStep(const char* text, const StepPlan& plan, PlanRef ref) {
    const char* const work = text + plan.begin;
    const std::size_t size = plan.end - plan.begin;
    switch (plan.kind) {
        case StepKind::Marker: return MarkerStepValue(work[0]);
        case StepKind::Literal: return plan.literal;
        case StepKind::Infix: {
            // Both operands, the left one first, whatever happens in it.
            const std::size_t at = plan.at;
            const InfixOp op = plan.op;
            const Number left = LinkedPlainStep(work, at - 1, ref, LeftOperand);
            const Number right = LinkedPlainStep(work + at, size - at, ref, RightOperand);
            return Infix(op, left, right);
        }
        case StepKind::Negate:
            return Negated(LinkedPlainStep(work + 1, size - 1, ref, LeftOperand));
        case StepKind::Name: return NameStepValue(std::string_view(work, size), plan);
        case StepKind::Call: break;
    }
    const std::string_view call(work, size);
    return CallStep(call, plan, PlainArguments{ArgumentText(call, plan.open), plan.arguments, ref});
}

// ---- the prepared step and the block --------------------------------------

Number RunPreparedStep(const char* text, PreparedText& prepared, int k);

// Step k of `prepared` once its checks have passed: a literal or a stored
// marker without a frame of its own, else what its plan says in a frame.
VORLIX_HOT_INLINE Number PreparedStepAfterChecks(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    const StepPlan& plan = step.plan;
    if (plan.kind == StepKind::Literal) return plan.literal;
    if (plan.kind == StepKind::Marker) return MarkerStepValue(text[step.work]);
    ++StepDepth;
    const Number value = RunPreparedStep(text, prepared, k);
    --StepDepth;
    return value;
}

[[gnu::noinline]] Number PreparedStepWithChecks(const char* text, PreparedText& prepared, int k) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    return PreparedStepAfterChecks(text, prepared, k);
}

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
            case BlockOpKind::Builtin:
                top = OneArgumentBuiltin(static_cast<BuiltinId>(op->code), top);
                break;
            case BlockOpKind::MinMax:
                top = MinMaxOf(static_cast<BuiltinId>(op->code) == BuiltinId::Max, below[--waiting],
                               top);
                break;
        }
    }
    return top;
}

// Step k of `prepared`, whose text starts at `text`: the checks, then what
// its plan says; as a block when it has one and all its steps are quiet
// (their checks pass with nothing to report).
VORLIX_HOT_INLINE Number PreparedStepValue(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    if (step.blockSize != 0 && StepClock + step.blockSize <= StepAlarm &&
        StepDepth + step.blockDepth < QuietDepth)
        return RunBlock(text, prepared, step);
    if (!QuietStep()) return PreparedStepWithChecks(text, prepared, k);
    ++StepClock;
    return PreparedStepAfterChecks(text, prepared, k);
}

// EvaluatePrepared, taken inline where a call evaluates a body.
VORLIX_HOT_INLINE Number PreparedTextValue(std::string_view text, PreparedText& prepared) {
    if (text.empty() || text.size() >= 80) return EvaluateStep(text);
    const int root = prepared.Root(text);
    if (!prepared.BlocksMade(FunctionTableVersion))
        prepared.MakeBlocks(text.data(), FunctionTableVersion);
    return PreparedStepValue(text.data(), prepared, root);
}

Number PlainArguments::EvaluateBody(PreparedBody& body) {
    return PreparedTextValue(body.text.View(), body.steps);
}

// LinkedPreparedStep of a link not taken yet, or of a piece evaluated as
// a plain step.
[[gnu::noinline]] Number LinkedPreparedStepByLinking(const char* text, PreparedText& prepared,
                                                     int k, int link, std::string_view piece) {
    const int next = prepared.Link(text, k, link, piece);
    if (next == PreparedText::PlainText) return EvaluateStep(piece);
    return PreparedStepValue(text, prepared, next);
}

// EvaluateStep of `piece`, the text that step k of `prepared` evaluates
// as `link`.
VORLIX_HOT_INLINE Number LinkedPreparedStep(const char* text, PreparedText& prepared, int k,
                                            int link, std::string_view piece) {
    const int next = prepared.Step(k).linked[static_cast<std::size_t>(link)];
    // One test for a step at hand; a link not taken yet or taken as a
    // plain text (0 or 0xFF) goes the longer way.
    if (static_cast<unsigned>(next - 1) < PreparedText::Capacity)
        return PreparedStepValue(text, prepared, next);
    return LinkedPreparedStepByLinking(text, prepared, k, link, piece);
}

// The arguments of step k's call, reached by index through the prepared
// steps of `text` (engine/call_step.h says what an accessor gives).
struct PreparedArguments {
    const char* text;
    PreparedText& prepared;
    int k;
    std::string_view arguments;
    const ArgumentSplit& split;  // prepared steps stay where they are

    [[nodiscard]] std::string_view Piece(int j) const { return split.Piece(arguments, j); }
    VORLIX_HOT_INLINE Number EvaluateLink(int link, std::string_view piece) const {
        return LinkedPreparedStep(text, prepared, k, link, piece);
    }
    VORLIX_HOT_INLINE Number Evaluate(int j) const {
        return EvaluateLink(FirstArgument + j, Piece(j));
    }
    VORLIX_HOT_INLINE Number EvaluateWhole() const {
        return EvaluateLink(WholeArguments, arguments);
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
    [[nodiscard]] CallArguments Erased() const {
        return CallArguments(arguments, split, prepared, text, k);
    }
    VORLIX_HOT_INLINE static Number EvaluateBody(PreparedBody& body) {
        return PreparedTextValue(body.text.View(), body.steps);
    }
};

// Step k of `prepared`, neither a literal nor a marker, once its checks
// have passed: what its plan says.
[[gnu::noinline]] Number RunPreparedStep(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    const StepPlan& plan = step.plan;
    const char* const work = text + step.work;
    const std::size_t size = plan.end - plan.begin;
    switch (plan.kind) {
        case StepKind::Marker:
        case StepKind::Literal: break;  // PreparedStepAfterChecks has taken them
        case StepKind::Infix: {
            const std::size_t at = plan.at;
            const InfixOp op = plan.op;
            const Number left =
                LinkedPreparedStep(text, prepared, k, LeftOperand, std::string_view(work, at - 1));
            const Number right = LinkedPreparedStep(text, prepared, k, RightOperand,
                                                    std::string_view(work + at, size - at));
            return Infix(op, left, right);
        }
        case StepKind::Negate:
            return Negated(LinkedPreparedStep(text, prepared, k, LeftOperand,
                                              std::string_view(work + 1, size - 1)));
        case StepKind::Name: return NameStepValue(std::string_view(work, size), plan);
        case StepKind::Call: break;
    }
    const std::string_view call(work, size);
    return CallStep(
        call, plan,
        PreparedArguments{text, prepared, k, ArgumentText(call, plan.open), plan.arguments});
}

}  // namespace

bool EvaluationAbandoned() {
    return AbandonCode != NoError;
}

Number EvaluateStep(std::string_view text) {
    return PlainStep(text, [text] { return PlanStep(text); });
}

Number CallArguments::EvaluateLink(int link, std::string_view piece) const {
    if (prepared != nullptr) return LinkedPreparedStep(preparedText, *prepared, step, link, piece);
    return LinkedPlainStep(piece.data(), piece.size(), call, link);
}

Number EvaluatePrepared(std::string_view text, PreparedText& prepared) {
    return PreparedTextValue(text, prepared);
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
