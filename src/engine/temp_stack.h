// temp_stack.h — values passed into texts as marker characters.
//
// Eleven entries; entry k is named by the character 128 + k. The count
// rises even when a push fails (code 15), so every pusher's pop stays
// balanced; a marker of a failed push names no entry and reads as 1.0.
#pragma once

#include <array>

#include "base/number.h"

namespace vorlix {

inline constexpr int TempStackSize = 11;
inline constexpr unsigned char FirstMarker = 128;

struct TempStackState {
    int count = 0;                                // entries pushed, failed ones included
    std::array<Number, TempStackSize> entries{};  // copies of the pushed values
};
extern TempStackState TempStack;

// Records `value` as entry `count` and returns its marker; on a full stack
// sets code 15 and stores nothing. The count rises by 1 either way.
[[nodiscard]] char PushValue(Number value);
// Removes `n` entries pushed by the caller.
void PopValues(int n);
// Empties the stack (Evaluate does, before the first step).
void ClearTempStack();
// The value named by `marker`; 1.0 for one that names no stored entry.
[[nodiscard]] Number MarkerValue(unsigned char marker);

}  // namespace vorlix
