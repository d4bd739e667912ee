// evaluator.cpp — Evaluate, EvaluateStep, the operator search, literals.
#include "engine/evaluator.h"

#include <array>
#include <numbers>

#include "base/char_class.h"
#include "base/interrupt.h"
#include "base/number_text.h"
#include "engine/builtins.h"
#include "engine/names.h"
#include "machine/machine.h"  // engine → machine: the work tick only
#include "engine/settings.h"
#include "engine/step_plan.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"

namespace vorlix {

constinit ErrorNumber ErrorCode = NoError;
constinit Number AngleFactor = 1.0;
constinit Number QuarterTurn = 0.0;
constinit std::uint64_t StepBudget = DefaultStepBudget;

namespace {

// The state of the running evaluation beyond ErrorCode: how deep the steps
// nest now and why it was abandoned (NoError: it runs).
constinit int StepDepth = 0;
constinit ErrorNumber AbandonCode = NoError;
// Steps of every evaluation since the start. The work tick comes at every
// multiple of WorkTickSteps, so it goes on across the many short
// evaluations of a command; the running evaluation may go on up to
// BudgetEnd, StepBudget steps beyond where it started.
constinit std::uint64_t StepClock = 0;
constinit std::uint64_t BudgetEnd = DefaultStepBudget;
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

// The value of a hexadecimal digit (the caller has checked IsHexDigit).
constexpr int HexValue(char c) {
    if (c <= '9') return c - '0';
    return (c & ~0x20) - 'A' + 10;  // a..f as A..F
}

Number Abandon(ErrorNumber code) {
    AbandonCode = code;
    StepAlarm = 0;
    return SetError(code);
}

// The infix operation at 1-based position `at`, on the two operands'
// values.
Number Infix(char op, Number left, Number right) {
    switch (op) {
        case '+': return Checked(left + right);
        case '-': return Checked(left - right);
        case '*': return Checked(left * right);
        case '/':
            if (right == 0) return SetError(DivisionByZero);
            return Checked(left / right);
        default:  // '^'
            if (left == 0 && right == 0) return SetError(InvalidPower);
            if (left < 0 && right != std::trunc(right)) return SetError(InvalidPower);
            return Checked(Power(left, right));
    }
}

// The value of a name that is a constant.
Number ConstantValue(NameConstant constant) {
    switch (constant) {
        case NameConstant::Pi: return std::numbers::pi;
        case NameConstant::E: return std::numbers::e;
        default: return VariableTable[LastResultSlot].value;
    }
}

// True and `value` set when the variable named by `key` is used.
bool VariableOf(std::uint64_t key, Number& value) {
    const int variable = FindVariable(key);
    if (variable > UserVariableCount || !VariableTable[static_cast<std::size_t>(variable)].used)
        return false;
    value = VariableTable[static_cast<std::size_t>(variable)].value;
    return true;
}

// A text without "(": a constant, a variable or a function without
// parameters; code 2 when it is none of them. `key` is NameIndex::Key of
// the text cut to 6 characters.
Number NameStep(std::string_view text, NameConstant constant, std::uint64_t key) {
    if (constant != NameConstant::None) return ConstantValue(constant);
    if (Number value = 0.0; VariableOf(key, value)) return value;
    if (const int function = UsedFunction(key);
        function != 0 && FunctionTable[static_cast<std::size_t>(function)].paramCount == 0)
        return CallNamed(text, std::string_view());  // as if "()" followed
    return SetError(UnknownVariable);
}

Number NameStep(std::string_view text, const StepPlan& plan) {
    if (plan.placeholders && Bound.count != 0) {
        // The name as the text with the markers written in spells it (no
        // constant: it holds a character from 128 up).
        const LineText bound = BoundText(text);
        return NameStep(bound.View(), NameConstant::None,
                        NameIndex::Key(bound.View().substr(0, CallName::Capacity)));
    }
    return NameStep(text, plan.constant, plan.nameKey);
}

// Powers of ten that a double holds exactly.
constexpr Number ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of `digits` (no leading zeros, at most 79) times ten to the
// power `power`, correctly rounded.
Number ScaledDigits(std::string_view digits, int power) {
    if (digits.empty()) return 0.0;
    if (digits.size() <= 15 && power >= -22 && power <= 22) {
        // Both factors are exact, so one operation rounds once.
        std::uint64_t whole = 0;
        for (char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        const Number m = static_cast<Number>(whole);
        return power >= 0 ? m * ExactPowersOfTen[power] : m / ExactPowersOfTen[-power];
    }
    return DecimalToNumber(digits, power);
}

}  // namespace

bool EvaluationAbandoned() {
    return AbandonCode != NoError;
}

LineText ReadableNumberText(Number value) {
    LineText text(FormatNumber(value).View());
    RemoveBlanks(text);
    // Where rounding carries a value across the border of the two forms,
    // the text names a value on the other side, shown in the other form: a
    // value just below 10000000 shows "10000000" (10000000 itself is shown
    // scientific), one just below 0.001 "1.00000000E-03" (0.001 is fixed).
    // A value on the same side as the shown one is written instead.
    const std::string_view magnitude = text.View().substr(value < 0 ? 1 : 0);
    if (magnitude == "10000000" || magnitude == "1.00000000E-03") {
        LineText near(value < 0 ? "-" : "");
        (void)near.Append(magnitude == "10000000" ? "9999999.99999" : "9.999999999E-04");
        return near;
    }
    Number parsed = 0.0;
    const std::size_t mark = text.View().find("E+");
    if (ParseLiteral(text.View(), parsed) || mark == std::string_view::npos) return text;
    // Only a large exponent takes a literal out of range: d.ddddddddE+ee.
    int exponent = 0;
    for (const char c : text.View().substr(mark + 2)) exponent = exponent * 10 + (c - '0');
    constexpr int FactorPower = 38;       // 1E+38 is a literal
    constexpr int LargestOwnPower = 37;   // every d.dddddddd E+37 is one
    const int factors = (exponent - LargestOwnPower + FactorPower - 1) / FactorPower;
    const int own = exponent - factors * FactorPower;
    text.Truncate(mark + 2);
    (void)text.Append(static_cast<char>('0' + own / 10));
    (void)text.Append(static_cast<char>('0' + own % 10));
    for (int i = 0; i < factors; ++i) (void)text.Append("*1E+38");
    return text;
}

bool ParseLiteral(std::string_view text, Number& value) {
    const std::size_t n = text.size();
    if (n > LineText::Capacity) return false;
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t wholeStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::size_t wholeEnd = i;
    std::size_t fractionStart = i;
    std::size_t fractionEnd = i;
    if (i < n && text[i] == '.') {
        fractionStart = ++i;
        while (i < n && IsDigit(text[i])) ++i;
        fractionEnd = i;
    } else if (wholeEnd == wholeStart) {
        return false;  // neither digits nor a point
    }
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        const bool hex = i < n && text[i] == '$';
        if (hex) ++i;
        const std::size_t digitsStart = i;
        for (; i < n; ++i) {
            if (!(hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) break;
            const int digit = HexValue(text[i]);
            // Saturate: anything beyond 63 is refused anyway.
            if (exponent < 1000) exponent = exponent * (hex ? 16 : 10) + digit;
        }
        if (i == digitsStart) return false;
        if (exponentNegative) exponent = -exponent;
        if (exponent < -63 || exponent > 63) return false;
    }
    if (i != n) return false;

    const int power = exponent - static_cast<int>(fractionEnd - fractionStart);
    if (power < -74 || power > 38) return false;

    // The digits before and after the point as one whole number.
    char digits[LineText::Capacity];
    std::size_t count = 0;
    const auto collect = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (count != 0 || text[k] != '0') digits[count++] = text[k];  // no leading zeros
    };
    collect(wholeStart, wholeEnd);
    collect(fractionStart, fractionEnd);
    const std::string_view significant(digits, count);
    if (count > 39) return false;
    if (count == 39 && ScaledDigits(significant, 0) > LiteralLimit) return false;

    Number result = ScaledDigits(significant, power);
    if (result > LiteralLimit) return false;
    if (result < SmallestNumber) result = 0.0;
    value = negative ? -result : result;
    if (value == 0) value = 0.0;  // no -0
    return true;
}

std::size_t FindAtTopLevel(char c, std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char t = text[i];
        if (t == '(') {
            ++depth;
        } else if (t == ')') {
            --depth;
        } else if (depth == 0 && t == c) {
            return i + 1;
        }
    }
    return 0;
}

std::string_view TakeFirstArgument(std::string_view& text) {
    const std::size_t comma = FindAtTopLevel(',', text);
    if (comma == 0) {
        const std::string_view piece = text;
        text = std::string_view();
        return piece;
    }
    const std::string_view piece = text.substr(0, comma - 1);
    text.remove_prefix(comma);
    return piece;
}

LineText TakeFirstArgument(LineText& text) {
    std::string_view rest = text.View();
    const LineText piece(TakeFirstArgument(rest));
    text = LineText(rest);
    return piece;
}

namespace {

// What the operator search tells apart, by character; every other
// character (markers and placeholders included) is Other.
enum OperatorClass : std::uint8_t { Other, OpenParen, CloseParen, Additive, Multiplicative, PowerSign };
constexpr std::array<std::uint8_t, 256> MakeOperatorClasses() {
    std::array<std::uint8_t, 256> table{};
    table['('] = OpenParen;
    table[')'] = CloseParen;
    table['+'] = table['-'] = Additive;
    table['*'] = table['/'] = Multiplicative;
    table['^'] = PowerSign;
    return table;
}
constexpr std::array<std::uint8_t, 256> OperatorClasses = MakeOperatorClasses();

// What the expression pre-pass makes of a character: 0 refused, a blank
// for a blank (dropped), else the character upper-cased.
constexpr std::array<char, 256> MakePrePassForms() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = IsRefused(static_cast<char>(c)) ? '\0' : UpperChar(static_cast<char>(c));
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

}  // namespace

std::size_t FindOperator(std::string_view text) {
    std::size_t multiplicative = 0;  // the rightmost * or / at the top level
    std::size_t power = 0;           // the rightmost ^ at the top level
    int depth = 0;
    const char* const chars = text.data();
    for (std::size_t at = text.size(); at >= 2; --at) {
        const std::uint8_t kind = OperatorClasses[Byte(chars[at - 1])];
        if (kind == Other) continue;
        if (kind == CloseParen) {
            ++depth;
            continue;
        }
        if (kind == OpenParen) {
            --depth;
            continue;
        }
        if (depth != 0) continue;
        if (kind == Additive) {
            const char before = chars[at - 2];
            // A sign of the right operand, as in 2*-3.
            if (before == '*' || before == '/' || before == '^') continue;
            // The sign of an exponent, as in 1E-5.
            if (before == 'E' && at >= 3 && (IsDigit(chars[at - 3]) || chars[at - 3] == '.')) continue;
            return at;  // the rightmost additive operator wins at once
        }
        if (kind == Multiplicative) {
            if (multiplicative == 0) multiplicative = at;
        } else if (power == 0) {
            power = at;
        }
    }
    // A multiplicative operator anywhere wins over every power sign.
    return multiplicative != 0 ? multiplicative : power;
}

namespace {

using detail::PlanEntry;

// True when the next step passes its checks with nothing to report: no
// tick due, the budget not reached, nothing abandoned or requested to
// stop, the depth below its limit.
inline bool QuietStep() {
    return StepClock < StepAlarm && StepDepth < StepDepthLimit;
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
    if (StepDepth >= StepDepthLimit) return Abandon(TempStackOverflow), false;
    return true;
}

Number Run(const char* text, const StepPlan& plan, PlanRef ref);

// A quiet step of the text at `text` whose plan is held at `entry` (a plan
// is kept only for a text that passed the checks, and the text of a held
// link is the one it was kept for). A literal or a stored marker takes no
// frame of its own.
inline Number QuietRun(const char* text, const PlanEntry& entry) {
    ++StepClock;
    const StepPlan& plan = entry.plan;
    if (plan.kind == StepKind::Literal) return plan.literal;
    Number value = 0.0;
    if (plan.kind == StepKind::Marker && StoredMarker(Byte(BoundCharacter(text[plan.begin])), value))
        return value;
    ++StepDepth;
    value = Run(text, plan, entry.self);
    --StepDepth;
    return value;
}

// EvaluateStep of `text`, its plan found by `find` once the checks that
// every step makes have passed.
template <typename Find>
Number Step(std::string_view text, Find find) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    if (text.empty()) return SetError(EmptyStatement);
    if (text.size() >= 80) return SetError(ExpressionTooLong);
    const KeptPlan kept = find();
    ++StepDepth;
    const Number value = Run(text.data(), *kept.plan, kept.ref);
    --StepDepth;
    return value;
}

[[gnu::noinline]] Number LinkedSlow(std::string_view text, PlanRef parent, int link) {
    return Step(text, [=] { return LinkedPlan(parent, link, text); });
}

// EvaluateLinked of the `size` characters at `text`: with the checks
// passing and the link holding, the step without a lookup.
inline Number Linked(const char* text, std::size_t size, PlanRef parent, int link) {
    if (QuietStep())
        if (const PlanEntry* entry = detail::HeldLink(parent, link)) return QuietRun(text, *entry);
    return LinkedSlow(std::string_view(text, size), parent, link);
}

// The call step `call`, name(arguments), planned as `plan`. The calls that
// take most of the time go the shortest way: a user function, else a
// built-in, when the name is plain.
Number CallStep(std::string_view call, const StepPlan& plan, const CallArguments& arguments) {
    if (plan.method == CallMethod::Named && !plan.placeholders && plan.open != 0) {
        if (const int index = UsedFunction(plan.nameKey); index != 0)
            return CallUserFunction(index, arguments);
        // CallBuiltin's own way for one argument, without its switch.
        const BuiltinId builtin = plan.builtin;
        if (TakesOneArgument(builtin)) return OneArgumentBuiltin(builtin, arguments.EvaluateWhole());
        return CallBuiltin(builtin, arguments, plan.comparisonPlanned ? &plan.comparison : nullptr);
    }
    return PlannedCall(call, plan, arguments);
}

// Everything after the "(" of the call `call` but its last character.
std::string_view ArgumentText(const char* call, std::size_t size, std::size_t open) {
    return open + 1 < size ? std::string_view(call + open + 1, size - open - 2) : std::string_view();
}

// The step once its text has passed the checks: what its plan says. What
// the plan holds is read before anything is evaluated (a lookup below may
// reuse its entry).
Number Run(const char* text, const StepPlan& plan, PlanRef ref) {
    const char* const work = text + plan.begin;
    const std::size_t size = plan.end - plan.begin;
    switch (plan.kind) {
        case StepKind::Marker: return MarkerValue(Byte(BoundCharacter(work[0])));
        case StepKind::Literal: return plan.literal;
        case StepKind::Infix: {
            // Both operands, the left one first, whatever happens in it.
            const std::size_t at = plan.at;
            const Number left = Linked(work, at - 1, ref, LeftOperand);
            const Number right = Linked(work + at, size - at, ref, RightOperand);
            return Infix(work[at - 1], left, right);
        }
        case StepKind::Negate: return Checked(-Linked(work + 1, size - 1, ref, LeftOperand));
        case StepKind::Name: return NameStep(std::string_view(work, size), plan);
        case StepKind::Call: break;
    }
    const CallArguments arguments(ArgumentText(work, size, plan.open), plan.arguments, ref);
    return CallStep(std::string_view(work, size), plan, arguments);
}

Number PreparedRun(const char* text, PreparedText& prepared, int k);

// The value of a lone marker `c` of the running text, as a marker step
// gives it.
[[gnu::always_inline]] inline Number BoundMarkerValue(char c) {
    const auto marker = Byte(BoundCharacter(c));
    if (Number value = 0.0; StoredMarker(marker, value)) return value;
    return MarkerValue(marker);
}

// Step k of `prepared` once its checks have passed: a literal or a stored
// marker without a frame of its own, else what its plan says in a frame.
[[gnu::always_inline]] inline Number PreparedChecked(const char* text, PreparedText& prepared,
                                                     int k) {
    const PreparedStep& step = prepared.Step(k);
    const StepPlan& plan = step.plan;
    if (plan.kind == StepKind::Literal) return plan.literal;
    if (plan.kind == StepKind::Marker) return BoundMarkerValue(text[step.work]);
    ++StepDepth;
    const Number value = PreparedRun(text, prepared, k);
    --StepDepth;
    return value;
}

[[gnu::noinline]] Number PreparedSlow(const char* text, PreparedText& prepared, int k) {
    if (Number stop = 0.0; !PassChecks(stop)) return stop;
    return PreparedChecked(text, prepared, k);
}

// The value of the variable named by `key` as a name step gives it when no
// user function takes the name: code 2 when it is not used.
Number VariableValue(std::uint64_t key) {
    if (Number value = 0.0; VariableOf(key, value)) return value;
    return SetError(UnknownVariable);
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
            case BlockOpKind::Marker: push(BoundMarkerValue(text[op->at])); break;
            case BlockOpKind::Variable:
                push(VariableValue(prepared.Step(op->at).plan.nameKey));
                break;
            case BlockOpKind::Constant:
                push(ConstantValue(static_cast<NameConstant>(op->code)));
                break;
            case BlockOpKind::Add: top = Checked(below[--waiting] + top); break;
            case BlockOpKind::Subtract: top = Checked(below[--waiting] - top); break;
            case BlockOpKind::Multiply: top = Checked(below[--waiting] * top); break;
            case BlockOpKind::Divide: top = Infix('/', below[--waiting], top); break;
            case BlockOpKind::Power: top = Infix('^', below[--waiting], top); break;
            case BlockOpKind::Negate: top = Checked(-top); break;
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
// its plan says, as Run does it; as a block when it has one and all its
// steps are quiet (their checks pass with nothing to report).
[[gnu::always_inline]] inline Number PreparedValue(const char* text, PreparedText& prepared,
                                                   int k) {
    const PreparedStep& step = prepared.Step(k);
    if (step.blockSize != 0 && StepClock + step.blockSize <= StepAlarm &&
        StepDepth + step.blockDepth < StepDepthLimit)
        return RunBlock(text, prepared, step);
    if (!QuietStep()) return PreparedSlow(text, prepared, k);
    ++StepClock;
    return PreparedChecked(text, prepared, k);
}

// EvaluatePrepared, taken inline where a call evaluates a body.
[[gnu::always_inline]] inline Number PreparedWhole(std::string_view text, PreparedText& prepared) {
    if (text.empty() || text.size() >= 80) return EvaluateStep(text);
    const int root = prepared.Root(text);
    if (!prepared.BlocksMade(FunctionTableVersion))
        prepared.MakeBlocks(text.data(), FunctionTableVersion);
    return PreparedValue(text.data(), prepared, root);
}

// PreparedLink of a link not taken yet, or of a piece evaluated unprepared.
[[gnu::noinline]] Number PreparedLinkSlow(const char* text, PreparedText& prepared, int k, int link,
                                          std::string_view piece) {
    const int next = prepared.Link(text, k, link, piece);
    if (next == PreparedText::Unprepared) return EvaluateStep(piece);
    return PreparedValue(text, prepared, next);
}

// EvaluateStep of `piece`, the text that step k of `prepared` evaluates
// as `link`.
[[gnu::always_inline]] inline Number PreparedLink(const char* text, PreparedText& prepared, int k,
                                                  int link, std::string_view piece) {
    const int next = prepared.Step(k).linked[static_cast<std::size_t>(link)];
    // One test for a step at hand; a link not taken yet or unprepared
    // (0 or 0xFF) goes the longer way.
    if (static_cast<unsigned>(next - 1) < PreparedText::Capacity) return PreparedValue(text, prepared, next);
    return PreparedLinkSlow(text, prepared, k, link, piece);
}

// Step k of `prepared`, neither a literal nor a marker, once its checks
// have passed: what its plan says, as Run and CallStep do it.
[[gnu::noinline]] Number PreparedRun(const char* text, PreparedText& prepared, int k) {
    const PreparedStep& step = prepared.Step(k);
    const StepPlan& plan = step.plan;
    const char* const work = text + step.work;
    const std::size_t size = plan.end - plan.begin;
    switch (plan.kind) {
        case StepKind::Marker:
        case StepKind::Literal: break;  // PreparedValue has taken them
        case StepKind::Infix: {
            const std::size_t at = plan.at;
            const Number left =
                PreparedLink(text, prepared, k, LeftOperand, std::string_view(work, at - 1));
            const Number right = PreparedLink(text, prepared, k, RightOperand,
                                              std::string_view(work + at, size - at));
            return Infix(work[at - 1], left, right);
        }
        case StepKind::Negate:
            return Checked(-PreparedLink(text, prepared, k, LeftOperand,
                                         std::string_view(work + 1, size - 1)));
        case StepKind::Name: return NameStep(std::string_view(work, size), plan);
        case StepKind::Call: break;
    }
    const std::string_view arguments = ArgumentText(work, size, plan.open);
    if (plan.method == CallMethod::Named && !plan.placeholders && plan.open != 0) {
        // The calls that take most of the time, each as CallStep takes it,
        // with the arguments' steps at hand.
        const ArgumentSplit& split = plan.arguments;
        const auto piece = [&](int j) {
            const auto i = static_cast<std::size_t>(j);
            return std::string_view(arguments.data() + split.from[i], split.to[i] - split.from[i]);
        };
        const auto argument = [&](int j) __attribute__((always_inline)) {
            return PreparedLink(text, prepared, k, FirstArgument + j, piece(j));
        };
        if (step.functionsSeen != FunctionTableVersion) {
            step.function = static_cast<std::uint8_t>(UsedFunction(plan.nameKey));
            step.functionsSeen = FunctionTableVersion;
        }
        if (const int index = step.function; index != 0) {
            const int count = FunctionTable[static_cast<std::size_t>(index)].paramCount;
            std::array<Number, 3> values{};
            for (int j = 0; j < count; ++j) values[static_cast<std::size_t>(j)] = argument(j);
            return CallWithValues(index, count, values, [](PreparedBody& body) {
                return PreparedWhole(body.text.View(), body.steps);
            });
        }
        const BuiltinId builtin = plan.builtin;
        if (TakesOneArgument(builtin))
            return OneArgumentBuiltin(builtin,
                                      PreparedLink(text, prepared, k, WholeArguments, arguments));
        if (builtin == BuiltinId::Min || builtin == BuiltinId::Max) {
            const Number a = argument(0);
            const Number b = argument(1);
            return MinMaxOf(builtin == BuiltinId::Max, a, b);
        }
        if (builtin == BuiltinId::If) {
            // Only the chosen part, and none once any code is set.
            const ComparisonPlan comparison = plan.comparison;
            const std::string_view condition = piece(0);
            bool holds = false;
            if (comparison.op == CompareOp::Malformed) {
                ErrorCode = InvalidComparison;
            } else {
                const Number left = PreparedLink(text, prepared, k, ConditionLeft,
                                                 condition.substr(0, comparison.first - 1));
                const Number right = PreparedLink(text, prepared, k, ConditionRight,
                                                  condition.substr(comparison.last));
                holds = Compared(comparison.op, left, right);
            }
            if (ErrorCode != NoError) return 1.0;
            return argument(holds ? 1 : 2);
        }
    }
    return CallStep(std::string_view(work, size), plan,
                    CallArguments(arguments, plan.arguments, prepared, text, k));
}

}  // namespace

Number EvaluateStep(std::string_view text) {
    return Step(text, [text] { return PlanStep(text); });
}

Number CallArguments::EvaluateLink(int link, std::string_view piece) const {
    if (prepared != nullptr) return PreparedLink(preparedText, *prepared, step, link, piece);
    return Linked(piece.data(), piece.size(), call, link);
}

Number EvaluatePrepared(std::string_view text, PreparedText& prepared) {
    return PreparedWhole(text, prepared);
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
