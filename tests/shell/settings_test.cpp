// settings_test.cpp — the settings assignments and the settings list.
#include "engine/settings.h"

#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

// Every row names all four settings, so a line that also disturbs a setting it does not assign
// fails too.
struct SettingCase {
    const char* line;
    const char* output;
    Number step;         // \h
    Number tolerance;    // \e
    unsigned scanSteps;  // \n
    unsigned intervals;  // \i
};

// A column holding 0.001, 0.0001, 10 or 20 is at its default. The rules for \i combine: 65533 is
// odd and becomes 65534, while 65535 would become 65536, one more than 16 bits hold, and is
// refused although \n still takes 65535.5.
constexpr SettingCase SettingCases[] = {
    {"\\h=0.01", "", 0.01, 0.0001, 10, 20},
    {"\\HALLO=0.5", "", 0.5, 0.0001, 10, 20},  // only the second letter counts
    {"\\E=1/8", "", 0.001, 0.125, 10, 20},
    {"\\n=7.9", "", 0.001, 0.0001, 7, 20},  // the whole part
    {"\\n=0.5", "", 0.001, 0.0001, 0, 20},  // may become 0
    {"\\i=3", "", 0.001, 0.0001, 10, 4},    // odd counts are raised by one
    {"\\i=1", "", 0.001, 0.0001, 10, 2},
    {"\\i=0.5", "", 0.001, 0.0001, 10, 2},  // at least 2
    {"\\i=30.9", "", 0.001, 0.0001, 10, 30},
    // counts of 16 bits: above 32767 they work, beyond 65535 they are refused
    {"\\n=40000", "", 0.001, 0.0001, 40000, 20},
    {"\\n=65535.5", "", 0.001, 0.0001, 65535, 20},
    {"\\n=65536", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    {"\\i=65534", "", 0.001, 0.0001, 10, 65534},
    {"\\i=65533", "", 0.001, 0.0001, 10, 65534},
    {"\\i=65535", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    {"\\i=10^9", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    // refusals leave every setting as it was
    {"\\h=0", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    {"\\h=-1", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    {"\\h=1/0", "Fehler: Division durch 0", 0.001, 0.0001, 10, 20},
    {"\\h=", "Fehler: leere Anweisung", 0.001, 0.0001, 10, 20},
    {"\\x=1", "Fehler: unbekannte Einstellung", 0.001, 0.0001, 10, 20},
    {"\\x=0", "Fehler: ungültige Eingabe", 0.001, 0.0001, 10, 20},
    {"\\=1", "Fehler: unbekannte Einstellung", 0.001, 0.0001, 10, 20},
    {"\\h=QQ", "Fehler: unbekannte Variable", 0.001, 0.0001, 10, 20},
};

TEST_F(ShellTest, SettingsTakeOnlyValuesTheirRulesAccept) {
    for (const SettingCase& c : SettingCases) {
        SCOPED_TRACE(c.line);
        // A new start-up for each row keeps an accepted value from reaching the next one, so rows
        // can be added or moved freely.
        Reset();
        EXPECT_EQ(Run(c.line), c.output);
        // DOUBLE_EQ allows a few units in the last place, since the program's own reading of the
        // text may round differently from the C++ literal. The counts below must match exactly.
        EXPECT_DOUBLE_EQ(Settings.step, c.step);
        EXPECT_DOUBLE_EQ(Settings.tolerance, c.tolerance);
        EXPECT_EQ(Settings.scanSteps, c.scanSteps);
        EXPECT_EQ(Settings.intervals, c.intervals);
    }
}

// Trimming is off because the blanks that fill each line are part of what is checked.
TEST_F(ShellTest, SettingsListShowsFourLinesOfFullWidth) {
    EXPECT_EQ(Run("\\", false),
              "─ Einst ─────────────\n"
              "\\h =       0.001    \n"
              "\\i =      20        \n"
              "\\e = 1.00000000 E-04\n"
              "\\n =      10        \n");
}

// All four settings and the angle mode are moved off their defaults first, so none can pass by
// having been left alone.
TEST_F(ShellTest, DeletingSettingsRestoresDefaultsAndDegrees) {
    (void)Run("\\h=0.5\n\\e=0.5\n\\n=3\n\\i=6\ng\nDEL\\");
    EXPECT_EQ(Settings.step, DefaultStep);
    EXPECT_EQ(Settings.tolerance, DefaultTolerance);
    EXPECT_EQ(Settings.scanSteps, DefaultScanSteps);
    EXPECT_EQ(Settings.intervals, DefaultIntervals);
    EXPECT_EQ(AngleMode, Degrees);
}

}  // namespace
}  // namespace vorlix::testing
