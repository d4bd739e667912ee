// user_functions.cpp — the function table, definitions, listing and calls.
#include "engine/user_functions.h"

#include "base/cp437.h"
#include "base/error_codes.h"
#include "base/interrupt.h"
#include "console/output_channels.h"  // engine → console: output lines only
#include "console/page_pause.h"
#include "engine/call_step.h"
#include "engine/evaluator.h"
#include "engine/names.h"

namespace vorlix {

constinit std::array<FunctionSlot, UserFunctionCount + 1> FunctionTable = {};
constinit std::uint32_t FunctionTableVersion = 1;
constinit std::array<PreparedBody, UserFunctionCount + 1> detail::PreparedBodies = {};
constinit PlaceholderBinding Bound = {};

namespace {

using detail::PreparedBodies;

// The used slots by name; rebuilt on every change of the table.
constinit NameIndex FunctionIndex;

FunctionSlot& Slot(int index) {
    return FunctionTable[static_cast<std::size_t>(index)];
}

// After any change of slot `index`: its prepared body and the name index.
void SlotChanged(int index) {
    const FunctionSlot& slot = Slot(index);
    PreparedBody& prepared = PreparedBodies[static_cast<std::size_t>(index)];
    prepared.text = Upper(slot.body);
    prepared.steps.Reset();
    FunctionIndex.Rebuild(FunctionTable, UserFunctionCount);
    ++FunctionTableVersion;
}

// The 0-based index of `key` in the upper-cased `text` from `from` on, or
// npos.
std::size_t FindUpper(std::string_view text, std::string_view key, std::size_t from) {
    if (key.empty() || key.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = from; i + key.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < key.size() && UpperChar(text[i + k]) == key[k]) ++k;
        if (k == key.size()) return i;
    }
    return std::string_view::npos;
}

// Replaces every whole-name occurrence of `name` in `body` by
// `placeholder`: where the characters around it are name boundaries (or the
// ends of the body). The search ignores letter case.
void ReplaceParameter(LineText& body, std::string_view name, char placeholder) {
    const CallName key = UpperName(name);
    const std::size_t length = key.Length();
    std::size_t at = FindUpper(body.View(), key.View(), 0);
    while (at != std::string_view::npos) {
        const bool leftEdge = at == 0 || IsNameBoundary(body[at - 1], true);
        const bool rightEdge =
            at + length >= body.Length() || IsNameBoundary(body[at + length], false);
        if (leftEdge && rightEdge) {
            body.Erase(at, length);
            body.Insert(at, placeholder);
        }
        at = FindUpper(body.View(), key.View(), at + 1);
    }
}

}  // namespace

int FindFunction(NameIndex::Name name) {
    static_assert(NoFunctionSlot == UserFunctionCount + 1);
    return FunctionIndex.Find(name);
}

int UsedFunction(std::uint64_t key) {
    const int index = FindFunction(key);
    return index != NoFunctionSlot && Slot(index).used ? index : 0;
}

void DefineFunction(std::string_view left, std::string_view right) {
    const std::size_t open = left.find('(');
    const std::string_view name = left.substr(0, open);
    // Up to the last character of the left side, whatever that is.
    std::string_view parameters =
        open + 1 < left.size() ? left.substr(open + 1, left.size() - open - 2) : std::string_view();
    if (HoldsRefusedCharacter(name)) {
        ReportError(InvalidCharacter);
        return;
    }
    if (name.size() > NameLength) {
        ReportError(InvalidFunction);
        return;
    }
    const int index = FindFunction(UpperName(name).View());
    if (index == NoFunctionSlot) {
        if (!right.empty()) ReportFailure(NoRoomForFunctions.View());
        return;
    }
    if (right.empty()) {
        Slot(index) = {};
        SlotChanged(index);
        return;
    }

    // The body is never checked by the pre-pass, so a character it refuses
    // (a placeholder above all) is refused here.
    if (HoldsRefusedCharacter(parameters) || HoldsRefusedCharacter(right)) {
        ReportError(InvalidCharacter);
        return;
    }
    std::array<VariableName, 3> names{};
    int count = 0;
    // A last comma leaves an empty parameter behind it, which the split
    // below would not show.
    if (!parameters.empty() && parameters.back() == ',') {
        ReportError(InvalidFunction);
        return;
    }
    while (!parameters.empty()) {
        const std::string_view piece = TakeFirstArgument(parameters);
        // A fourth parameter, an empty one, one that is no name, too long
        // or given twice: the function could not be held as written.
        bool valid = count < 3 && IsParameterName(piece) && piece.size() <= NameLength;
        for (int k = 0; valid && k < count; ++k)
            valid = UpperName(names[static_cast<std::size_t>(k)].View()) != UpperName(piece);
        if (!valid) {
            ReportError(InvalidFunction);
            return;
        }
        names[static_cast<std::size_t>(count++)] = VariableName(piece);
    }

    LineText body(right);
    for (int k = 0; k < count; ++k)
        ReplaceParameter(body, names[static_cast<std::size_t>(k)].View(),
                         static_cast<char>(FirstPlaceholder + k));

    FunctionSlot& slot = Slot(index);
    slot.used = true;
    slot.name = VariableName(name);
    slot.paramCount = static_cast<std::uint8_t>(count);
    slot.paramName = names;
    slot.body = body;
    SlotChanged(index);
}

LineText DefinitionText(std::string_view name) {
    const VariableName shortName(name);
    LineText text(shortName.View());
    (void)text.Append('(');
    LineText body;
    const int index = FindFunction(UpperName(shortName.View()).View());
    if (index != NoFunctionSlot && Slot(index).used) {
        const FunctionSlot& slot = Slot(index);
        for (int k = 0; k < slot.paramCount; ++k) {
            if (k > 0) (void)text.Append(',');
            (void)text.Append(slot.paramName[static_cast<std::size_t>(k)].View());
        }
        for (char c : slot.body.View()) {
            const int k = Byte(c) - FirstPlaceholder;
            if (k >= 0 && k < slot.paramCount)
                (void)body.Append(slot.paramName[static_cast<std::size_t>(k)].View());
            else
                (void)body.Append(c);
        }
    }
    (void)text.Append(")=");
    (void)text.Append(body.View());
    return text;
}

void ListFunctions() {
    LineCounter = 0;
    for (int i = 1; i <= UserFunctionCount; ++i) {
        if (InterruptRequested()) return;  // also Ctrl-C at the pause
        if (!Slot(i).used) continue;
        ++LineCounter;
        const LineText line = DefinitionText(Slot(i).name.View());
        OutputLine(line.View());
        if (line.Length() >= 40) ++LineCounter;  // two rows of the screen
        PagePause();
    }
}

void ClearFunctions() {
    // An empty slot is all zero and no call reaches its prepared body, so
    // only the used ones are cleared (at the start none are, and the pages
    // of the bodies stay untouched).
    for (int i = 1; i <= UserFunctionCount; ++i) {
        if (!Slot(i).used) continue;
        Slot(i) = {};
        PreparedBody& prepared = PreparedBodies[static_cast<std::size_t>(i)];
        prepared.text.Clear();
        prepared.steps.Reset();
    }
    FunctionIndex.Rebuild(FunctionTable, UserFunctionCount);
    ++FunctionTableVersion;
}

LineText BoundText(std::string_view text) {
    LineText bound(text);
    for (std::size_t i = 0; i < bound.Length(); ++i) bound[i] = BoundCharacter(bound[i]);
    return bound;
}

}  // namespace vorlix
