// main.cpp — the program entry: options, frontend, calculator, exit code.
#include <cstdio>
#include <cstdlib>

#include "base/interrupt.h"
#include "console/atomic_file.h"
#include "console/printer.h"
#include "frontend/calculator_stack.h"
#include "frontend/frontend_select.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// After the calculator's end: the frontend, then the printer, whose last
// words and the report of a failing end go to standard error after the
// terminal is restored. Output that the frontend could not write out at
// its end (a full disk) makes an ending that went well a failure.
int CloseRun(vorlix::Frontend& frontend, int exitCode) {
    frontend.Shutdown();
    vorlix::ClosePrinter();
    if (exitCode == 0) exitCode = vorlix::RequestedExitCode();
    return exitCode;
}

// The end of a run without unwinding, where no scope has anything to give
// back: what RunCalculatorToEnd and main do after the calculator's end.
[[noreturn]] void EndDirectly(int exitCode) {
    vorlix::RemovePendingTemporaryFiles();
    std::exit(CloseRun(*vorlix::Machine.frontend, exitCode));
}

// The frontend and the calculator, on the calculator's own stack.
int RunProgram(void* context) {
    const vorlix::CommandLine& commandLine = *static_cast<const vorlix::CommandLine*>(context);
    // A terminal that must end without unwinding (a signal whose grace ran
    // out, a crash) still removes the file of a SAVE left half-way.
    vorlix::SetLastResortCleanup(&vorlix::RemovePendingTemporaryFiles);
    std::unique_ptr<vorlix::Frontend> frontend = vorlix::MakeFrontend();
    if (!frontend) return 1;
    vorlix::InitMachine(frontend.get());
    if (frontend->EndsWithoutUnwinding()) vorlix::SetDirectEnd(&EndDirectly);
    const int exitCode = vorlix::RunCalculatorToEnd(static_cast<int>(commandLine.lines.size()),
                                                    commandLine.lines.data());
    return CloseRun(*frontend, exitCode);
}

}  // namespace

int main(int argc, char** argv) {
    vorlix::CommandLine commandLine = vorlix::ParseCommandLine(argc, argv);
    if (commandLine.action != vorlix::CommandLineAction::Run)
        return vorlix::AnswerOption(commandLine, stdout, stderr);
    return vorlix::RunOnCalculatorStack(&RunProgram, &commandLine);
}
