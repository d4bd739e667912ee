// main.cpp — the program entry: options, frontend, calculator, exit code.
#include <cstdio>

#include "console/atomic_file.h"
#include "console/printer.h"
#include "frontend/frontend_select.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    const vorlix::CommandLine commandLine = vorlix::ParseCommandLine(argc, argv);
    if (commandLine.action != vorlix::CommandLineAction::Run)
        return vorlix::AnswerOption(commandLine, stdout, stderr);
    // A terminal that must end without unwinding (a signal whose grace ran
    // out, a crash) still removes the file of a SAVE left half-way.
    vorlix::SetLastResortCleanup(&vorlix::RemovePendingTemporaryFiles);
    std::unique_ptr<vorlix::Frontend> frontend = vorlix::MakeFrontend();
    if (!frontend) return 1;
    vorlix::InitMachine(frontend.get());
    const int exitCode = vorlix::RunCalculatorToEnd(static_cast<int>(commandLine.lines.size()),
                                                    commandLine.lines.data());
    frontend->Shutdown();
    // After the terminal is restored: the printer command's last words and
    // the report of a failing end go to standard error.
    vorlix::ClosePrinter();
    return exitCode;
}
