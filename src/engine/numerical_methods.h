// numerical_methods.h — zero, integral, derivatives, arc-length element.
//
// Written as notations around a function name: %F(a,b), $F(a,b), F'(x),
// F"(x), F~(x). The function is evaluated at each point through a marker
// of the temporary value stack, so it is looked up anew like a typed call;
// F may itself carry a method character behind it (%F'(a,b), $F~(a,b)),
// and an empty F is the identity. Errors at single points do not stop a
// method; a full stack (code 15) does, at the points named below.
//
// Where the settings would leave a method without end or value: \n = 0
// gives code 8, "Division durch 0", as the step (b-a)/\n would; a
// bisection that can no longer narrow (\e below the spacing of doubles near
// the zero) stops when the midpoint stops changing; the zero is rounded to
// the grid of \e without the 32-bit limit of the quotient (and not rounded
// at all when even a double cannot hold that quotient). Interval ends so
// far apart that the step overflows give code 18.
#pragma once

#include <string_view>

#include "base/number.h"
#include "engine/call_step.h"

namespace vorlix {

// `name` is the call's name with its method character; `arguments` the
// text between the parentheses.
// %F(a,b): the first change of sign class from a towards b, scanned in \n
// steps and bisected below \e, on the grid of \e; code 13 when none.
[[nodiscard]] Number FindRoot(std::string_view name, const CallArguments& arguments);
// $F(a,b): Simpson's rule with \i intervals.
[[nodiscard]] Number Integrate(std::string_view name, const CallArguments& arguments);
// F'(x), F"(x), F~(x): central differences with the step \h; the argument
// text is one expression.
[[nodiscard]] Number Differentiate(std::string_view name, const CallArguments& arguments);

}  // namespace vorlix
