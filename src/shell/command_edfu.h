// command_edfu.h — EDFU name: edit the definition of a user function.
#pragma once

#include "base/short_string.h"

namespace vorlix {

// Puts the definition of `name` into InputLine (NAME()= for a name without
// a function), lets the user edit it in a field 39 columns wide at the
// start of the current screen row (no history), and sets ReexecuteLine so
// that the confirmed line is interpreted once more. With no function of
// that name and every slot in use: the line "kein Platz mehr für
// Funktionen" and nothing else.
void EditFunction(LineText name);

}  // namespace vorlix
