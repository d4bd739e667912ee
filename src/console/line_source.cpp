// line_source.cpp — lines from standard input.
#include "console/line_source.h"

#include "console/frontend.h"
#include "console/machine.h"

namespace vorlix {

constinit bool PromptMode = true;

void ReadStandardLine(LineText& line) {
    if (!Machine.frontend) EndProgram(0);
    Machine.frontend->ReadLine(line);
}

}  // namespace vorlix
