// step_plan.cpp — step decisions and the table that keeps them.
#include "engine/step_plan.h"

#include <array>
#include <cstring>

#include "base/short_string.h"
#include "engine/evaluator.h"
#include "engine/temp_stack.h"

namespace vorlix {

namespace {

// One remembered text and its plan; an entry with length 0 is free (a step
// text is never empty).
struct PlanEntry {
    std::uint64_t id = 0;  // unique among all plans ever kept; 0: free
    std::uint64_t hash = 0;
    std::uint8_t length = 0;
    StepPlan plan;
    PlanRef operands[2];  // links: Infix: left, right; Negate: the operand
    char text[79] = {};
};

// Direct-mapped: a text has one place, and a newcomer takes it over. The
// texts that repeat (bodies, method texts, the pieces of a line evaluated
// at many points) are few, so they keep their places.
constexpr std::size_t PlanSlots = 1024;
constinit std::array<PlanEntry, PlanSlots> PlanTable = {};
constinit std::uint64_t LastPlanId = 0;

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
        word = (std::uint64_t{Byte(p[0])} << 16) | (std::uint64_t{Byte(p[n / 2])} << 8) | Byte(p[n - 1]);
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
    h = (h ^ Word(text.data() + i, text.size() - i)) * 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 29);
}

// True when the n bytes at a and b are equal.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 < n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    // The rest, 1 to 8 bytes: every byte is covered by the two loads.
    const std::size_t rest = n - i;
    if (rest == 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        return x == y;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

StepPlan Decide(std::string_view text) {
    StepPlan plan;
    std::string_view work = StripEnclosing(text);
    const auto finish = [&](StepKind kind) {
        plan.kind = kind;
        plan.begin = static_cast<std::uint8_t>(work.data() - text.data());
        plan.end = static_cast<std::uint8_t>(plan.begin + work.size());
        return plan;
    };
    if (work.size() == 1 && Byte(work[0]) >= FirstMarker) return finish(StepKind::Marker);
    if (ParseLiteral(work, plan.literal)) return finish(StepKind::Literal);
    if (!work.empty() && work[0] == '+') work.remove_prefix(1);
    if (const std::size_t at = FindOperator(work); at != 0) {
        plan.at = static_cast<std::uint8_t>(at);
        return finish(StepKind::Infix);
    }
    if (!work.empty() && work[0] == '-') return finish(StepKind::Negate);
    if (work.find('(') == std::string_view::npos) return finish(StepKind::Name);
    return finish(StepKind::Call);
}

}  // namespace

std::string_view StripEnclosing(std::string_view text) {
    while (text.size() >= 2 && text.front() == '(') {
        int depth = 0;
        std::size_t close = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // Never closed (a stored body), or closed before the end.
        if (close != text.size() - 1) break;
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

KeptPlan PlanStep(std::string_view text) {
    const std::uint64_t hash = HashText(text);
    const std::size_t index = hash & (PlanSlots - 1);
    PlanEntry& entry = PlanTable[index];
    if (entry.hash == hash && entry.length == text.size() &&
        SameBytes(entry.text, text.data(), text.size()))
        return {entry.plan, {entry.id, static_cast<std::uint16_t>(index)}};
    const StepPlan plan = Decide(text);
    if (text.size() > sizeof entry.text) return {plan, {}};
    entry.id = ++LastPlanId;
    entry.hash = hash;
    entry.length = static_cast<std::uint8_t>(text.size());
    entry.plan = plan;
    entry.operands[0] = entry.operands[1] = PlanRef{};
    std::memcpy(entry.text, text.data(), text.size());
    return {plan, {entry.id, static_cast<std::uint16_t>(index)}};
}

KeptPlan OperandPlan(PlanRef parent, int which, std::string_view text) {
    if (parent.id != 0 && PlanTable[parent.entry].id == parent.id) {
        const PlanRef link = PlanTable[parent.entry].operands[which];
        if (link.id != 0 && PlanTable[link.entry].id == link.id) return {PlanTable[link.entry].plan, link};
    }
    const KeptPlan kept = PlanStep(text);
    // The lookup may have taken the parent's entry over.
    if (parent.id != 0 && PlanTable[parent.entry].id == parent.id)
        PlanTable[parent.entry].operands[which] = kept.ref;
    return kept;
}

}  // namespace vorlix
