// plan_table.h — the table that keeps the plans of step texts.
//
// Engine-internal: the evaluator and the plan table's own code read it;
// every other file goes through PlanStep and LinkedPlan (engine/step_plan.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/step_plan.h"

namespace vorlix {

namespace detail {
// One remembered text and its plan; an entry whose `self` is 0 is free.
struct PlanEntry {
    PlanRef self = 0;  // the reference to this plan, unique among all ever kept; 0: free
    StepPlan plan;
    PlanRef links[PlanLinkCount] = {};  // by PlanLink
    char text[LongestStepText] = {};
};
// Eight ways per set: a text has eight places, and a newcomer takes the
// last whose text was not found again since it was kept. A stream of texts
// seen once (whole lines) so passes through one place of a set, while the
// texts that repeat (bodies, method texts, the pieces of lines alike) keep
// the others until they are found again, even when they recur only every
// few hundred lines. The pages of unused entries are never touched.
inline constexpr std::size_t PlanSlots = 2048;
inline constexpr std::size_t PlanWays = 8;
extern std::array<PlanEntry, PlanSlots> PlanTable;
// What a lookup looks at first, for the eight ways of a set side by side,
// so that a text not kept costs one cache line, not eight entries.
struct alignas(64) PlanSet {
    std::uint32_t tag[PlanWays] = {};    // the high half of each way's text hash
    std::uint8_t length[PlanWays] = {};  // each way's text length; 0: free
    std::uint8_t reused =
        0;  // a bit per way: found again since it was kept (or since the set last made room)
};
extern std::array<PlanSet, PlanSlots / PlanWays> PlanSets;

// The entry `ref` names while it holds that plan, else null.
[[nodiscard]] inline PlanEntry* Held(PlanRef ref) {
    PlanEntry& entry = PlanTable[ref & (PlanSlots - 1)];
    return ref != 0 && entry.self == ref ? &entry : nullptr;
}
// The entry of the plan linked from the plan kept at `parent` as `link`,
// when both still hold; else null. A step's fast path: no lookup, no
// change.
[[nodiscard]] inline const PlanEntry* HeldLink(PlanRef parent, int link) {
    // A parent of 0 needs no test of its own: a free entry links nothing.
    const PlanEntry& entry = PlanTable[parent & (PlanSlots - 1)];
    return entry.self == parent ? Held(entry.links[link]) : nullptr;
}
}  // namespace detail

}  // namespace vorlix
