// line_editor.cpp — the line editor and its history.
#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>

#include "console/help_window.h"
#include "console/output_channels.h"
#include "console/printer.h"
#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {

constinit bool& InsertMode = Machine.status.insertMode;
constinit std::array<LineText, HistorySlots + 1> InputHistory = {};

namespace {

// Longest line that takes a typed character in insert mode; overwrite mode
// may append one more.
constexpr int InsertLimit = 79;

int Length(const LineText& text) {
    return static_cast<int>(text.Length());
}

// The marker column, w text columns from index ws (1-based) on, the marker
// column: written into video memory at row y0 from column x0, characters
// only.
void DrawField(const LineText& edit, int ws, int w, int x0, int y0) {
    const int len = Length(edit);
    WriteCellCode(x0, y0, ws > 1 ? Byte(MarkerLeft) : Byte(' '));
    for (int i = 0; i < w; ++i) {
        const int index = ws + i;  // 1-based
        const unsigned char code =
            index <= len ? Byte(edit[static_cast<std::size_t>(index - 1)]) : ' ';
        WriteCellCode(x0 + 1 + i, y0, code);
    }
    WriteCellCode(x0 + 1 + w, y0, len - ws >= w ? Byte(MarkerRight) : Byte(' '));
    RefreshDisplay();
}

}  // namespace

void ClearHistory() {
    InputHistory.fill(LineText());
}

void EditLine(LineText& line, int width, int historyIndex) {
    const WaitScope wait(Activity::AwaitingLine);
    const int w = std::clamp(width, 3, ScreenColumns) - 2;
    const int x0 = CursorColumn();
    const int y0 = CursorRow();
    LineText edit = line;
    int pos = 1;  // cursor index, 1..len+1
    int ws = 1;   // index of the first character shown
    int history = historyIndex >= 1 && historyIndex <= HistorySlots ? historyIndex : 0;
    std::uint8_t key = ' ';
    std::uint8_t before = ' ';
    for (;;) {
        const int len = Length(edit);
        ws = std::min(ws, pos);
        if (len - w + 2 > 0) ws = std::min(ws, len - w + 2);
        ws = std::max(ws, pos - std::min(pos, w) + 1);
        DrawField(edit, ws, w, x0, y0);
        SetCursor(x0 + 1 + (pos - ws), y0);
        Machine.status.editText = edit;

        before = key;
        key = ReadKey();
        if (key >= 32) {
            if (len < InsertLimit || (len == InsertLimit && !InsertMode)) {
                if (!InsertMode) edit.Erase(static_cast<std::size_t>(pos - 1));
                edit.Insert(static_cast<std::size_t>(pos - 1), static_cast<char>(key));
                ++pos;
            }
            continue;
        }
        switch (key) {
            case KeyLeft:
                if (pos > 1) --pos;
                break;
            case KeyRight:
                if (pos <= len) ++pos;
                break;
            case KeyHome: pos = 1; break;
            case KeyEnd: pos = len + 1; break;
            case KeyHelp:
                // The key that closes the window stays waiting: it is the
                // editor's next key.
                ShowHelp(false);
                break;
            case KeyDelete: edit.Erase(static_cast<std::size_t>(pos - 1)); break;
            case KeyInsert: InsertMode = !InsertMode; break;
            case KeyBackspace:
                if (pos > 1) {
                    edit.Erase(static_cast<std::size_t>(pos - 2));
                    --pos;
                }
                break;
            case KeyClearLine:
                edit.Clear();
                pos = 1;
                break;
            case KeyEscape:
                edit = line;  // the caller's line is written only on Enter
                pos = 1;
                break;
            case KeyPrinter:
                PrinterEcho = !PrinterEcho;
                // Switching the echo on tries a printer command that failed.
                if (PrinterEcho) RetryPrinter();
                break;
            case KeyUp:
            case KeyDown:
                if (history != 0) {
                    history =
                        key == KeyUp ? PreviousHistorySlot(history) : NextHistorySlot(history);
                    edit = InputHistory[static_cast<std::size_t>(history)];
                    pos = 1;
                }
                break;
            case KeyEnter:
                line = edit;
                Machine.status.editText.Clear();
                TranscriptText(" ");
                TranscriptText(line.View());
                TeletypeLineEnd();
                // Ctrl-P right before Enter switches the echo without
                // printing the line; a printer failure is dropped.
                if (PrinterEcho && before != KeyPrinter)
                    (void)(PrinterWrite(line.View()) && PrinterLineEnd());
                return;
            default: break;
        }
    }
}

}  // namespace vorlix
