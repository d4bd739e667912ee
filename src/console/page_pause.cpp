// page_pause.cpp — the "mehr.." pause.
#include "console/page_pause.h"

#include "console/keys.h"
#include "console/line_source.h"
#include "console/output_channels.h"

namespace vorlix {

constinit int LineCounter = 0;

void PagePause() {
    if (!PromptMode || PrinterEcho || OutputToWorkspace || LineCounter < 7) return;
    LineCounter = 0;
    ScreenText("mehr..");
    (void)ReadKey();
    ScreenLineEnd();
}

}  // namespace vorlix
