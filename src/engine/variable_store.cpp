// variable_store.cpp — STUB: to be replaced by the variable store.
#include "engine/variable_store.h"

#include "base/number_text.h"
#include "console/output_channels.h"  // engine → console: output lines only
#include "engine/evaluator.h"

namespace vorlix {
constinit std::array<VariableSlot, UserVariableCount + 1> VariableTable = {};
constinit bool ResultEcho = false;
int FindVariable(std::string_view) { return NoVariableSlot; }
void AssignVariable(std::string_view, std::string_view) {}
void StoreResult(int index, Number value) {
    VariableTable[static_cast<std::size_t>(index)].value = value;
    VariableTable[static_cast<std::size_t>(index)].used = true;
    if (ResultEcho) OutputLine(FormatNumber(value).View());
}
LineText VariableLine(int) { return LineText(); }
void ListVariables() {}
void ClearVariables() {
    for (int i = 1; i <= UserVariableCount; ++i) VariableTable[static_cast<std::size_t>(i)] = {};
}
void ResetLastResult() {
    VariableTable[0] = {true, 0.0, VariableName("LE")};
}
}  // namespace vorlix
