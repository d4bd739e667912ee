// help_window.h — the help window and its editor.
//
// The help text is exactly one screen: 8 lines of 40 characters, 320 CP437
// codes without length fields. ShowHelp shows it over the whole screen and
// restores screen and cursor afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "console/machine.h"

namespace vorlix {

using HelpScreen = std::array<std::uint8_t, ScreenCells>;

// The current help text, row after row.
extern HelpScreen HelpText;
// The built-in help text.
extern const HelpScreen DefaultHelpText;
// On once an edit was confirmed or a workspace file supplied the text.
extern bool HelpModified;

// edit false: show until a key is waiting (the key is not taken).
// edit true: the help editor; Enter keeps the screen as the new text.
void ShowHelp(bool edit);
// HelpText := DefaultHelpText; HelpModified := false.
void ResetHelpText();

}  // namespace vorlix
