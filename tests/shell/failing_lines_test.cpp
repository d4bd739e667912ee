// failing_lines_test.cpp — which lines count as failed: every message that
// says a line failed, and nothing else.
#include <string>

#include "console/output_channels.h"
#include "engine/variable_store.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

struct FailureCase {
    const char* script;   // the last line is the one looked at
    const char* failure;  // its first failure message; "" for none
};

const FailureCase FailureCases[] = {
    {"1/0", "Fehler: Division durch 0"},
    {"X=SQRT(-1)", "Fehler: SQRT-Operand < 0"},
    {"ABCDE=1", "Fehler: ungültige Variable"},
    {"ABCDE(X)=1", "Fehler: ungültige Funktion"},
    {"\\h=0", "Fehler: ungültige Eingabe"},
    {"\\x=1", "Fehler: unbekannte Einstellung"},
    {"LIST SIN(0,1,0)", "Fehler: ungültige Eingabe"},
    {"DRAW NONE(0,1)", "Funkt. im ges. Bereich nicht definiert"},
    {"LOAD NO/SUCH/FILE", "laden fehlgeschlagen"},
    {"SAVE NO/SUCH/FILE", "speichern fehlgeschlagen"},
    // the failure of a line is its first message
    {"1/0\n2+", "Fehler: leere Anweisung"},
    // no failure: values, lists, comments, a table whose rows show messages
    {"1/0\n2+3", ""},
    {"V", ""},
    {"# 1/0", ""},
    {"K(X)=1/X\nLIST K(-1,1,1)", ""},
};

TEST_F(ShellTest, EveryMessageOfAFailureAndNothingElseFailsTheLine) {
    for (const FailureCase& c : FailureCases) {
        SCOPED_TRACE(c.script);
        Reset();
        (void)Run(c.script);
        EXPECT_EQ(Readable(FirstFailure().View()), c.failure);
    }
}

TEST_F(ShellTest, TheTwentyFirstVariableOrFunctionFailsItsLine) {
    std::string variables;
    std::string functions;
    for (char c = 'A'; c < 'A' + UserVariableCount; ++c) {
        variables += std::string(1, c) + "=1\n";
        functions += std::string(1, c) + "(X)=X\n";
    }
    (void)Run(variables + "Z=1");
    EXPECT_EQ(Readable(FirstFailure().View()), "kein Platz mehr für Variablen");
    (void)Run(functions + "Z(X)=1");
    EXPECT_EQ(Readable(FirstFailure().View()), "kein Platz mehr für Funktionen");
}

TEST_F(ShellTest, ALineTooLongToHoldRunsNotAtAll) {
    // Its first 81 characters would assign; nothing of it does.
    InterpretInputLine(LineText("X=1"), false);
    EXPECT_EQ(Readable(frontend.transcript), "Fehler: Ausdruck zu lang");
    EXPECT_EQ(Readable(FirstFailure().View()), "Fehler: Ausdruck zu lang");
    EXPECT_EQ(Run("X"), "Fehler: unbekannte Variable");
    InterpretInputLine(LineText("  # a long note"), false);
    EXPECT_TRUE(FirstFailure().Empty());
}

}  // namespace
}  // namespace vorlix::testing
