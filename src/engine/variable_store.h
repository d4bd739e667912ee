// variable_store.h — the twenty user variables and the last result LE.
//
// One table for the whole run. Slot 0 holds LE and is never looked up,
// deleted or cleared; slots 1 to 20 hold the user's variables, names kept
// as typed (at most 4 characters) and compared upper-cased. A name occurs
// at most once in slots 1 to 20: an assignment finds the existing slot
// before it takes a free one, and a left side longer than 4 characters is
// refused ("Fehler: ungültige Variable"), since it could never find its
// own slot again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"
#include "console/output_channels.h"  // engine → console
#include "engine/names.h"

namespace vorlix {

inline constexpr int LastResultSlot = 0;  // LE
inline constexpr int UserVariableCount = 20;
inline constexpr int NoVariableSlot = 21;  // absent, and no slot free

struct VariableSlot {    // an empty slot is all zero
    bool used = false;   // the slot holds a variable
    Number value = 0.0;  // its value
    VariableName name;   // as typed in its last assignment
};
extern std::array<VariableSlot, UserVariableCount + 1> VariableTable;

// On: StoreResult prints the value. Off while command-line arguments run
// and while a workspace file loads; the shell switches it.
extern bool ResultEcho;

// The slot holding `name` (1..20), else the lowest free slot, else
// NoVariableSlot. The caller upper-cases a text, which is cut to 6
// characters; a key packed by NameIndex::Key is taken as it is.
[[nodiscard]] int FindVariable(NameIndex::Name name);
// The assignment line left=right, or a deletion when right is empty:
// "Fehler: ungültiges Zeichen" for a name holding a character that no
// expression may hold, "Fehler: ungültige Variable" for one longer than 4
// characters (both change nothing);
// "kein Platz mehr für Variablen" when the name is absent and no slot is
// free (deletions too); "Fehler: " + message when right fails, the slot
// unchanged; otherwise the value stored and echoed. LE is not changed.
void AssignVariable(std::string_view left, std::string_view right);
// Stores `value` in slot `index`, marks it used, echoes it while ResultEcho.
void StoreResult(int index, Number value);
// The name in four columns, " =", the number text; into the workspace file
// blank-free, with a number text the assignment reads back.
[[nodiscard]] LineText VariableLine(int index, ListingTarget target = ListingTarget::Screen);
// All used slots (LE too, except into the workspace file), one line each,
// counting LineCounter and pausing.
void ListVariables(ListingTarget target = ListingTarget::Screen);
// Empties slots 1 to 20.
void ClearVariables();
// Slot 0 := used, 0, "LE" (start-up).
void ResetLastResult();

}  // namespace vorlix
