// terminal_type.h — whether TERM names a terminal the system describes.
//
// Asked before ncurses takes the terminal: newterm fails for an unknown
// type too, but keeps memory it allocated on the way.
#pragma once

namespace vorlix {

// True when the terminfo database has an entry for TERM. Changes nothing.
[[nodiscard]] bool TerminalTypeKnown();

}  // namespace vorlix
