// startup.cpp — SKELETON: start-up and main loop, to be completed.
#include "shell/startup.h"

#include "base/cp437.h"
#include "console/help_window.h"
#include "console/line_editor.h"
#include "console/line_source.h"
#include "console/machine.h"
#include "console/output_channels.h"
#include "console/printer.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "shell/interpreter.h"

namespace vorlix {

constinit LineText InputLine = {};
constinit bool ReexecuteLine = false;
constinit int HistoryPosition = 1;

void ResetAll() {
    ClearFunctions();
    ClearVariables();
    DefaultSettings();
    ResetHelpText();
}

void RunCalculator(int argc, char** argv) {
    OpenPrinter();
    InsertMode = true;
    ClearHistory();
    HistoryPosition = 1;
    PrinterEcho = false;
    OutputToWorkspace = false;
    ResetAll();
    ResetLastResult();
    for (int i = 1; i < argc; ++i) {
        InputLine = LineText(argv[i]);
        InterpretLine();
    }
    ResultEcho = true;
    if (PromptMode) {
        ClearScreen();
        OutputLine(Cp437("Vorlix V 3.1b").View());
        OutputLine(Cp437("Hilfe: ? <─┘, Ende: e <─┘").View());
        OutputLine("");
    }
    for (;;) {
        if (PromptMode) {
            const char letters[] = {'r', 'd', 'g'};
            const char prompt[] = {'[', letters[AngleMode % 3], ']'};
            ScreenText(std::string_view(prompt, 3));
            HistoryPosition = NextHistorySlot(HistoryPosition);
            InputLine.Clear();
            EditLine(InputLine, 36, HistoryPosition);
            InputHistory[static_cast<std::size_t>(HistoryPosition)] = InputLine;
        } else {
            ReadStandardLine(InputLine);
        }
        ReexecuteLine = false;
        InterpretLine();
        if (ReexecuteLine) InterpretLine();
    }
}

}  // namespace vorlix
