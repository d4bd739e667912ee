// temp_stack.h — values passed into texts as marker characters.
//
// Eleven entries; entry k is named by the character 128 + k (0x80..0x8A).
// A step that must put a computed value into a text (an argument into a
// function body, the point of a numerical method) pushes it and writes the
// marker; a step that meets the marker alone reads the entry. Pushes and
// pops nest strictly. The count rises even when a push fails (code 15), so
// every pusher's pop stays balanced; a failed push returns the marker 0x8B,
// which names no entry. A marker that names no stored entry never reads
// outside the entries: it stands for 1.0.
#pragma once

#include <array>

#include "base/number.h"
#include "engine/inlining.h"

namespace vorlix {

inline constexpr int TempStackSize = 11;
inline constexpr unsigned char FirstMarker = 128;

struct TempStackState {
    int count = 0;                                // entries pushed, failed ones included
    std::array<Number, TempStackSize> entries{};  // copies of the pushed values
};
extern TempStackState TempStack;

// PushValue on a full stack: code 15, the count raised, the marker 0x8B.
[[nodiscard]] char RefusedPush();
// Records `value` as entry `count` and returns its marker; on a full stack
// sets code 15, stores nothing and returns 0x8B. The count rises by 1
// either way.
[[nodiscard]] inline char PushValue(Number value) {
    if (TempStack.count >= TempStackSize) return RefusedPush();
    TempStack.entries[static_cast<std::size_t>(TempStack.count)] = value;
    return static_cast<char>(FirstMarker + TempStack.count++);
}
// Removes `n` entries pushed by the caller.
inline void PopValues(int n) {
    TempStack.count = n < TempStack.count ? TempStack.count - n : 0;
}
// Empties the stack (Evaluate does, before the first step).
void ClearTempStack();
// The value named by `marker` (any code from 128 up). One that names no
// stored entry gives 1.0 and, unless a code is set already (the failed
// push's 15), code 2: such a character, typed into a function body, is no
// known value.
[[nodiscard]] Number MarkerValue(unsigned char marker);
// The same when the marker names a stored entry, as it does but after a
// failed push: the entry's value.
[[nodiscard]] VORLIX_HOT_INLINE bool StoredMarker(unsigned char marker, Number& value) {
    const unsigned entry = static_cast<unsigned>(marker - FirstMarker);
    if (entry >= static_cast<unsigned>(TempStack.count) || entry >= TempStackSize) return false;
    value = TempStack.entries[entry];
    return true;
}

}  // namespace vorlix
