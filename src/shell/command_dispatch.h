// command_dispatch.h — the eleven four-letter commands.
//
// A command is recognised by the first four characters of the blank-free
// line, upper-cased, in the command table: its word, how many arguments it
// evaluates and the function that carries it out. Its arguments are parsed
// from the rest of the line, name( a, b, c ), into a CommandCall that the
// command receives as a value: the name, the arguments the command takes,
// evaluated (failures are not looked at), and what is left of the line
// (file name, function name).
#pragma once

#include <array>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

struct CommandCall {
    CallName name;                      // between the command word and "(", at most 6
    std::array<Number, 3> arguments{};  // the first `argumentCount` evaluated, the rest 0
    int argumentCount = 0;              // the command's own count (Command::argumentCount)
    LineText rest;                      // the line after "(" without the evaluated arguments
};

// One row of the command table.
struct Command {
    std::string_view word;                 // four letters, upper case
    int argumentCount;                     // arguments evaluated before it runs (0..3)
    void (*run)(const CommandCall& call);  // carries the command out
};

// The command spelled by `letters` (upper case, four letters): LIST, DRAW,
// EDFU, LOAD, SAVE, HEDI, DEL\, DELF, DELV, INIT or DELH; null for none.
[[nodiscard]] const Command* FindCommand(std::string_view letters);

// Parses `line` (blank-free, starting with the word of `command`):
// name(args) gives the name and the command's arguments without the
// closing parenthesis; without "(" the rest is everything after the word.
[[nodiscard]] CommandCall ParseCommand(const Command& command, const LineText& line);

// Parses `line` (blank-free, starting with the word of `command`), leaves
// what is left of it in InputLine, sets LineCounter to 0 and runs the
// command with its call.
void RunCommand(const Command& command, const LineText& line);

}  // namespace vorlix
