// terminal_type.cpp — a terminfo look-up of TERM. term.h has macros named
// like ordinary words (lines, columns), so it stays in this file.
#include "frontend/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace vorlix {

bool TerminalTypeKnown() {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
    del_curterm(cur_term);
    return true;
}

}  // namespace vorlix
