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
    // By PlanLink: the step of the linked text, NotPrepared or Unprepared.
    std::array<std::uint8_t, PlanLinkCount> linked{};
    // A call's user function as the lookup of its name found it in the
    // function table of that version (0: none yet): its slot, 0 for none.
    mutable std::uint32_t functionsSeen = 0;
    mutable std::uint8_t function = 0;
};

class PreparedText {
public:
    static constexpr std::size_t Capacity = 32;
    static constexpr std::uint8_t NotPrepared = 0;    // not taken yet
    static constexpr std::uint8_t Unprepared = 0xFF;  // evaluated as a text of its own

    void Reset() { count_ = 0; }
    // The step of the whole text `text` (1 to 79 characters).
    [[nodiscard]] int Root(std::string_view text);
    // The step of `linkedText`, the text that step `k` of `text` evaluates
    // as `link`, prepared if need be: Unprepared when it is empty or no
    // room is left. (A step once linked is Step(k).linked[link].)
    [[nodiscard]] int Link(const char* text, int k, int link, std::string_view linkedText);
    [[nodiscard]] const PreparedStep& Step(int k) const {
        return steps_[static_cast<std::size_t>(k - 1)];
    }

private:
    std::uint8_t count_ = 0;
    std::array<PreparedStep, Capacity> steps_;
};

}  // namespace vorlix
