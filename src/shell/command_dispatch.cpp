// command_dispatch.cpp — argument parsing and dispatch of four-letter commands.
#include "shell/command_dispatch.h"

#include <array>
#include <cstdint>

#include "console/help_window.h"
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "shell/command_draw.h"
#include "shell/command_edfu.h"
#include "shell/command_list.h"
#include "shell/interpreter.h"
#include "shell/startup.h"
#include "shell/workspace_files.h"

namespace vorlix {

namespace {

constexpr std::array<std::string_view, 11> CommandWords = {
    "LIST", "DRAW", "EDFU", "LOAD", "SAVE", "HEDI", "DEL\\", "DELF", "DELV", "INIT", "DELH"};

// Four letters as one number, so that a word is one comparison.
constexpr std::uint32_t Packed(std::string_view word) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(word[i])} << (8 * i);
    return value;
}
constexpr std::array<std::uint32_t, CommandWords.size()> PackedCommandWords = [] {
    std::array<std::uint32_t, CommandWords.size()> packed{};
    for (std::size_t i = 0; i < CommandWords.size(); ++i) packed[i] = Packed(CommandWords[i]);
    return packed;
}();

void RunDeleteCommand(char fourth) {
    switch (fourth) {
        case 'F': ClearFunctions(); break;
        case 'V': ClearVariables(); break;
        case '\\': DefaultSettings(); break;
        case 'H': ResetHelpText(); break;
        default: break;
    }
}

}  // namespace

int ArgumentCount(std::string_view letters) {
    if (letters[0] == 'L' && letters[1] == 'I') return 3;
    return letters[0] == 'D' ? 2 : 0;
}

bool IsCommandWord(std::string_view letters) {
    if (letters.size() != 4) return false;
    const std::uint32_t packed = Packed(letters);
    for (std::uint32_t word : PackedCommandWords)
        if (packed == word) return true;
    return false;
}

CommandCall ParseCommand(const LineText& line) {
    CommandCall call;
    const std::size_t paren = line.Find('(');
    if (paren == std::string_view::npos) {
        call.rest = LineText(line.Tail(4));
    } else {
        if (paren > 4) call.name = CallName(line.View().substr(4, paren - 4));
        call.rest = LineText(line.Tail(paren + 1));
    }
    if (call.rest.Last() == ')') call.rest.Truncate(call.rest.Length() - 1);
    call.argumentCount = ArgumentCount(Upper(ShortString<4>(line.View())).View());
    for (int k = 0; k < call.argumentCount; ++k) {
        const LineText argument = TakeFirstArgument(call.rest);
        call.arguments[static_cast<std::size_t>(k)] = Evaluate(argument);
    }
    return call;
}

void RunCommand(std::string_view letters) {
    const CommandCall call = ParseCommand(InputLine);
    InputLine = call.rest;
    LineCounter = 0;
    switch (letters[0]) {
        case 'H': ShowHelp(true); break;
        case 'L':
            if (letters[1] == 'I') {
                (void)ListValueTable(call.name, call.arguments[0], call.arguments[1], call.arguments[2]);
            } else {
                LoadWorkspace(call.rest);
            }
            break;
        case 'I': ResetAll(); break;
        case 'S': SaveWorkspace(call.rest); break;
        case 'D':
            if (letters[1] == 'R') {
                PlotFunction(call.name, call.arguments[0], call.arguments[1]);
            } else {
                RunDeleteCommand(letters[3]);
            }
            break;
        case 'E': EditFunction(call.rest); break;
        default: break;
    }
}

}  // namespace vorlix
