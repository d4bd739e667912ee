// numerical_methods.h — zero, integral, derivatives, arc-length element.
//
// Written as notations around a function name: %F(a,b), $F(a,b), F'(x),
// F"(x), F~(x). The function is evaluated at each point through a marker
// of the temporary value stack, so it is looked up anew like a typed call.
#pragma once

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// `name` is the call's name with its method character; `arguments` the
// text between the parentheses.
[[nodiscard]] Number FindRoot(const CallName& name, LineText arguments);
[[nodiscard]] Number Integrate(const CallName& name, LineText arguments);
[[nodiscard]] Number Differentiate(const CallName& name, LineText arguments);

}  // namespace vorlix
