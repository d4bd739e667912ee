// interpreter.h — classifies one input line and carries it out.
//
// Every line passes here: typed at the prompt, read from standard input,
// given on the command line, or read from a workspace file. The tests run
// in a fixed order on the line with its blanks removed: assignment (to a
// setting, a function or a variable), four-letter command, one-letter
// command, expression. Nothing is kept between lines but CommandName and
// CommandArgs.
#pragma once

#include <array>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// The name of the last four-letter command (at most 6 characters).
extern CallName CommandName;
// The evaluated arguments of the last four-letter command; LIST advances
// the first one in place.
extern std::array<Number, 3> CommandArgs;
// The line as it arrived was not empty and began with a blank: such a line
// is never a one-letter command and never continues from LE.
extern bool LeadingBlank;

// Interprets InputLine, rewriting it in place. Messages go through
// OutputLine; the value of an expression is stored in LE (and printed while
// ResultEcho is on). The command E ends the program (ProgramEnd).
void InterpretLine();

// True when the first "IF(" of `left`, compared upper-cased, stands at its
// start or after a name boundary: the "=" of such a line belongs to a
// comparison and the line is an expression.
[[nodiscard]] bool IsIfExpression(std::string_view left);

}  // namespace vorlix
