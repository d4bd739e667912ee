// builtins.cpp — STUB: to be replaced by the built-in functions.
#include "engine/builtins.h"

namespace vorlix {
Number CallBuiltin(const CallName&, LineText) { return 1.0; }
bool CompareCondition(const LineText&) { return false; }
Number Power(Number, Number) { return 0; }
}  // namespace vorlix
