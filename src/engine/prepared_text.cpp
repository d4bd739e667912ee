// prepared_text.cpp — preparing the steps of a text.
#include "engine/prepared_text.h"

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

int PreparedText::Root(std::string_view text) {
    if (count_ == 0) {
        steps_[0] = MakeStep(text, 0);
        count_ = 1;
    }
    return 1;
}

int PreparedText::Link(const char* text, int k, int link, std::string_view linkedText) {
    std::uint8_t& linked =
        steps_[static_cast<std::size_t>(k - 1)].linked[static_cast<std::size_t>(link)];
    if (linked != NotPrepared) return linked;
    if (linkedText.empty()) return linked = Unprepared;
    const auto from = static_cast<std::uint8_t>(linkedText.data() - text);
    const auto to = static_cast<std::uint8_t>(from + linkedText.size());
    // The same text may be linked from several steps (a call's only
    // argument and its whole argument text): one step serves them all.
    for (std::uint8_t i = 0; i < count_; ++i)
        if (steps_[i].from == from && steps_[i].to == to)
            return linked = static_cast<std::uint8_t>(i + 1);
    if (count_ == Capacity) return linked = Unprepared;
    steps_[count_] = MakeStep(linkedText, from);
    return linked = ++count_;
}

}  // namespace vorlix
