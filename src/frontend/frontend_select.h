// frontend_select.h — picks the frontend at start.
//
// The terminal frontend when standard input and output are both terminals
// (and the terminal can be initialised), the headless one otherwise.
#pragma once

#include <memory>

#include "machine/frontend.h"

namespace vorlix {

// The frontend for this run. On failure to start any frontend it returns
// null after a message on standard error (the program then exits with 1).
[[nodiscard]] std::unique_ptr<Frontend> MakeFrontend();

}  // namespace vorlix
