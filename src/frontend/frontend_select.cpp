// frontend_select.cpp — the choice between terminal and headless frontend.
#include "frontend/frontend_select.h"

#include <unistd.h>

#include <cstdio>

#include "frontend/headless/headless_frontend.h"
#include "frontend/terminal/terminal_frontend.h"

namespace vorlix {

std::unique_ptr<Frontend> MakeFrontend() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        std::string_view why;
        if (std::unique_ptr<TerminalFrontend> terminal = TerminalFrontend::Start(why)) return terminal;
        std::fprintf(stderr, "vorlix: %.*s, continuing without full screen\n",
                     static_cast<int>(why.size()), why.data());
    }
    HeadlessFrontend::InstallSignalHandlers();
    return std::make_unique<HeadlessFrontend>(stdin, stdout);
}

}  // namespace vorlix
