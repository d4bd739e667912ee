// interpreter.h — classifies one input line and carries it out.
//
// Every line passes here: typed at the prompt, read from standard input,
// given on the command line, or read from a workspace file. The tests run
// in a fixed order on the line with its blanks removed: assignment (to a
// setting, a function or a variable), four-letter command, one-letter
// command, expression. The interpreter keeps nothing of its own between
// lines: a four-letter command receives its name and arguments as values.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// The line as it arrived was not empty and began with a blank: such a line
// is never a one-letter command and never continues from LE.
extern bool LeadingBlank;

// Interprets InputLine, rewriting it in place. Messages go through
// OutputLine; the value of an expression is stored in LE (and printed while
// ResultEcho is on). The command E ends the program (ProgramEnd). A comment
// line (IsCommentLine) does nothing.
void InterpretLine();

// True when the first character of `line` that is no blank is "#": the
// line is a comment, from every source of lines. A "#" after other text is
// a character like any other (the evaluator refuses it).
[[nodiscard]] bool IsCommentLine(std::string_view line);

// True when the first "IF(" of `left`, compared upper-cased, stands at its
// start or after a name boundary: the "=" of such a line belongs to a
// comparison and the line is an expression.
[[nodiscard]] bool IsIfExpression(std::string_view left);

}  // namespace vorlix
