// startup.h — start-up and the main loop.
#pragma once

#include "base/short_string.h"

namespace vorlix {

// The line being interpreted: written by the main loop, the command-line
// start-up and LOAD, rewritten in place by the interpreter and EDFU.
extern LineText InputLine;
// Set by EDFU when it leaves an edited definition in InputLine.
extern bool ReexecuteLine;
// The history slot (1..5) into which the next edited line goes.
extern int HistoryPosition;

// Functions, variables, settings with angle mode, help text: all reset.
void ResetAll();

// Start-up with the command-line arguments (argv[1..argc-1] as lines),
// then the main loop. Returns only by the ProgramEnd exception.
[[noreturn]] void RunCalculator(int argc, char** argv);

}  // namespace vorlix
