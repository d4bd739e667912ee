// user_functions.h — functions defined by the user, up to three parameters.
//
// Twenty slots (1..20). A body is stored as typed (blanks removed, case
// kept) with each parameter replaced by its placeholder 0xE0..0xE2. A call
// evaluates the arguments, pushes them onto the temporary value stack and
// evaluates the body with the placeholders turned into the markers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

inline constexpr int UserFunctionCount = 20;
inline constexpr int NoFunctionSlot = 21;
inline constexpr unsigned char FirstPlaceholder = 0xE0;

struct FunctionSlot {                       // an empty slot is all zero
    bool used = false;
    std::uint8_t paramCount = 0;            // 0..3
    LineText body;                          // placeholders for the parameters
    VariableName name;                      // as typed in the last definition
    std::array<VariableName, 3> paramName;  // the first paramCount matter
};
// Index 0 is unused; slots 1..20.
extern std::array<FunctionSlot, UserFunctionCount + 1> FunctionTable;

// Same search as FindVariable over the FunctionTable.
[[nodiscard]] int FindFunction(std::string_view key);
// A definition line left=right (left holds "("), or a deletion.
void DefineFunction(std::string_view left, std::string_view right);
// NAME(P1,P2,P3)=body of the function `name`; NAME()= when there is none.
[[nodiscard]] LineText DefinitionText(std::string_view name);
// One DefinitionText line per defined function, pausing.
void ListFunctions();
// Empties slots 1 to 20.
void ClearFunctions();

// The call step: `text` is name(arguments). Dispatches to the numerical
// methods, a user function or the built-ins.
[[nodiscard]] Number CallStep(const LineText& text);

}  // namespace vorlix
