// startup.cpp — start-up and the main loop.
#include "shell/startup.h"

#include "base/cp437.h"
#include "base/error_codes.h"
#include "base/interrupt.h"
#include "console/atomic_file.h"
#include "console/help_window.h"
#include "console/line_editor.h"
#include "console/line_source.h"
#include "console/output_channels.h"
#include "console/printer.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "graphics/primitives.h"
#include "machine/machine.h"
#include "shell/interpreter.h"
#include "shell/shell_texts.h"

namespace vorlix {

constinit LineText InputLine = {};
constinit bool ReexecuteLine = false;
constinit int HistoryPosition = 1;

namespace {

constexpr char AngleLetter(std::uint8_t mode) {
    return mode == Radians ? 'r' : mode == Gon ? 'g' : 'd';
}

}  // namespace

void InterpretWithReexecution(const LineText& line) {
    InputLine = line;
    ReexecuteLine = false;
    InterpretLine();
    if (ReexecuteLine && !InterruptRequested()) InterpretLine();
}

void InterpretInputLine(const LineText& line) {
    InterpretWithReexecution(line);
    if (!InterruptRequested()) return;
    // The stopped command may have ended without an evaluation of its own
    // seeing the request (a listing between its lines, a LOAD between two).
    ReportError(Interrupted);
    // What was typed during the stopped work is dropped with it.
    DropTypeAhead();
    if (const int exitCode = RequestedExitCode(); exitCode != 0) EndProgram(exitCode);
    ClearInterrupt();
}

void ResetAll() {
    ClearFunctions();
    ClearVariables();
    DefaultSettings();
    ResetHelpText();
}

void StartUp(int argumentCount, const char* const* arguments) {
    OpenPrinter();
    InitGraphics();
    InsertMode = true;
    GraphicsVideoMode = 4;
    ClearHistory();
    HistoryPosition = 1;
    PrinterEcho = false;
    OutputToWorkspace = false;
    ResetAll();
    ResetLastResult();
    ResultEcho = false;
    for (int i = 0; i < argumentCount; ++i) {
        // An EDFU given on the command line keeps its edit, as at the prompt.
        InterpretInputLine(Cp437<LineText::Capacity>(arguments[i]));
    }
    ResultEcho = true;
    if (PromptMode) {
        ClearScreen();
        OutputLine(BannerTitle.View());
        OutputLine(BannerHint.View());
        OutputLine("");
    }
}

void RunMainLoop() {
    LineText line;
    for (;;) {
        if (PromptMode) {
            const char prompt[] = {'[', AngleLetter(AngleMode), ']'};
            ScreenText(std::string_view(prompt, sizeof prompt));
            HistoryPosition = NextHistorySlot(HistoryPosition);
            line.Clear();
            EditLine(line, 36, HistoryPosition);
            InputHistory[static_cast<std::size_t>(HistoryPosition)] = line;
        } else {
            ReadStandardLine(line);
        }
        InterpretInputLine(line);
    }
}

void RunCalculator(int lineCount, const char* const* lines) {
    StartUp(lineCount, lines);
    RunMainLoop();
}

int RunCalculatorToEnd(Frontend& frontend, int lineCount, const char* const* lines) {
    InitMachine(&frontend);
    int exitCode = 0;
    try {
        RunCalculator(lineCount, lines);
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    return FinishRun(exitCode);
}

int FinishRun(int exitCode) {
    // A SAVE ended half-way removes its own new file; this is the last net.
    RemovePendingTemporaryFiles();
    if (Machine.frontend != nullptr) Machine.frontend->Shutdown();
    ClosePrinter();
    return exitCode != 0 ? exitCode : RequestedExitCode();
}

}  // namespace vorlix
