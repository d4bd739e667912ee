// numerical_methods.cpp — STUB: to be replaced by the numerical methods.
#include "engine/numerical_methods.h"

namespace vorlix {
Number FindRoot(const CallName&, LineText) { return 1.0; }
Number Integrate(const CallName&, LineText) { return 1.0; }
Number Differentiate(const CallName&, LineText) { return 1.0; }
}  // namespace vorlix
