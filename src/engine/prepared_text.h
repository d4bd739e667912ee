// prepared_text.h — the steps of a text evaluated again and again.
//
// A function body is evaluated at every call, and the text a numerical
// method builds at every point. The steps of such a text are prepared the
// first time each is taken: its plan (as PlanStep decides it), where its
// text lies, and, by index, the steps of the texts it evaluates (operands,
// arguments, condition sides: PlanLink). Taking them again needs no
// lookup and no test whether a kept plan still holds. Lookups of names and
// functions stay at evaluation time, as for every step.
//
// Where a step and all the steps below it are pure (literals, markers,
// variables, constants, operators, the built-ins that take the whole
// argument text or the first two arguments: nothing that evaluates another
// text or decides what to take), the step
// is also kept as a block: its steps' work as one run of operations on a
// stack of values, in the order the steps do it. A block is made for the
// function table of one version (a call or a name that a user function
// takes is not pure), from the steps as far as they are prepared.
//
// The steps belong to the owner's text, which must not change while they
// are kept: the owner resets them when it changes the text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/step_plan.h"

namespace vorlix {

struct PreparedStep {
    StepPlan plan;
    std::uint8_t from = 0;  // the step's text: characters from..to-1 of the prepared text
    std::uint8_t to = 0;
    std::uint8_t work = 0;  // where the plan's part of it starts: from + plan.begin
    // By PlanLink: the step of the linked text, NotLinked or PlainText.
    std::array<std::uint8_t, PlanLinkCount> linked{};
    // A call's user function as the lookup of its name found it in the
    // function table of that version (0: none yet): its slot, 0 for none.
    std::uint32_t functionsSeen = 0;
    std::uint8_t function = 0;
    // The step's block, if it has one (blockSize 0: none): operations
    // blockFrom.. of the text's, one for each step it stands for, whose
    // depth below this one is at most blockDepth.
    std::uint8_t blockFrom = 0;
    std::uint8_t blockSize = 0;
    std::uint8_t blockDepth = 0;
};

// One operation of a block: what a pure step does once the steps below it
// have left their values on the stack.
enum class BlockOpKind : std::uint8_t {
    Literal,  // push the literal of step `at`
    Marker,   // push the value of the marker at `at` of the text, as read there
    Name,     // push the value of the name step `at` (no user function takes it)
    Negate,   // the top value negated
    // The built-in `code` (as BuiltinId) that takes the whole argument
    // text, of the top value.
    WholeBuiltin,
    // The built-in `code` that takes the first two arguments, of the two
    // values on top.
    FirstTwoBuiltin,
    // The infix operators on the two values on top, in the order of InfixOp.
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
};
// The operation of the infix operator `op`.
[[nodiscard]] constexpr BlockOpKind BlockOpOf(InfixOp op) {
    return static_cast<BlockOpKind>(static_cast<int>(BlockOpKind::Add) + static_cast<int>(op));
}
static_assert(BlockOpOf(InfixOp::Power) == BlockOpKind::Power);
struct BlockOp {
    BlockOpKind kind = BlockOpKind::Literal;
    std::uint8_t code = 0;
    std::uint8_t at = 0;
};

class PreparedText {
public:
    static constexpr std::size_t Capacity = 32;
    static constexpr std::uint8_t NotLinked = 0;     // the link not taken yet
    static constexpr std::uint8_t PlainText = 0xFF;  // the linked text is taken as a plain step

    // A step is in one block at most, and makes one operation there.
    static constexpr std::size_t BlockCapacity = Capacity;

    void Reset() {
        count_ = 0;
        blocksFor_ = 0;
    }
    // The step of the whole text `text` (1 to LongestStepText characters).
    [[nodiscard]] int Root(std::string_view text) {
        if (count_ == 0) PrepareRoot(text);
        return 1;
    }
    // The step of `linkedText`, the text that step `k` of `text` evaluates
    // as `link`, prepared if need be: PlainText when it is empty or no
    // room is left. (A step once linked is Step(k).linked[link].)
    [[nodiscard]] int Link(const char* text, int k, int link, std::string_view linkedText);
    [[nodiscard]] const PreparedStep& Step(int k) const {
        return steps_[static_cast<std::size_t>(k - 1)];
    }
    [[nodiscard]] PreparedStep& Step(int k) { return steps_[static_cast<std::size_t>(k - 1)]; }

    // True when the blocks are made for the steps as they are and for the
    // function table of `version`.
    [[nodiscard]] bool BlocksMade(std::uint32_t version) const { return blocksFor_ == version; }
    // Makes the blocks of `text` anew for the function table of `version`
    // (the caller's current one): each step at the top of a pure part whose
    // steps are all prepared gets one.
    void MakeBlocks(const char* text, std::uint32_t version);
    [[nodiscard]] const BlockOp* Block(const PreparedStep& step) const {
        return &ops_[step.blockFrom];
    }

private:
    void PrepareRoot(std::string_view text);
    bool MakeBlock(const char* text, int k);
    bool AddPure(const char* text, int k, int depth, PreparedStep& top);

    std::uint8_t count_ = 0;
    std::uint8_t opCount_ = 0;
    std::uint32_t blocksFor_ = 0;  // the version the blocks are made for; 0: to be made
    std::array<PreparedStep, Capacity> steps_;
    std::array<BlockOp, BlockCapacity> ops_;
};

}  // namespace vorlix
