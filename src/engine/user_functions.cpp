// user_functions.cpp — STUB: to be replaced by the user functions.
#include "engine/user_functions.h"

namespace vorlix {
constinit std::array<FunctionSlot, UserFunctionCount + 1> FunctionTable = {};
int FindFunction(std::string_view) { return NoFunctionSlot; }
void DefineFunction(std::string_view, std::string_view) {}
LineText DefinitionText(std::string_view) { return LineText(); }
void ListFunctions() {}
void ClearFunctions() {
    for (auto& slot : FunctionTable) slot = {};
}
Number CallStep(const LineText&) { return 1.0; }
}  // namespace vorlix
