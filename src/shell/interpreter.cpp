// interpreter.cpp — SKELETON: the command interpreter, to be completed.
#include "shell/interpreter.h"

#include "console/line_source.h"
#include "console/machine.h"
#include "console/output_channels.h"
#include "engine/evaluator.h"
#include "engine/variable_store.h"
#include "shell/startup.h"

namespace vorlix {

constinit CallName CommandName = {};
constinit std::array<Number, 3> CommandArgs = {};
constinit bool LeadingBlank = false;

void InterpretLine() {
    LeadingBlank = !InputLine.Empty() && InputLine[0] == ' ';
    RemoveBlanks(InputLine);
    if (InputLine.Empty()) return;
    if (InputLine.Length() == 1 && !LeadingBlank) {
        switch (UpperChar(InputLine[0])) {
            case 'E': EndProgram(0);
            case 'M': PromptMode = !PromptMode; return;
            default: break;
        }
    }
    const Number value = Evaluate(InputLine);
    if (ErrorCode != NoError) {
        ReportError(ErrorCode);
        return;
    }
    StoreResult(0, value);
}

bool IsIfExpression(std::string_view) { return false; }

}  // namespace vorlix
