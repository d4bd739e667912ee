// user_functions.h — functions defined by the user, up to three parameters.
//
// Twenty slots (1..20). A body is stored as typed (blanks removed, case
// kept) with each parameter replaced by its placeholder 0xE0..0xE2. A call
// evaluates the arguments, pushes them onto the temporary value stack and
// evaluates the upper-cased body with the placeholders turned into the
// markers. Names are compared upper-cased and occur at most once.
//
// A definition is held exactly as written, or refused and nothing changes:
// "Fehler: ungültiges Zeichen" for a name, parameter list or body holding a
// character that no expression may hold (so no typed character is ever
// taken for a placeholder); "Fehler: ungültige Funktion" for a name longer
// than 4 characters, and for a parameter list with more than three
// parameters, an empty one (F(A,,B)), one that is no name (a letter, then
// letters, digits, "_" or "`"), one longer than 4 characters or one given
// twice (letter case aside).
//
// A call evaluates the stored body itself, not a copy with the markers
// written in: while it runs, the call's markers are bound to the
// placeholders (Bound), and a step reads a bound placeholder as its
// marker. A step sees a text only through its plan, which placeholders and
// markers leave alike, through a lone marker, and through the names that
// lookups compare: those are given the markers first. So the body means
// what the text with the markers written in would mean.
//
// What a call of a function does is the call step's (engine/call_step.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/cp437.h"
#include "base/number.h"
#include "base/short_string.h"
#include "engine/names.h"

namespace vorlix {

inline constexpr int UserFunctionCount = 20;
// The line for a definition that finds every slot taken (also EDFU's of a
// new name).
inline constexpr LineText NoRoomForFunctions = Cp437("kein Platz mehr für Funktionen");
inline constexpr int NoFunctionSlot = 21;
inline constexpr unsigned char FirstPlaceholder = 0xE0;

struct FunctionSlot {                       // an empty slot is all zero
    bool used = false;                      // the slot holds a function
    std::uint8_t paramCount = 0;            // 0..3
    LineText body;                          // placeholders for the parameters
    VariableName name;                      // as typed in the last definition
    std::array<VariableName, 3> paramName;  // the first paramCount matter
};
// Index 0 is unused; slots 1..20.
extern std::array<FunctionSlot, UserFunctionCount + 1> FunctionTable;

// The markers of the call whose body is being evaluated: placeholder k
// (k < count) stands for markers[k]. Each call binds its own and gives the
// caller's back when its body has returned; Evaluate starts with none.
struct PlaceholderBinding {
    int count = 0;
    // Three markers and a spare byte, so that a binding is copied whole in
    // one move.
    std::array<char, 4> markers{};
};
extern PlaceholderBinding Bound;

// The character `c` of the running body as the step reads it: a bound
// placeholder's marker, else `c`.
[[nodiscard]] inline char BoundCharacter(char c) {
    const unsigned k = static_cast<unsigned>(Byte(c) - FirstPlaceholder);
    return k < static_cast<unsigned>(Bound.count) ? Bound.markers[k] : c;
}
// `text` with each bound placeholder turned into its marker.
[[nodiscard]] LineText BoundText(std::string_view text);

// Same search as FindVariable over the FunctionTable: the used slot named
// `name` (a text in upper case, cut to 6, or its NameIndex::Key), else the
// lowest free slot, else NoFunctionSlot.
[[nodiscard]] int FindFunction(NameIndex::Name name);
// The slot of the used function named by `key` (NameIndex::Key), 0 for none.
[[nodiscard]] int UsedFunction(std::uint64_t key);
// Changes with every change of the function table (from 1 up), so that a
// caller may keep what a lookup found while it stays the same.
extern std::uint32_t FunctionTableVersion;
// A definition line left=right (left holds "("), or a deletion when right
// is empty. "kein Platz mehr für Funktionen" for a new definition on a full
// table; a deletion of an absent name prints nothing. The body is neither
// evaluated nor checked.
void DefineFunction(std::string_view left, std::string_view right);
// NAME(P1,P2,P3)=body of the function `name` (cut to 4); NAME()= when
// there is none.
[[nodiscard]] LineText DefinitionText(std::string_view name);
// One DefinitionText line per defined function, in slot order, counting a
// line of 40 or more characters twice for the pause.
void ListFunctions();
// Empties slots 1 to 20.
void ClearFunctions();

}  // namespace vorlix
