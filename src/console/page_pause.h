// page_pause.h — the "mehr.." pause of long listings.
//
// With 8 screen rows, 7 list lines and the "mehr.." line fill the screen.
// It lives in the console because the engine's listings pause as well.
#pragma once

namespace vorlix {

// Lines shown since the last pause. Set to 0 by the command dispatch and
// the listings, raised by them for each line shown.
extern int LineCounter;

// When PromptMode is on, PrinterEcho and OutputToWorkspace are off and
// LineCounter is 7 or more: LineCounter := 0, "mehr.." on the screen, wait
// for and take one key, end the line. The key Ctrl-C (byte 3) requests a
// stop (RequestInterrupt): the listing ends there. Otherwise nothing.
void PagePause();

}  // namespace vorlix
