// number_text.h — the fixed-width text of a number, and the value of a
// decimal digit string.
//
// Every number the calculator shows or writes goes through FormatNumber.
// It lives in base because the engine's listings need it as much as the
// shell does.
//
// Fixed form for 0 and 0.001 <= |v| < 10000000: the decimal point (or the
// blank that replaced it) in column 9 of 16, seven decimals with trailing
// zeros blanked. Scientific form otherwise: " d.dddddddd E+ee". The digits
// are those of the value's exact decimal expansion, rounded half up at the
// first dropped digit. One text is 17 characters: a negative value that
// rounds to -10000000 in the fixed form.
//
// Neither direction depends on the locale or on floating-point
// std::to_chars / std::from_chars.
#pragma once

#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

[[nodiscard]] NumberText FormatNumber(Number value);

// The whole number written by `digits` (1 to 79 characters '0'..'9', the
// first not '0') times ten to the power `power` (-120..100), correctly
// rounded to the nearest double, ties to even: the value a correct strtod
// gives for the same text.
[[nodiscard]] Number DecimalToNumber(std::string_view digits, int power);

}  // namespace vorlix
