// main.cpp — the program entry: options, frontend, calculator, exit code.
#include <cstdio>

#include "frontend/frontend_select.h"
#include "machine/machine.h"
#include "console/pending_files_standin.h"
#include "console/printer.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    const vorlix::CommandLine commandLine = vorlix::ParseCommandLine(argc, argv);
    if (commandLine.action != vorlix::CommandLineAction::Run)
        return vorlix::AnswerOption(commandLine, stdout, stderr);
    std::unique_ptr<vorlix::Frontend> frontend = vorlix::MakeFrontend();
    if (!frontend) return 1;
    vorlix::InitMachine(frontend.get());
    int exitCode = 0;
    try {
        vorlix::RunCalculator(static_cast<int>(commandLine.lines.size()), commandLine.lines.data());
    } catch (const vorlix::ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    // A SAVE ended half-way removes its own new file; this is the last net.
    vorlix::RemovePendingTemporaryFiles();
    vorlix::ClosePrinter();
    frontend->Shutdown();
    return exitCode;
}
