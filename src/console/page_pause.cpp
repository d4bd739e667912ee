// page_pause.cpp — the "mehr.." pause.
#include "console/page_pause.h"

#include "machine/keys.h"
#include "machine/machine.h"
#include "console/line_source.h"
#include "console/output_channels.h"

namespace vorlix {

constinit int LineCounter = 0;

void PagePause() {
    if (!PromptMode || PrinterEcho || OutputToWorkspace || LineCounter < 7) return;
    LineCounter = 0;
    ScreenText("mehr..");
    {
        const WaitScope wait(Activity::AwaitingAnyKey);
        (void)ReadKey();
    }
    ScreenLineEnd();
}

}  // namespace vorlix
