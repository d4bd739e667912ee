// temp_stack.cpp — the temporary value stack.
#include "engine/temp_stack.h"

#include "engine/evaluator.h"

namespace vorlix {

constinit TempStackState TempStack = {};

char RefusedPush() {
    ++TempStack.count;
    SetError(TempStackOverflow);
    // This is 128 + 11 = 139; count is now at least 12, so only StoredMarker's size check rejects
    // entry 11.
    return static_cast<char>(FirstMarker + TempStackSize);
}

void ClearTempStack() {
    // The old values stay in the entries; with count 0, StoredMarker refuses every marker.
    TempStack.count = 0;
}

Number MarkerValue(unsigned char marker) {
    if (Number value = 0; StoredMarker(marker, value)) return value;
    if (ErrorCode == NoError) return SetError(UnknownVariable);
    return 1.0;
}

}  // namespace vorlix
