// temp_stack.cpp — the temporary value stack.
#include "engine/temp_stack.h"

#include "engine/evaluator.h"

namespace vorlix {

constinit TempStackState TempStack = {};

char PushValue(Number value) {
    if (TempStack.count >= TempStackSize) {
        ++TempStack.count;
        SetError(TempStackOverflow);
        return static_cast<char>(FirstMarker + TempStackSize);
    }
    TempStack.entries[static_cast<std::size_t>(TempStack.count)] = value;
    return static_cast<char>(FirstMarker + TempStack.count++);
}

void ClearTempStack() {
    TempStack.count = 0;
}

Number MarkerValue(unsigned char marker) {
    if (Number value = 0; StoredMarker(marker, value)) return value;
    if (ErrorCode == NoError) return SetError(UnknownVariable);
    return 1.0;
}

}  // namespace vorlix
