// status_words.cpp — the status of the machine's state, in words.
#include "machine/status_words.h"

namespace vorlix {

std::string_view StatusWord(const MachineStatus& status, bool busy) {
    switch (status.activity) {
        case Activity::AwaitingAnyKey: return StatusAnyKey;
        case Activity::AwaitingMore: return StatusMore;
        case Activity::AwaitingYesNo: return StatusYesNo;
        case Activity::EditingHelp: return StatusHelpEditor;
        case Activity::Working:
            if (busy) return StatusBusy;
            break;
        case Activity::AwaitingLine: break;
    }
    if (!status.promptMode) return StatusStreamMode;
    return status.insertMode ? StatusInsert : StatusOverwrite;
}

StatusLineText StatusLine(const MachineStatus& status, bool busy) {
    StatusLineText line;
    (void)line.Append(StatusWord(status, busy));
    if (status.printerEcho) {
        (void)line.Append(StatusSeparator);
        (void)line.Append(StatusPrinterEcho);
    }
    return line;
}

}  // namespace vorlix
