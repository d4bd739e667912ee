// web_main.cpp — the program entry on the web page.
//
// The page has mounted the workspace folder (its persistent storage) and
// made it the current directory before this runs. The printer writes into a
// file of the page's memory, which the page's printer panel shows. The page
// gives the program no input lines: it starts at the banner.
#include <sys/stat.h>

#include <cstdlib>

#include "console/printer.h"
#include "frontend/web/page_bridge.h"
#include "frontend/web/web_frontend.h"
#include "machine/machine.h"
#include "shell/startup.h"

namespace {
constexpr char PrinterFolder[] = "/printer";
constexpr char PrinterFile[] = "/printer/LPT1.txt";
}  // namespace

int main() {
    // emscripten starts with the mask 0777, which would make every file
    // the program creates unreadable: the usual mask of a process instead.
    (void)umask(022);
    (void)mkdir(PrinterFolder, 0755);
    (void)setenv("VORLIX_PRINTER", PrinterFile, 1);
    vorlix::WebFrontend frontend;
    vorlix::InitMachine(&frontend);
    const int exitCode = vorlix::RunCalculatorToEnd(0, nullptr);
    frontend.Shutdown();
    vorlix::ClosePrinter();
    vorlix::PageEnded(exitCode);
    return exitCode;
}
