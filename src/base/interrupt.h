// interrupt.h — a request to stop the work in progress.
//
// One flag for the whole run. A frontend sets it when the user asks to
// stop (Ctrl-C while the program computes); the engine looks at it between
// steps and clears it once the work has stopped. Setting it is safe from a
// signal handler and from a page's event handler that runs while the
// program is suspended.
#pragma once

namespace vorlix {

// Sets the flag; nothing else happens until the engine looks at it.
void RequestInterrupt();
// True while a stop has been asked for and not yet cleared.
[[nodiscard]] bool InterruptRequested();
// Clears the flag.
void ClearInterrupt();

}  // namespace vorlix
