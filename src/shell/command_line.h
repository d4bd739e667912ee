// command_line.h — what the program's arguments ask for.
//
// vorlix [OPTION ...] [LINE ...]. Every argument is looked at before
// anything runs. -h and --help ask for the usage text, -V and --version for
// the version; --strict asks that the first failing line end the run; any
// other argument that begins with "--" and a letter is an unknown option.
// The first of help, version and unknown option, from the left, decides
// (--strict decides nothing: it only changes the run). An argument
// "--" ends the options: every argument after it is an input line, even -h
// or --x. Every other argument (a lone "-", "-5", "--5", "x=1") is an input
// line, run in order before the first prompt.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace vorlix {

enum class CommandLineAction { Run, Help, Version, UnknownOption };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string_view unknownOption;  // the argument, for UnknownOption
    std::vector<const char*> lines;  // the input lines, for Run
    bool strict = false;             // --strict: the first failing line ends the run
};

// Reads argv[1..argc-1]; the result points into argv.
[[nodiscard]] CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers an option instead of running: the usage text or the version line
// (the banner's line) to `out`, or, for an unknown option, one line naming
// it and pointing at --help to `err`. Returns the exit code: 0, or 2 for an
// unknown option.
[[nodiscard]] int AnswerOption(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

}  // namespace vorlix
