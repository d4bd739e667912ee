// output_channels.cpp — screen, printer echo and workspace file.
#include "console/output_channels.h"

#include "base/cp437.h"
#include "base/error_codes.h"
#include "base/interrupt.h"
#include "console/printer.h"
#include "console/workspace_file.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "machine/status_words.h"  // console → machine: the word for stopped work

namespace vorlix {

constinit bool& PrinterEcho = Machine.status.printerEcho;
constinit bool OutputToWorkspace = false;

namespace {

constinit LineText Failure = {};

void NoteFailure(std::string_view message) {
    if (Failure.Empty()) Failure = LineText(message);
}

constexpr LineText PrinterProblem = Cp437("Druckerproblem");
constexpr LineText PardonQuestion = Cp437("Wie bitte ? ");
constexpr LineText ErrorPrefix = Cp437("Fehler: ");
constexpr LineText InterruptedLine = Cp437(StatusStopped);

std::string_view Cut(std::string_view text) {
    return text.substr(0, LineText::Capacity);
}

}  // namespace

void OutputLine(std::string_view text) {
    if (OutputToWorkspace) {
        // SAVE learns of a failed write when it commits the file; a line
        // too long to be read back whole is one.
        WriteWorkspaceLine(text);
        return;
    }
    text = Cut(text);
    TeletypeText(text);
    TeletypeLineEnd();
    if (PrinterEcho && !(PrinterWrite(text) && PrinterLineEnd())) {
        TeletypeText(PrinterProblem.View());
        TeletypeLineEnd();
        NoteFailure(PrinterProblem.View());
    }
}

void OutputText(std::string_view text) {
    text = Cut(text);
    TeletypeText(text);
    if (PrinterEcho) (void)PrinterWrite(text);  // a failure is dropped
}

void ScreenText(std::string_view text) {
    TeletypeText(Cut(text));
}

void ScreenLineEnd() {
    TeletypeLineEnd();
}

bool AskYesNo(std::string_view prompt) {
    ScreenText(prompt);
    const WaitScope wait(Activity::AwaitingYesNo);
    for (;;) {
        const char key = UpperChar(static_cast<char>(ReadKey()));
        ScreenLineEnd();
        if (key == 'J' || key == 'Y') return true;
        if (key == 'N') return false;
        // The prompt is not repeated: the next key answers it.
        ScreenText(PardonQuestion.View());
        ScreenLineEnd();
    }
}

void ReportError(int code) {
    if (code == Interrupted) {  // a stop on request is no failure, shown once
        if (TakeInterruptNotice()) OutputLine(InterruptedLine.View());
        return;
    }
    LineText line = ErrorPrefix;
    (void)line.Append(ErrorMessage(code).View());
    ReportFailure(line.View());
}

void ReportFailure(std::string_view message) {
    OutputLine(message);
    NoteFailure(message);
}

const LineText& FirstFailure() {
    return Failure;
}

void ForgetFailure() {
    Failure.Clear();
}

}  // namespace vorlix
