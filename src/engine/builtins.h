// builtins.h — MIN, MAX, IF and the nineteen one-argument functions.
#pragma once

#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The call of built-in `name` (upper case, at most 6 characters) with
// `arguments`; code 7 for a name that is none of them.
[[nodiscard]] Number CallBuiltin(const CallName& name, LineText arguments);

// True when the comparison `condition` holds; code 17 when it is malformed.
[[nodiscard]] bool CompareCondition(const LineText& condition);

// x^y after the operator's own tests; 0 for x = 0.
[[nodiscard]] Number Power(Number x, Number y);

}  // namespace vorlix
