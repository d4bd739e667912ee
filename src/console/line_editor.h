// line_editor.h — the line editor and its five-line history.
//
// EditLine edits one line in a field of fixed width on the current screen
// row, drawn into text video memory (character bytes only): a marker column
// (17 = ◄ when text lies to the left of the window), w = width - 2 text
// columns, a marker column (16 = ► when text continues behind the last text
// column). The window start ws and the cursor index pos count from 1; the
// cursor stands at column x0 + 1 + (pos - ws) of the row y0 where the editor
// was entered. Insert and overwrite mode, the history, F1 for the help
// window, Ctrl-P for the printer echo. A typed character is taken while the
// line is shorter than 79 characters, or at 79 in overwrite mode, so lines
// reach 79 characters by insertion and 80 by overwriting at the end.
#pragma once

#include <array>

#include "base/short_string.h"

namespace vorlix {

inline constexpr int HistorySlots = 5;
inline constexpr char MarkerRight = 16;  // ►
inline constexpr char MarkerLeft = 17;   // ◄

// Insert (true) or overwrite; switched only by Ins. On at start. Kept in
// the machine's status, where a frontend shows it.
extern bool& InsertMode;
// Slots 1..5 (index 0 unused), all empty at start.
extern std::array<LineText, HistorySlots + 1> InputHistory;

// 5 for 1, else k - 1.
[[nodiscard]] constexpr int PreviousHistorySlot(int k) {
    return k == 1 ? 5 : k - 1;
}
// 1 for 5, else k + 1.
[[nodiscard]] constexpr int NextHistorySlot(int k) {
    return k == 5 ? 1 : k + 1;
}

// Empties the history slots (start-up).
void ClearHistory();

// Edits `line` from the cursor position in a field `width` columns wide
// (3..40; the field must fit the row from the cursor on) with history slot
// `historyIndex` (0, or an index outside 1..5: no history). Up and Down move
// a private copy of the index and load that slot; Esc brings back `line` as
// it was on entry. Returns when Enter is pressed: `line` holds the edited
// text (it is written only then), the field's last drawing stays on its row,
// the cursor is at the start of the next row, the transcript holds " " + the
// line + a line end, and the printer has the line while PrinterEcho is on,
// unless the key before Enter was Ctrl-P (a printer failure is dropped).
void EditLine(LineText& line, int width, int historyIndex);

}  // namespace vorlix
