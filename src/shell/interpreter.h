// interpreter.h — classifies one input line and carries it out.
#pragma once

#include <array>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The name of the last four-letter command (at most 6 characters).
extern CallName CommandName;
// The evaluated arguments of the last four-letter command.
extern std::array<Number, 3> CommandArgs;
// The line as it arrived was not empty and began with a blank.
extern bool LeadingBlank;

// Interprets InputLine.
void InterpretLine();

// True when `left` (upper-cased here) holds "IF(" at its first occurrence
// at the start or after a name boundary: the "=" belongs to a comparison.
[[nodiscard]] bool IsIfExpression(std::string_view left);

}  // namespace vorlix
