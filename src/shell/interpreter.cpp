// interpreter.cpp — the classification of input lines.
#include "shell/interpreter.h"

#include "console/help_window.h"
#include "console/line_source.h"
#include "console/output_channels.h"
#include "engine/evaluator.h"
#include "engine/names.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell/command_dispatch.h"
#include "shell/settings_assignment.h"
#include "shell/settings_list.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"

namespace vorlix {

// Sorts the line in the shared InputLine into comment, assignment, four-letter command, one-letter
// command or expression; the first match wins. InterpretLine strips the blanks, then picks the
// handler, which works on InputLine and may rewrite it. LeadingBlank carries the one thing the
// stripping loses and switches off both the one-letter commands and the continuation with LE.
constinit bool LeadingBlank = false;

namespace {

constexpr std::size_t None = std::string_view::npos;

// The left part up to the first "=" names a setting, a function or a
// variable; InputLine keeps the right part.
void InterpretAssignment(std::size_t equals, std::string_view letters) {
    // Copied out before InputLine is overwritten: F(X)=X+1 leaves F(X) here and X+1 in InputLine.
    const LeftText left(InputLine.View().substr(0, equals));
    InputLine = LineText(InputLine.Tail(equals + 1));
    // The line holds an equals sign, so `letters` has at least one character.
    if (letters[0] == '\\') {
        AssignSetting(letters.size() > 1 ? letters[1] : '\0', InputLine);
    } else if (left.Find('(') != None) {
        DefineFunction(left.View(), InputLine.View());
    } else {
        AssignVariable(left.View(), InputLine.View());
    }
}

// Carries out the one-letter command `letter` (upper case); false when the
// letter is none.
bool RunOneLetterCommand(char letter) {
    switch (letter) {
        case '?': ShowHelp(false); return true;
        case 'R': AngleMode = Radians; return true;
        case 'D': AngleMode = Degrees; return true;
        case 'G': AngleMode = Gon; return true;
        // Ends the program from within, so control does not run on into M.
        case 'E': EndProgram(0);
        case 'M': PromptMode = !PromptMode; return true;
        case 'V':
            OutputLine(VariablesHeading.View());
            ListVariables();
            return true;
        case 'F':
            OutputLine(FunctionsHeading.View());
            ListFunctions();
            return true;
        case '\\':
            OutputLine(SettingsHeading.View());
            ListSettings();
            return true;
        default: return false;
    }
}

constexpr bool IsLeadingOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

void InterpretExpression() {
    if (InputLine.Empty()) return;
    // A leading operator continues from the last result: *2 becomes LE*2. Typed with a blank in
    // front, -5 stays a plain signed number.
    if (!LeadingBlank && IsLeadingOperator(InputLine[0])) {
        LineText line("LE");
        line.Append(InputLine.View());
        InputLine = line;
    }
    const Number value = Evaluate(InputLine);
    if (ErrorCode != NoError) {
        ReportError(ErrorCode);
        return;
    }
    StoreResult(LastResultSlot, value);
}

}  // namespace

void InterpretLine() {
    if (IsCommentLine(InputLine.View())) return;
    LeadingBlank = !InputLine.Empty() && InputLine[0] == ' ';
    RemoveBlanks(InputLine);
    const ShortString<4> letters = Upper(ShortString<4>(InputLine.View()));
    const std::size_t equals = InputLine.Find('=');
    // An equals sign inside a condition is no assignment: for IF(A=1 the part before it, IF(A,
    // sends the line on to the later cases.
    if (equals != None && !IsIfExpression(InputLine.View().substr(0, equals))) {
        InterpretAssignment(equals, letters.View());
        return;
    }
    if (InputLine.Length() > 3) {
        if (const Command* command = FindCommand(letters.View())) {
            RunCommand(*command, InputLine);
            return;
        }
    }
    // With a blank in front, R is evaluated as an expression instead of switching the angle mode.
    if (!LeadingBlank && InputLine.Length() == 1 && RunOneLetterCommand(UpperChar(InputLine[0])))
        return;
    InterpretExpression();
}

bool IsCommentLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != None && line[first] == '#';
}

bool IsIfExpression(std::string_view left) {
    const LineText upper = UpperText(left);
    const std::size_t at = upper.Find("IF(");
    if (at == None) return false;
    // At 0 there is no character before IF( to look at; elsewhere a longer name that merely ends
    // in IF must not count.
    return at == 0 || IsNameBoundary(upper[at - 1], true);
}

}  // namespace vorlix
