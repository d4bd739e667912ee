// command_dispatch.cpp — the command table, argument parsing and dispatch.
#include "shell/command_dispatch.h"

#include "console/help_window.h"
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "shell/command_draw.h"
#include "shell/command_edfu.h"
#include "shell/command_list.h"
#include "shell/startup.h"
#include "shell/workspace_files.h"

namespace vorlix {

namespace {

// The DEL commands evaluate two arguments as DRAW does, and ignore them.
constexpr std::array<Command, 11> Commands = {{
    {"LIST", 3,
     [](const CommandCall& call) {
         (void)ListValueTable(call.name, call.arguments[0], call.arguments[1], call.arguments[2]);
     }},
    {"DRAW", 2,
     [](const CommandCall& call) {
         PlotFunction(call.name, call.arguments[0], call.arguments[1]);
     }},
    {"EDFU", 0, [](const CommandCall& call) { EditFunction(call.rest); }},
    {"LOAD", 0, [](const CommandCall& call) { LoadWorkspace(call.rest); }},
    {"SAVE", 0, [](const CommandCall& call) { SaveWorkspace(call.rest); }},
    {"HEDI", 0, [](const CommandCall&) { ShowHelp(true); }},
    {"DEL\\", 2, [](const CommandCall&) { DefaultSettings(); }},
    {"DELF", 2, [](const CommandCall&) { ClearFunctions(); }},
    {"DELV", 2, [](const CommandCall&) { ClearVariables(); }},
    {"INIT", 0, [](const CommandCall&) { ResetAll(); }},
    {"DELH", 2, [](const CommandCall&) { ResetHelpText(); }},
}};

}  // namespace

// The match is exact, so lower-case letters find nothing. The pointer leads into the constant
// table and stays valid while the program runs.
const Command* FindCommand(std::string_view letters) {
    for (const Command& command : Commands)
        if (command.word == letters) return &command;
    return nullptr;
}

// For "DRAWF(0,SIN(1))" the parenthesis is at 5: the name is "F", the rest "0,SIN(1))" loses its
// last character, and the two arguments are then taken from "0,SIN(1)".
CommandCall ParseCommand(const Command& command, const LineText& line) {
    CommandCall call;
    const std::size_t paren = line.Find('(');
    if (paren == std::string_view::npos) {
        call.rest = LineText(line.Tail(4));
    } else {
        // In "LOAD(WORK)" the parenthesis is at 4, so the name stays empty. The line must start
        // with the command word, or the subtraction has no meaning.
        if (paren > 4) call.name = CallName(line.View().substr(4, paren - 4));
        call.rest = LineText(line.Tail(paren + 1));
    }
    // This has to come before the arguments are taken, or the last one would carry the closing
    // parenthesis. Just one is removed, which keeps those of inner calls.
    if (call.rest.Last() == ')') call.rest.Truncate(call.rest.Length() - 1);
    call.argumentCount = command.argumentCount;
    for (int k = 0; k < call.argumentCount; ++k) {
        const LineText argument = TakeFirstArgument(call.rest);
        call.arguments[static_cast<std::size_t>(k)] = Evaluate(argument);
    }
    return call;
}

void RunCommand(const Command& command, const LineText& line) {
    const CommandCall call = ParseCommand(command, line);
    // InputLine is set before the command runs because EDFU writes its own text there; setting it
    // afterwards would overwrite the edited line. The call holds its own copy of the rest.
    InputLine = call.rest;
    LineCounter = 0;
    command.run(call);
}

}  // namespace vorlix
