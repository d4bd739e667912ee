// startup.cpp — start-up and the main loop.
#include "shell/startup.h"

#include <cstdio>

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
constinit bool EndAtFailedLine = false;

namespace {

constexpr char AngleLetter(std::uint8_t mode) {
    return mode == Radians ? 'r' : mode == Gon ? 'g' : 'd';
}

// Where an input line came from, for the report of a failing one.
enum class LineSource : bool { Argument, Input };

// The input line that ended the run under EndAtFailedLine.
struct FailedLineReport {
    bool ended = false;  // the run ended at this line
    LineSource source = LineSource::Input;
    std::uint64_t number = 0;  // among the lines of its source, from 1
    LineText message;          // the first failure it showed
    LineText fileName;         // a LOAD line: the file whose line failed
    int fileLine = 0;          // that line's number in the file; 0 for none
};
constinit FailedLineReport FailedLine = {};

// Writes CP437 `text` as UTF-8, every control code as its picture, so that
// nothing of a line or file name steers the terminal.
void PutCp437(std::string_view text, std::FILE* out) {
    (void)Cp437ToUtf8Pieces(text, Cp437Controls::Pictures, [out](std::string_view utf8) {
        return std::fwrite(utf8.data(), 1, utf8.size(), out) == utf8.size();
    });
}

void WriteFailedLineReport(std::FILE* out) {
    std::fprintf(out, "vorlix: %s %llu failed: ",
                 FailedLine.source == LineSource::Argument ? "argument" : "line",
                 static_cast<unsigned long long>(FailedLine.number));
    PutCp437(FailedLine.message.View(), out);
    if (FailedLine.fileLine > 0) {
        std::fprintf(out, " (line %d of ", FailedLine.fileLine);
        PutCp437(FailedLine.fileName.View(), out);
        std::fputs(")", out);
    }
    std::fputs("\n", out);
    std::fflush(out);
}

// InterpretInputLine, and under EndAtFailedLine the end of the run when the
// line failed.
void RunInputLine(const LineText& line, bool whole, LineSource source, std::uint64_t number) {
    FailedLine.fileLine = 0;
    InterpretInputLine(line, whole);
    if (!EndAtFailedLine || FirstFailure().Empty()) return;
    FailedLine.ended = true;
    FailedLine.source = source;
    FailedLine.number = number;
    FailedLine.message = FirstFailure();
    EndProgram(FailedLineExitCode);
}

}  // namespace

void InterpretWithReexecution(const LineText& line, bool whole) {
    InputLine = line;
    ReexecuteLine = false;
    // A line's first 81 characters are not what was meant by it: nothing of
    // it runs. A comment is nothing, however long.
    if (!whole && !IsCommentLine(line.View())) {
        ReportError(ExpressionTooLong);
        return;
    }
    InterpretLine();
    if (ReexecuteLine && !InterruptRequested()) InterpretLine();
}

void InterpretInputLine(const LineText& line, bool whole) {
    ForgetFailure();
    InterpretWithReexecution(line, whole);
    if (!InterruptRequested()) return;
    // The stopped command may have ended without an evaluation of its own
    // seeing the request (a listing between its lines, a LOAD between two).
    ReportError(Interrupted);
    // What was typed during the stopped work is dropped with it.
    DropTypeAhead();
    if (const int exitCode = RequestedExitCode(); exitCode != 0) EndProgram(exitCode);
    ClearInterrupt();
}

void NoteFailedFileLine(const LineText& fileName, int lineNumber) {
    FailedLine.fileName = fileName;
    FailedLine.fileLine = lineNumber;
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
        // One character more than a line holds tells a line that is too long.
        const auto argument = Cp437<LineText::Capacity + 1>(arguments[i]);
        // An EDFU given on the command line keeps its edit, as at the prompt.
        RunInputLine(LineText(argument), !argument.Full(), LineSource::Argument,
                     static_cast<std::uint64_t>(i) + 1);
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
    for (std::uint64_t number = 1;; ++number) {
        bool whole = true;
        if (PromptMode) {
            const char prompt[] = {'[', AngleLetter(AngleMode), ']'};
            ScreenText(std::string_view(prompt, sizeof prompt));
            HistoryPosition = NextHistorySlot(HistoryPosition);
            line.Clear();
            EditLine(line, 36, HistoryPosition);
            InputHistory[static_cast<std::size_t>(HistoryPosition)] = line;
        } else {
            whole = ReadStandardLine(line);
        }
        RunInputLine(line, whole, LineSource::Input, number);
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
    // After the terminal is restored, where the line stays readable.
    if (FailedLine.ended && exitCode == FailedLineExitCode) WriteFailedLineReport(stderr);
    return exitCode != 0 ? exitCode : RequestedExitCode();
}

}  // namespace vorlix
