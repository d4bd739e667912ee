// main.cpp — the program entry: options, frontend, calculator, exit code.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/atomic_file.h"
#include "frontend/calculator_stack.h"
#include "frontend/frontend_select.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// The end of a run without unwinding, where no scope has anything to give
// back: the same way out as after ProgramEnd, then the process ends.
[[noreturn]] void EndDirectly(int exitCode) {
    std::exit(vorlix::FinishRun(exitCode));
}

// The frontend and the calculator, on the calculator's own stack.
int RunProgram(void* context) {
    const vorlix::CommandLine& commandLine = *static_cast<const vorlix::CommandLine*>(context);
    // A terminal that must end without unwinding (a signal whose grace ran
    // out, a crash) still removes the file of a SAVE left half-way.
    std::unique_ptr<vorlix::Frontend> frontend =
        vorlix::MakeFrontend(&vorlix::RemovePendingTemporaryFiles);
    if (!frontend) return 1;
    if (frontend->EndsWithoutUnwinding()) vorlix::SetDirectEnd(&EndDirectly);
    return vorlix::RunCalculatorToEnd(*frontend, static_cast<int>(commandLine.lines.size()),
                                      commandLine.lines.data());
}

}  // namespace

int main(int argc, char** argv) {
    // The list of input lines is the one thing allocated before a frontend
    // starts; an address space too small for it ends the start with a line.
    vorlix::CommandLine commandLine;
    try {
        commandLine = vorlix::ParseCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        vorlix::ReportStartWithoutMemory();
        return 1;
    }
    if (commandLine.action != vorlix::CommandLineAction::Run)
        return vorlix::AnswerOption(commandLine, stdout, stderr);
    vorlix::EndAtFailedLine = commandLine.strict;
    return vorlix::RunOnCalculatorStack(&RunProgram, &commandLine);
}
