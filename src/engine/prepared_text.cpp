// prepared_text.cpp — preparing the steps of a text.
#include "engine/prepared_text.h"

namespace vorlix {

int PreparedText::Root(std::string_view text) {
    if (count_ == 0) {
        steps_[0] = {*PlanStep(text).plan, 0, static_cast<std::uint8_t>(text.size()), {}};
        count_ = 1;
    }
    return 1;
}

int PreparedText::Prepare(const char* text, int k, int link, std::string_view linkedText) {
    std::uint8_t& linked =
        steps_[static_cast<std::size_t>(k - 1)].linked[static_cast<std::size_t>(link)];
    if (linkedText.empty()) return linked = Unprepared;
    const auto from = static_cast<std::uint8_t>(linkedText.data() - text);
    const auto to = static_cast<std::uint8_t>(from + linkedText.size());
    // The same text may be linked from several steps (a call's only
    // argument and its whole argument text): one step serves them all.
    for (std::uint8_t i = 0; i < count_; ++i)
        if (steps_[i].from == from && steps_[i].to == to)
            return linked = static_cast<std::uint8_t>(i + 1);
    if (count_ == Capacity) return linked = Unprepared;
    steps_[count_] = {*PlanStep(linkedText).plan, from, to, {}};
    return linked = ++count_;
}

}  // namespace vorlix
