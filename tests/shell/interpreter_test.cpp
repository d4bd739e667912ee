// interpreter_test.cpp — the classification of input lines.
#include "shell/interpreter.h"

#include <utility>

#include "console/line_source.h"
#include "engine/settings.h"
#include "engine/variable_store.h"
#include "shell/command_dispatch.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

struct LineCase {
    const char* script;  // lines separated by "\n"
    const char* output;  // readable transcript, trailing blanks removed
};

constexpr LineCase ClassificationCases[] = {
    {"2+3", "       5"},
    // a leading operator continues from LE, unless the line began with a blank
    {"7\n-5", "       7\n       2"},
    {"7\n -5", "       7\n      -5"},
    {"3\n^2", "       3\n       9"},
    {"4\n*2\n/4\n+1", "       4\n       8\n       2\n       3"},
    // a leading blank makes a letter an expression
    {" e", "       2.7182818"},
    {"E*1", "       2.7182818"},
    {" r", "Fehler: unbekannte Variable"},
    // three letters are no command; LIST alone lists x = 1 of "(LE)"
    {"LIS", "Fehler: unbekannte Variable"},
    {"LIST", "       1                1"},
    // the "=" of a comparison inside IF( does not make an assignment
    {"IF(1=1,2,3)", "       2"},
    {"2*IF(1<=0,0,3)", "       6"},
    {"DIF(X)=X-1\nDIF(5)", "       4"},
    // empty lines and lines of blanks do nothing
    {"", ""},
    {"     ", ""},
    // a line whose first character that is no blank is "#" is a comment:
    // nothing of it runs; a "#" after other text is an invalid character
    {"# a note\n   # another\n#\n2+3", "       5"},
    {"#E\n#X=5\n#F(X)=1\nX", "Fehler: unbekannte Variable"},
    {"# LIST SIN(0,1,1)", ""},
    {"2+3 # no", "Fehler: ungültiges Zeichen"},
    // assignments print their value; blanks vanish everywhere
    {"X=5\nX", "       5\n       5"},
    {"x = 2 * 3\nX+1", "       6\n       7"},
    {"F(X)=X*X\nf(3)", "       9"},
    {"1/0", "Fehler: Division durch 0"},
    // angle modes and their resets
    {"r\nSIN(PI/2)", "       1"},
    {"g\nSIN(100)", "       1"},
    {"r\nD\nSIN(90)", "       1"},
    {"r\nDEL\\\nSIN(90)", "       1"},
    {"r\nINIT\nSIN(90)", "       1"},
    // the resets
    {"F(X)=X\nDELF\nF(1)", "Fehler: unbekannte Funktion"},
    {"X=1\nDELV\nX", "       1\nFehler: unbekannte Variable"},
    {"X=1\nINIT\nX", "       1\nFehler: unbekannte Variable"},
    {"42\nDELV\nINIT\nLE", "      42\n      42"},
    // the lists, each after its 21-character heading
    {"\\",
     "─ Einst ─────────────\n"
     "\\h =       0.001\n"
     "\\i =      20\n"
     "\\e = 1.00000000 E-04\n"
     "\\n =      10"},
    {"F(X)=X+1\nf", "─ Funkt ─────────────\nF(X)=X+1"},
    {"v", "─  Var  ─────────────\nLE   =       0"},
};

TEST_F(ShellTest, ClassifiesEachLineByTheFixedOrderOfTests) {
    for (const LineCase& c : ClassificationCases) {
        SCOPED_TRACE(c.script);
        Reset();
        EXPECT_EQ(Run(c.script), c.output);
        EXPECT_EQ(exitCode, -1);
    }
}

TEST_F(ShellTest, EndsOnlyOnTheBareLetterE) {
    constexpr const char* Ending[] = {"E", "e", "e  "};
    for (const char* line : Ending) {
        SCOPED_TRACE(line);
        Reset();
        EXPECT_EQ(Run(line), "");
        EXPECT_EQ(exitCode, 0);
    }
    Reset();
    (void)Run("  e");
    EXPECT_EQ(exitCode, -1);
}

TEST_F(ShellTest, LetterMSwitchesBetweenPromptAndStreamMode) {
    EXPECT_FALSE(PromptMode);
    EXPECT_EQ(Run("m"), "");
    EXPECT_TRUE(PromptMode);
    EXPECT_EQ(Run("M"), "");
    EXPECT_FALSE(PromptMode);
}

TEST_F(ShellTest, FailedExpressionKeepsTheLastResult) {
    EXPECT_EQ(Run("12\nQQ\nLE"), "      12\nFehler: unbekannte Variable\n      12");
}

struct CommandCase {
    const char* line;
    const char* name;  // the command's name
    int count;         // arguments evaluated
    Number first;      // their values
    Number second;
    const char* rest;  // what is left of the line (and in InputLine)
};

constexpr CommandCase CommandCases[] = {
    {"DELF", "", 2, 1, 1, ""},
    {"DELFX(2,3)", "X", 2, 2, 3, ""},
    {"delf x (2 , 3)", "x", 2, 2, 3, ""},
    {"DELV(4)", "", 2, 4, 1, ""},
    {"DELH(1,2,3)", "", 2, 1, 2, "3"},
    {"DEL\\ABCDEFGH(5,6)", "ABCDEF", 2, 5, 6, ""},
    {"DELF(1/0,)", "", 2, 1, 1, ""},          // failed and missing arguments hold 1
    {"LOADNOFILE9", "", 0, 0, 0, "NOFILE9"},  // LOAD evaluates no argument
    {"LOAD(NOFILE9)", "", 0, 0, 0, "NOFILE9"},
    {"load no file9", "", 0, 0, 0, "nofile9"},
    {"LOAD(NOFILE9", "", 0, 0, 0, "NOFILE9"},
    {"LIST F(1,2,3,4)", "F", 3, 1, 2, "4"},
};

TEST(CommandTable, HoldsTheElevenWordsWithTheArgumentsTheyEvaluate) {
    const std::pair<std::string_view, int> words[] = {
        {"LIST", 3},  {"DRAW", 2}, {"EDFU", 0}, {"LOAD", 0}, {"SAVE", 0}, {"HEDI", 0},
        {"DEL\\", 2}, {"DELF", 2}, {"DELV", 2}, {"INIT", 0}, {"DELH", 2},
    };
    for (const auto& [word, count] : words) {
        SCOPED_TRACE(word);
        const Command* command = FindCommand(word);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->word, word);
        EXPECT_EQ(command->argumentCount, count);
    }
    // The caller upper-cases the first four letters; nothing else is a command.
    for (std::string_view other :
         {"LISX", "DELX", "DEL/", "EDIT", "HELP", "list", "DEL", "LISTS"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(FindCommand(other), nullptr);
    }
}

TEST_F(ShellTest, FourLetterCommandsSplitNameArgumentsAndRest) {
    for (const CommandCase& c : CommandCases) {
        SCOPED_TRACE(c.line);
        LineText line(c.line);
        RemoveBlanks(line);
        const CommandCall call =
            ParseCommand(*FindCommand(Upper(ShortString<4>(line.View())).View()), line);
        EXPECT_EQ(call.name.View(), c.name);
        EXPECT_EQ(call.argumentCount, c.count);
        EXPECT_EQ(call.arguments[0], c.first);
        EXPECT_EQ(call.arguments[1], c.second);
        EXPECT_EQ(call.rest.View(), c.rest);
        (void)Run(c.line);
        EXPECT_EQ(InputLine.View(), c.rest);
    }
}

struct IfCase {
    const char* left;
    bool expression;
};

constexpr IfCase IfCases[] = {
    {"IF(A", true},    {"if(a", true},  {"2*IF(X<", true},     {"(IF(X", true},
    {"DIF(X)", false}, {"XIF(", false}, {"X", false},          {"", false},
    {"A,IF(", true},   {"IF", false},   {"DIF(1)+IF(", false},  // only the first IF( counts
};

TEST(IsIfExpression, LooksAtTheFirstIfParenthesisAndItsLeftNeighbour) {
    for (const IfCase& c : IfCases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(IsIfExpression(c.left), c.expression);
    }
}

}  // namespace
}  // namespace vorlix::testing
