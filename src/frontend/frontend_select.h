// frontend_select.h — picks the frontend at start.
//
// The terminal frontend when standard input and output are both terminals
// and the terminal can show the full screen; on a terminal that cannot
// (TERM dumb or unknown) one warning line on standard error and the line
// mode (line_frontend.h); the headless frontend otherwise.
#pragma once

#include <memory>

#include "machine/frontend.h"

namespace vorlix {

// The frontend for this run. On failure to start any frontend it returns
// null after a message on standard error (the program then exits with 1).
// `lastResortCleanup` is an async-signal-safe function that every frontend
// runs before the process dies without unwinding (an ending signal whose
// grace ran out, a crash), such as the removal of a workspace file being
// written; null for nothing.
[[nodiscard]] std::unique_ptr<Frontend> MakeFrontend(void (*lastResortCleanup)());

// The one line on standard error when the start cannot get the memory it
// needs (an address space limited too far).
void ReportStartWithoutMemory();

}  // namespace vorlix
