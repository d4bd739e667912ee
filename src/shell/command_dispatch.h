// command_dispatch.h — the eleven four-letter commands.
//
// A command is recognised by the first four characters of the blank-free
// line, upper-cased. Its arguments are parsed from the rest of the line:
// name( a, b, c ) — the name goes to CommandName, the arguments are
// evaluated into CommandArgs (failures are not looked at), and what is left
// of the line (file name, function name) stays in InputLine.
#pragma once

#include <string_view>

namespace vorlix {

// True when `letters` (upper case) is LIST, DRAW, EDFU, LOAD, SAVE, HEDI,
// DEL\, DELF, DELV, DELH or INIT.
[[nodiscard]] bool IsCommandWord(std::string_view letters);

// Parses InputLine (blank-free, starting with the command word spelled by
// `letters`), sets LineCounter to 0 and runs the command.
void RunCommand(std::string_view letters);

}  // namespace vorlix
