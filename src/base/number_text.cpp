// number_text.cpp — STUB: to be replaced by the number text.
#include "base/number_text.h"

#include <cstdio>

namespace vorlix {
NumberText FormatNumber(Number value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%16.7f", value);
    return NumberText(buffer);
}
}  // namespace vorlix
