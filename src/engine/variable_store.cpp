// variable_store.cpp — the variable table, assignments and the listing.
#include "engine/variable_store.h"

#include "base/cp437.h"
#include "base/error_codes.h"
#include "base/interrupt.h"
#include "base/number_text.h"
#include "console/output_channels.h"  // engine → console: output lines only
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/names.h"

namespace vorlix {

constinit std::array<VariableSlot, UserVariableCount + 1> VariableTable = {};
constinit bool ResultEcho = false;

namespace {

constexpr LineText NoRoomForVariables = Cp437("kein Platz mehr für Variablen");

// The used slots by name; rebuilt on every change of slots 1 to 20.
constinit NameIndex VariableIndex;

VariableSlot& Slot(int index) {
    return VariableTable[static_cast<std::size_t>(index)];
}

void Reindex() {
    VariableIndex.Rebuild(VariableTable, UserVariableCount);
}

}  // namespace

int FindVariable(NameIndex::Name name) {
    static_assert(NoVariableSlot == UserVariableCount + 1);
    return VariableIndex.Find(name);
}

void AssignVariable(std::string_view left, std::string_view right) {
    if (HoldsRefusedCharacter(left)) {  // no expression could read the name
        ReportError(InvalidCharacter);
        return;
    }
    if (left.size() > NameLength) {
        ReportError(InvalidVariable);
        return;
    }
    const int index = FindVariable(UpperName(left).View());
    // First, so that on a full table even "A=" for a new A gets the message.
    if (index == NoVariableSlot) {
        ReportFailure(NoRoomForVariables.View());
        return;
    }
    if (right.empty()) {
        Slot(index) = {};
        Reindex();
        return;
    }
    const Number value = Evaluate(LineText(right));
    if (ErrorCode != NoError) {  // the slot is neither taken nor changed
        ReportError(ErrorCode);
        return;
    }
    Slot(index).name = VariableName(left);
    StoreResult(index, value);
}

void StoreResult(int index, Number value) {
    const bool taken = !Slot(index).used;
    Slot(index).value = value;
    Slot(index).used = true;
    if (taken && index != LastResultSlot) Reindex();
    if (ResultEcho) OutputLine(FormatNumber(value).View());
}

LineText VariableLine(int index, ListingTarget target) {
    const VariableSlot& slot = Slot(index);
    // The name and three blanks, cut to four columns (an empty name, which
    // "=5" makes, keeps only the three blanks).
    ShortString<7> padded(slot.name.View());
    (void)padded.Append("   ");
    LineText line(padded.View().substr(0, 4));
    (void)line.Append(" =");
    if (target == ListingTarget::WorkspaceFile) {
        // In the file, a form the assignment reads back, also above the literals.
        RemoveBlanks(line);
        (void)line.Append(ReadableNumberText(slot.value).View());
        return line;
    }
    (void)line.Append(FormatNumber(slot.value).View());
    return line;
}

void ListVariables(ListingTarget target) {
    LineCounter = 0;
    // LE is never written into the workspace file.
    const int first = target == ListingTarget::WorkspaceFile ? LastResultSlot + 1 : LastResultSlot;
    for (int i = first; i <= UserVariableCount; ++i) {
        if (InterruptRequested()) return;  // also Ctrl-C at the pause
        if (!Slot(i).used) continue;
        ++LineCounter;
        OutputLine(VariableLine(i, target).View());
        PagePause();
    }
}

void ClearVariables() {
    for (int i = 1; i <= UserVariableCount; ++i) Slot(i) = {};
    Reindex();
}

void ResetLastResult() {
    Slot(LastResultSlot) = {true, 0.0, VariableName("LE")};
}

}  // namespace vorlix
