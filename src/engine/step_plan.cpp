// step_plan.cpp — step decisions and the table that keeps them.
#include "engine/step_plan.h"

#include <array>
#include <cstring>

#include "base/short_string.h"
#include "engine/names.h"
#include "engine/plan_table.h"
#include "engine/syntax.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"

namespace vorlix {

constinit std::array<detail::PlanEntry, detail::PlanSlots> detail::PlanTable = {};
constinit std::array<detail::PlanSet, detail::PlanSlots / detail::PlanWays> detail::PlanSets = {};

namespace {

using detail::PlanEntry;
using detail::PlanSet;
using detail::PlanSets;
using detail::PlanSlots;
using detail::PlanTable;
using detail::PlanWays;

constexpr PlanRef EntryMask = PlanSlots - 1;
constinit std::uint64_t LastPlanId = 0;

bool HasPlaceholder(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned>(Byte(c) - FirstPlaceholder) < 3u) return true;
    return false;
}

// The n bytes at `p` (n at most 8) as one number.
std::uint64_t Word(const char* p, std::size_t n) {
    std::uint64_t word = 0;
    if (n >= 4) {
        // Two overlapping four-byte loads cover 4 to 8 bytes.
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        word = (std::uint64_t{high} << 32) | low;
    } else if (n > 0) {
        word = (std::uint64_t{Byte(p[0])} << 16) | (std::uint64_t{Byte(p[n / 2])} << 8) |
               Byte(p[n - 1]);
    }
    return word;
}

std::uint64_t HashText(std::string_view text) {
    std::uint64_t h = text.size() * 0x9E3779B97F4A7C15u;
    std::size_t i = 0;
    for (; i + 8 < text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 32;
    }
    // A product's low bits see only the low bits of its factors: the high
    // bits are folded down before and after the last product, so that
    // every byte reaches the bits that pick a set (texts such as LN(3.1)
    // and LN(3.2) differ only in a high byte of the last word).
    h ^= Word(text.data() + i, text.size() - i);
    h = (h ^ (h >> 32)) * 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 29);
}

// True when the n bytes at a and b are equal.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    // The rest, fewer than 8 bytes, one at a time.
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The call part of a plan: `work` is name(arguments).
void DecideCall(std::string_view work, StepPlan& plan) {
    const std::size_t open = work.find('(');
    plan.open = static_cast<std::uint8_t>(open);
    const std::string_view name = work.substr(0, open).substr(0, CallName::Capacity);
    plan.placeholders = HasPlaceholder(name);
    plan.method = MethodOf(name);
    plan.plainName = plan.method == CallMethod::Named && !plan.placeholders;
    plan.builtin = FindBuiltin(name);
    plan.nameKey = CallNameKey(name);
    const std::string_view arguments = ArgumentText(work, open);
    plan.arguments = SplitArguments(arguments);
    if (TakesOf(plan.builtin) == BuiltinTakes::Chosen)
        plan.comparison = PlanComparison(plan.arguments.Piece(arguments, 0));
}

// The plan of `text`, written into `plan` (which may hold an older one).
void Decide(std::string_view text, StepPlan& plan) {
    plan = StepPlan{};
    std::string_view work = StripEnclosing(text);
    const auto finish = [&](StepKind kind) {
        plan.kind = kind;
        plan.begin = static_cast<std::uint8_t>(work.data() - text.data());
        plan.end = static_cast<std::uint8_t>(plan.begin + work.size());
    };
    if (work.size() == 1 && Byte(work[0]) >= FirstMarker) return finish(StepKind::Marker);
    if (ParseLiteral(work, plan.literal)) return finish(StepKind::Literal);
    if (!work.empty() && work[0] == '+') work.remove_prefix(1);
    if (const std::size_t at = FindOperator(work); at != 0) {
        plan.at = static_cast<std::uint8_t>(at);
        plan.op = InfixOpOf(work[at - 1]);
        return finish(StepKind::Infix);
    }
    if (!work.empty() && work[0] == '-') return finish(StepKind::Negate);
    if (work.find('(') == std::string_view::npos) {
        plan.placeholders = HasPlaceholder(work);
        Number unused = 0.0;
        const NumberTextKind number = ReadNumberText(work, unused);
        plan.constant = work == "PI"                            ? NameConstant::Pi
                        : work == "E"                           ? NameConstant::E
                        : work == "LE"                          ? NameConstant::LastResult
                        : number == NumberTextKind::TooLarge    ? NameConstant::TooLarge
                        : number == NumberTextKind::BadExponent ? NameConstant::BadExponent
                                                                : NameConstant::None;
        plan.nameKey = NameIndex::Key(work.substr(0, CallName::Capacity));
        return finish(StepKind::Name);
    }
    DecideCall(work, plan);
    finish(StepKind::Call);
}

}  // namespace

KeptPlan PlanStep(std::string_view text) {
    const std::uint64_t hash = HashText(text);
    const std::size_t first = hash & EntryMask & ~(PlanWays - 1);  // the set's first entry
    PlanSet& set = PlanSets[first / PlanWays];
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t way = 0; way < PlanWays; ++way) {
        if (set.tag[way] != tag || set.length[way] != text.size()) continue;
        PlanEntry& entry = PlanTable[first + way];
        if (SameBytes(entry.text, text.data(), text.size())) {
            set.reused |= static_cast<std::uint8_t>(1u << way);
            return {&entry.plan, entry.self};
        }
    }
    if (text.size() > sizeof PlanEntry::text) {  // never kept (no step text is this long)
        static StepPlan unkept;
        Decide(text, unkept);
        return {&unkept, 0};
    }
    // A free way, else the last not found again; when all were, the last
    // makes room and the others must be found again to stay.
    std::size_t way = 0;
    while (way < PlanWays && set.length[way] != 0) ++way;
    if (way == PlanWays) {
        while (way > 0 && (set.reused >> (way - 1) & 1u) != 0) --way;
        if (way == 0) {
            way = PlanWays;
            set.reused = 0;
        }
        --way;
    }
    const std::size_t index = first + way;
    PlanEntry& entry = PlanTable[index];
    set.reused &= static_cast<std::uint8_t>(~(1u << way));
    set.tag[way] = tag;
    set.length[way] = static_cast<std::uint8_t>(text.size());
    Decide(text, entry.plan);
    entry.self = ++LastPlanId * PlanSlots + index;
    for (PlanRef& link : entry.links) link = 0;
    std::memcpy(entry.text, text.data(), text.size());
    return {&entry.plan, entry.self};
}

KeptPlan LinkedPlan(PlanRef parent, int link, std::string_view text) {
    if (const PlanEntry* held = detail::HeldLink(parent, link)) return {&held->plan, held->self};
    const KeptPlan kept = PlanStep(text);
    // The lookup may have taken the parent's entry over.
    if (PlanEntry* entry = detail::Held(parent)) entry->links[link] = kept.ref;
    return kept;
}

}  // namespace vorlix
