// settings_assignment.h — the lines \h=, \e=, \n= and \i=.
//
// Only the second character of the left part picks the setting, so \h, \H
// and \HALLO all name \h. The right part must evaluate to a value greater
// than 0. \h and \e take the value itself; \n takes its whole part (cut
// toward zero, so it may become 0); \i takes its whole part, raised by one
// when odd, at least 2. \n and \i are unsigned 16-bit counts: a value whose
// count would not fit (65536 or more, or \i of 65535 raised to 65536) is
// refused like a value of 0.
#pragma once

#include "base/short_string.h"

namespace vorlix {

// Carries out the settings assignment to `letter` (upper case) of the value
// of `right`. Messages: "Fehler: " + the evaluator's message when `right`
// fails; "Fehler: ungültige Eingabe" for a value not greater than 0 (or a
// count too big); "Fehler: unbekannte Einstellung" for a letter other than
// H, E, N, I. Nothing changes on any message; success prints nothing.
void AssignSetting(char letter, const LineText& right);

}  // namespace vorlix
