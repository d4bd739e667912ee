// help_window.h — the help window and its editor.
//
// The help text is exactly one screen: 8 lines of 40 characters, 320 CP437
// codes row after row, without length fields. ShowHelp shows it over the
// whole screen (ScreenRegionTransfer) and afterwards puts back the screen
// and the cursor as they were, on every way out of the window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace vorlix {

using HelpScreen = std::array<std::uint8_t, ScreenCells>;

// The built-in help text as it is written here, in UTF-8: eight lines of
// 40 characters each (the build fails for a line of another length).
inline constexpr std::array<std::string_view, ScreenRows> DefaultHelpLines = {
    "─ Hilfe ── Oper.: +,-,*,/,^ Konst.: pi,e",   "Fun.: sin,cos,tan,asin,acos,atan,ln,sqrt",
    "      abs,sgn,int,frac,rnd,min[max](x,y)",   "      if(A [=,<,>,<=,>=,<>] A, A-w, A-f)",
    "Var.: max 4 Zeichen, letztes Erg.: LE   ",   "Bef.: \"v\" Var-Liste, \"XX=\" Var-Löschen  ",
    "      \"XX=...\" Var-Zuweisung            ", "      \"r(d,g)\" Setzen von rad, deg, gon ",
};

// The current help text, row after row.
extern HelpScreen HelpText;
// The built-in help text.
extern const HelpScreen DefaultHelpText;
// On once an edit was confirmed with Enter or a workspace file supplied the
// text; off after ResetHelpText.
extern bool HelpModified;

// edit false ("?", F1): shows the text until a key is waiting; the key is
// not taken, so whatever reads the keyboard next gets it.
// edit true (HEDI): the help editor, cursor from column 1, row 1. Arrows,
// Home, End, PgUp, PgDn move (Backspace moves left, erasing nothing);
// Ctrl-Y blanks the cursor's row; any other code, also 0 and the codes of
// Del, Ins, F1 and Ctrl-P, is written at the cursor, which then moves right
// (column 40 at most, so further characters overwrite column 40). Enter
// takes the screen as the new help text and sets HelpModified; Esc leaves
// HelpText and HelpModified as they were.
void ShowHelp(bool edit);
// HelpText := DefaultHelpText; HelpModified := false.
void ResetHelpText();

}  // namespace vorlix
