// line_source.h — where input lines come from.
//
// In prompt mode lines are edited on the screen after a prompt; in stream
// mode they are read from standard input, without prompt or echo.
#pragma once

#include "base/short_string.h"

namespace vorlix {

// On: lines come from the line editor after a prompt. Off: from standard
// input (stream mode). Toggled by the command M. On at start. Kept in the
// machine's status, where a frontend shows it.
extern bool& PromptMode;

// Reads one line of standard input into `line` (its first 81 characters).
// Keys left waiting in the keyboard queue (the key that closed the help
// window, say) came from the same input and begin the line; a waiting Enter
// ends it. End of input ends the program with exit code 0. Returns false
// when the line was longer than 81 characters (the rest was skipped).
bool ReadStandardLine(LineText& line);

}  // namespace vorlix
