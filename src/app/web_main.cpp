// web_main.cpp — the program entry on the web page.
//
// The page has mounted the workspace folder (its persistent storage) and
// made it the current directory before this runs. The printer writes into a
// file of the page's memory, which the page's printer panel shows. The page
// gives the program at most one input line, the LOAD of the workspace kept
// from the last session, which runs before the banner as a command-line
// line does. The copy of the workspace for the page's link and its kept
// session is written here, by SAVE into a file of memory.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "frontend/web/page_bridge.h"
#include "frontend/web/web_frontend.h"
#include "machine/machine.h"
#include "shell/startup.h"
#include "shell/workspace_files.h"

namespace {
constexpr char PrinterFolder[] = "/printer";
constexpr char PrinterFile[] = "/printer/LPT1.txt";
constexpr char MemoryFolder[] = "/memory";
constexpr char WorkspaceCopy[] = "/memory/WORKSPACE.clc";
vorlix::WebFrontend* Frontend = nullptr;
}  // namespace

int main(int argc, char** argv) {
    // emscripten starts with the mask 0777, which would make every file
    // the program creates unreadable: the usual mask of a process instead.
    (void)umask(022);
    (void)mkdir(PrinterFolder, 0755);
    (void)setenv("VORLIX_PRINTER", PrinterFile, 1);
    (void)mkdir(MemoryFolder, 0755);
    vorlix::WebFrontend frontend;
    Frontend = &frontend;
    const int exitCode = vorlix::RunCalculatorToEnd(frontend, argc - 1, argv + 1);
    vorlix::PageEnded(exitCode);
    return exitCode;
}

extern "C" {

// Writes the workspace, exactly as SAVE writes a file, into WorkspaceCopy,
// for the page's link and the session it keeps. The page calls it while the
// program waits at a line, so nothing may wait inside: the page answers for
// that file at once, and the program does not yield meanwhile.
EMSCRIPTEN_KEEPALIVE void vorlix_write_workspace_copy() {
    if (Frontend == nullptr) return;
    Frontend->HoldYields(true);
    vorlix::SaveWorkspace(vorlix::LineText(std::string_view(WorkspaceCopy)));
    Frontend->HoldYields(false);
}

}  // extern "C"
