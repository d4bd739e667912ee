// main.cpp — the program entry: options, frontend, calculator, exit code.
#include <cstdio>
#include <cstring>

#include "console/atomic_file.h"
#include "console/frontend_select.h"
#include "console/machine.h"
#include "console/printer.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "Usage: vorlix [LINE ...]\n"
                "Each LINE is executed as an input line before the first prompt.\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Vorlix V 3.1b\n");
            return 0;
        }
    }
    std::unique_ptr<vorlix::Frontend> frontend = vorlix::MakeFrontend();
    if (!frontend) return 1;
    vorlix::InitMachine(frontend.get());
    int exitCode = 0;
    try {
        vorlix::RunCalculator(argc, argv);
    } catch (const vorlix::ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    // A SAVE ended half-way removes its own new file; this is the last net.
    vorlix::RemovePendingTemporaryFiles();
    frontend->Shutdown();
    // After the terminal is restored: the printer command's last words and
    // the report of a failing end go to standard error.
    vorlix::ClosePrinter();
    return exitCode;
}
