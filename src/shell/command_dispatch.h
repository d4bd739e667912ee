// command_dispatch.h — the eleven four-letter commands.
//
// A command is recognised by the first four characters of the blank-free
// line, upper-cased. Its arguments are parsed from the rest of the line,
// name( a, b, c ), into a CommandCall that the command receives as values:
// the name, the arguments the command takes, evaluated (failures are not
// looked at), and what is left of the line (file name, function name).
#pragma once

#include <array>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

struct CommandCall {
    CallName name;                      // between the command word and "(", at most 6
    std::array<Number, 3> arguments{};  // the first `argumentCount` evaluated, the rest 0
    int argumentCount = 0;              // ArgumentCount of the command word
    LineText rest;                      // the line after "(" without the evaluated arguments
};

// How many arguments the command spelled by `letters` evaluates: LIST three,
// every command beginning with D two (DELF and its kin evaluate two as well,
// and ignore them), the others none.
[[nodiscard]] int ArgumentCount(std::string_view letters);

// Parses `line` (blank-free, starting with a command word): name(args) gives
// the name and the arguments without the closing parenthesis; without "("
// the rest is everything after the command word.
[[nodiscard]] CommandCall ParseCommand(const LineText& line);

// True when `letters` (upper case) is LIST, DRAW, EDFU, LOAD, SAVE, HEDI,
// DEL\, DELF, DELV, DELH or INIT.
[[nodiscard]] bool IsCommandWord(std::string_view letters);

// Parses InputLine (blank-free, starting with the command word spelled by
// `letters`), leaves what is left of it in InputLine, sets LineCounter to 0
// and runs the command with its call.
void RunCommand(std::string_view letters);

}  // namespace vorlix
