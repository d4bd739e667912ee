// line_editor.cpp — STUB: to be replaced by the line editor.
#include "console/line_editor.h"

#include "console/keys.h"
#include "console/machine.h"

namespace vorlix {

constinit bool InsertMode = true;
constinit std::array<LineText, HistorySlots + 1> InputHistory = {};

void ClearHistory() { InputHistory.fill(LineText()); }

void EditLine(LineText& line, int, int) {
    LineText edit = line;
    for (;;) {
        const std::uint8_t key = ReadKey();
        if (key == KeyEnter) break;
        if (key >= 32) edit.Append(static_cast<char>(key));
    }
    line = edit;
    TranscriptText(" ");
    TranscriptText(line.View());
    TeletypeLineEnd();
}

}  // namespace vorlix
