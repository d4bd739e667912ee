/*
 * Defines the display table once, as a copy of the compile-time one.
 */
#include "base/cp437.h"

namespace vorlix {
const std::array<char32_t, 256> Cp437ToUnicodeTable = cp437_detail::Table;
}  // namespace vorlix
