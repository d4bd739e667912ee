// command_dispatch.cpp — argument parsing and dispatch of four-letter commands.
#include "shell/command_dispatch.h"

#include <array>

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

// LIST takes three arguments, every command beginning with D two (so DELF
// and its kin evaluate two as well, and ignore them), the others none.
int ArgumentCount(std::string_view letters) {
    if (letters[0] == 'L' && letters[1] == 'I') return 3;
    return letters[0] == 'D' ? 2 : 0;
}

// name(args): CommandName := name, InputLine := args without the closing
// parenthesis; without "(" InputLine keeps everything after the command word.
void SplitNameAndArguments() {
    const std::size_t paren = InputLine.Find('(');
    if (paren == std::string_view::npos) {
        CommandName.Clear();
        InputLine = LineText(InputLine.Tail(4));
    } else {
        CommandName = paren > 4 ? CallName(InputLine.View().substr(4, paren - 4)) : CallName();
        InputLine = LineText(InputLine.Tail(paren + 1));
    }
    if (InputLine.Last() == ')') InputLine.Truncate(InputLine.Length() - 1);
}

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

bool IsCommandWord(std::string_view letters) {
    for (std::string_view word : CommandWords)
        if (letters == word) return true;
    return false;
}

void RunCommand(std::string_view letters) {
    SplitNameAndArguments();
    const int count = ArgumentCount(letters);
    for (int k = 0; k < count; ++k) {
        const LineText argument = TakeFirstArgument(InputLine);
        CommandArgs[static_cast<std::size_t>(k)] = Evaluate(argument);
    }
    LineCounter = 0;
    // What is left of the line is the file or function name.
    const LineText rest = InputLine;
    switch (letters[0]) {
        case 'H': ShowHelp(true); break;
        case 'L':
            if (letters[1] == 'I') {
                ListValueTable();
            } else {
                LoadWorkspace(rest);
            }
            break;
        case 'I': ResetAll(); break;
        case 'S': SaveWorkspace(rest); break;
        case 'D':
            if (letters[1] == 'R') {
                PlotFunction(CommandName, CommandArgs[0], CommandArgs[1]);
            } else {
                RunDeleteCommand(letters[3]);
            }
            break;
        case 'E': EditFunction(rest); break;
        default: break;
    }
}

}  // namespace vorlix
