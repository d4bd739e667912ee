// temp_stack.cpp — STUB: to be replaced by the temporary value stack.
#include "engine/temp_stack.h"

namespace vorlix {
constinit TempStackState TempStack = {};
char PushValue(Number) { return static_cast<char>(FirstMarker); }
void PopValues(int) {}
void ClearTempStack() { TempStack.count = 0; }
Number MarkerValue(unsigned char) { return 1.0; }
}  // namespace vorlix
