// command_edfu.cpp — editing a function definition.
#include "shell/command_edfu.h"

#include "console/line_editor.h"
#include "console/output_channels.h"
#include "engine/names.h"
#include "engine/user_functions.h"
#include "machine/machine.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"

namespace vorlix {

// Turns a definition back into an input line, lets the user edit it there and only sets a flag, so
// the change takes effect when InputLine is interpreted again.
void EditFunction(LineText name) {
    if (FindFunction(UpperName(name.View()).View()) == NoFunctionSlot) {
        ReportFailure(NoRoomForFunctions.View());
        return;
    }
    InputLine = DefinitionText(name.View());
    SetCursor(1, CursorRow());
    EditLine(InputLine, 39, 0);
    ReexecuteLine = true;
}

}  // namespace vorlix
