// line_editor.h — the line editor and its five-line history.
//
// EditLine edits one line in a field of fixed width on the current screen
// row, drawn into text video memory: a marker column (17 = ◄ when text lies
// to the left), w = width - 2 text columns, a marker column (16 = ► when
// text lies to the right). Insert and overwrite mode, history, F1 for help,
// Ctrl-P for the printer echo. Lines hold at most 79 characters typed in
// insert mode, 80 in overwrite mode.
#pragma once

#include <array>

#include "base/short_string.h"

namespace vorlix {

inline constexpr int HistorySlots = 5;
inline constexpr char MarkerRight = 16;  // ►
inline constexpr char MarkerLeft = 17;   // ◄

// Insert (true) or overwrite; switched only by Ins. On at start.
extern bool InsertMode;
// Slots 1..5 (index 0 unused), all empty at start.
extern std::array<LineText, HistorySlots + 1> InputHistory;

[[nodiscard]] constexpr int PreviousHistorySlot(int k) { return k == 1 ? 5 : k - 1; }
[[nodiscard]] constexpr int NextHistorySlot(int k) { return k == 5 ? 1 : k + 1; }

// Empties the history slots (start-up).
void ClearHistory();

// Edits `line` from the cursor position in a field `width` columns wide
// (3..40) with history slot `historyIndex` (0: no history). Returns when
// Enter is pressed: `line` holds the edited text, the cursor is at the start
// of the next row, the transcript holds " " + the line.
void EditLine(LineText& line, int width, int historyIndex);

}  // namespace vorlix
