// page_pause.cpp — the "mehr.." pause.
#include "console/page_pause.h"

#include "base/interrupt.h"
#include "console/line_source.h"
#include "console/output_channels.h"
#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {

constinit int LineCounter = 0;

void PagePause() {
    // A listing asked to stop (Ctrl-C taken while its lines were written)
    // ends without one more wait.
    if (InterruptRequested()) return;
    if (!PromptMode || PrinterEcho || OutputToWorkspace || LineCounter < 7) return;
    LineCounter = 0;
    ScreenText("mehr..");
    {
        const WaitScope wait(Activity::AwaitingMore);
        // Ctrl-C ends the listing: it asks the listing to stop, as Ctrl-C
        // while computing does. Every other key goes on.
        const std::uint8_t key = ReadRawKey();
        if (key == 0) (void)ReadRawKey();  // an extended key goes on, PgDn too
        if (key == CtrlCByte) RequestInterrupt();
    }
    ScreenLineEnd();
}

}  // namespace vorlix
