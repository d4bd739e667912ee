// workspace_files_test.cpp — SAVE and LOAD against real files.
#include "shell/workspace_files.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "console/help_window.h"
#include "engine/evaluator.h"
#include "engine/names.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

// Gives each test a directory of its own, so files left by one test cannot make SAVE in another
// ask about replacing them.
class WorkspaceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vorlix-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // remove_all deletes a symbolic link itself and does not follow it, so tests may leave
        // links here.
        std::filesystem::remove_all(dir);
        ShellTest::TearDown();
    }

    std::string Path(std::string_view name) const { return dir + "/" + std::string(name); }
    // Binary mode keeps each "\r\n" as written, so line ends are compared too. A file that cannot
    // be opened reads as an empty string.
    std::string ReadFile(std::string_view name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces any file of that name. The stream closes on return, so a LOAD that follows sees all
    // the bytes.
    void WriteFile(std::string_view name, std::string_view bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
    }
    // "SAVE <dir>/name" and the like.
    std::string Command(std::string_view word, std::string_view name) const {
        // The name goes in as given: SAVE and LOAD turn "WORK" into WORK.clc, but leave a name
        // with an extension, such as "H.TXT", alone.
        return std::string(word) + " " + Path(name);
    }

    std::string dir;
};

// Fills help row `row` (0..7) with `text`, padded with blanks.
void SetHelpRow(int row, std::string_view text) {
    // Text beyond the row's width is dropped. HelpModified is not touched, so a caller that wants
    // the change saved must set it as well.
    for (int column = 0; column < ScreenColumns; ++column) {
        const std::size_t at = static_cast<std::size_t>(column);
        HelpText[static_cast<std::size_t>(row * ScreenColumns + column)] =
            at < text.size() ? Byte(text[at]) : Byte(' ');
    }
}
std::string HelpRow(int row) {
    // The row comes back at full width with its trailing blanks, so expected texts have to be
    // padded to 40 characters.
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column)
        text.push_back(
            static_cast<char>(HelpText[static_cast<std::size_t>(row * ScreenColumns + column)]));
    return text;
}

struct SaveCase {
    const char* setup;
    const char* file;
};

// A value above the literal limit is split into a first factor and as many factors of 1E+38 as it
// needs. M is about 1.797E+308, and 308 = 4 + 8 * 38, hence E+04 and eight factors. N lies just
// above the limit in magnitude and is split, while K, one digit lower, stays a single literal.
constexpr SaveCase SaveCases[] = {
    // degrees, default settings, unchanged help text: only variables and functions
    {"", ""},
    {"42", ""},  // LE is never written
    {"X=2.5\nF(X)=X^2+1", "X=2.5\r\nF(X)=X^2+1\r\n"},
    {"g\n\\h=0.01\n\\i=30\nA=2.5\nRAD=12345678\nF(X)=X^2+1\nG(X,Y)=SQRT(X*X+Y*Y)",
     "g\r\n\\h=0.01\r\n\\i=30\r\nA=2.5\r\nRAD=1.23456780E+07\r\nF(X)=X^2+1\r\n"
     "G(X,Y)=SQRT(X*X+Y*Y)\r\n"},
    // settings in the order \h, \i, \e, \n whatever the order of assignment
    {"r\n\\e=0.001\n\\n=5\n\\h=0.5\n\\i=8", "r\r\n\\h=0.5\r\n\\i=8\r\n\\e=0.001\r\n\\n=5\r\n"},
    // \n=0.5 makes 0, which only a fraction sets again
    {"\\n=0.5", "\\n=0.5\r\n"},
    // a setting the number text cannot tell from its default is left out
    {"\\h=0.0010000000001\n\\e=0.0001000000001", ""},
    // values above the literals: the same digits as a product of literals
    {"X=2^200\nM=2^1023*(2-2^-52)\nN=-1.70141184E+30*1E+8\nK=1.70141183E+38",
     "X=1.60693804E+22*1E+38\r\n"
     "M=1.79769313E+04*1E+38*1E+38*1E+38*1E+38*1E+38*1E+38*1E+38*1E+38\r\n"
     "N=-1.70141184E+00*1E+38\r\nK=1.70141183E+38\r\n"},
    {"\\h=2^130\n\\e=1E38*1E38", "\\h=1.36112947E+01*1E+38\r\n\\e=1.00000000E+00*1E+38*1E+38\r\n"},
    // variables in slot order: C takes the slot B left free
    {"B=1\nA=2\nB=\nC=-0.125", "C=-0.125\r\nA=2\r\n"},
    {"f(x,y)=x*SIN(x)+y^2\nlow=1/3", "low=0.3333333\r\nf(x,y)=x*SIN(x)+y^2\r\n"},
};

TEST_F(WorkspaceTest, SaveWritesTheWorkspaceInItsFixedOrder) {
    for (const SaveCase& c : SaveCases) {
        SCOPED_TRACE(c.setup);
        Reset();
        (void)Run(c.setup);
        // The rows share one directory. With the previous row's file still there SAVE would ask
        // its question, and with no key scripted the program would end.
        std::filesystem::remove(Path("WORK.clc"));
        EXPECT_EQ(Run(Command("SAVE", "WORK")), "");
        EXPECT_EQ(ReadFile("WORK.clc"), c.file);
    }
}

TEST_F(WorkspaceTest, SaveWritesAChangedHelpTextAfterItsMarker) {
    // All eight rows are written, empty ones as bare line ends. Trailing blanks are dropped and
    // leading ones kept, and a row of 40 characters goes out whole.
    for (int row = 0; row < ScreenRows; ++row) SetHelpRow(row, "");
    SetHelpRow(0, "Hilfe   ");
    SetHelpRow(2, "  zwei Blanks vorn");
    SetHelpRow(7, std::string(40, 'x'));
    // This flag, not the text itself, decides whether SAVE writes the help section.
    HelpModified = true;
    EXPECT_EQ(Run(Command("SAVE", "H.TXT")), "");
    EXPECT_EQ(ReadFile("H.TXT"), "[HILFE]\r\nHilfe\r\n\r\n  zwei Blanks vorn\r\n\r\n\r\n\r\n\r\n" +
                                     std::string(40, 'x') + "\r\n");
}

TEST_F(WorkspaceTest, SaveAsksBeforeReplacingAFile) {
    WriteFile("OLD.clc", "X=1\r\n");
    (void)Run("Y=2");
    frontend.keys = "n";
    // Declining is not a failure: the question is all that is printed, without "speichern
    // fehlgeschlagen". The capital J below counts as yes too.
    EXPECT_EQ(Run(Command("SAVE", "OLD")), "Datei existiert, überschreiben? (j/n)");
    EXPECT_EQ(ReadFile("OLD.clc"), "X=1\r\n");
    frontend.keys = "J";
    EXPECT_EQ(Run(Command("SAVE", "OLD")), "Datei existiert, überschreiben? (j/n)");
    EXPECT_EQ(ReadFile("OLD.clc"), "Y=2\r\n");
}

TEST_F(WorkspaceTest, SaveFailsWithoutAskingWhereNoFileCanBeWritten) {
    // A directory takes the very name SAVE would write to, so the name exists but cannot be a
    // file.
    std::filesystem::create_directory(Path("SUB.clc"));
    EXPECT_EQ(Run(Command("SAVE", "SUB")), "speichern fehlgeschlagen");
    // With no keys scripted, any wait for a key ends the program, and Run would have stored 0
    // here.
    EXPECT_EQ(exitCode, -1);  // no question was asked: no key was wanted
    EXPECT_EQ(Run(Command("SAVE", "NODIR/WORK")), "speichern fehlgeschlagen");
    EXPECT_FALSE(std::filesystem::exists(Path("NODIR")));
}

TEST_F(WorkspaceTest, SaveThroughALinkWritesItsFileOrFailsAndKeepsTheLink) {
    (void)Run("Y=2");
    // A link into a folder that is missing: the name is taken, so SAVE asks;
    // the file cannot be made, and the link stays as it was.
    std::filesystem::create_symlink(Path("gone/DL.clc"), Path("DL.clc"));
    frontend.keys = "j";
    EXPECT_EQ(Run(Command("SAVE", "DL")),
              "Datei existiert, überschreiben? (j/n)\nspeichern fehlgeschlagen");
    // is_symlink looks at the link and not its target, so a SAVE that put a plain file in the
    // link's place would fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("DL.clc")));
    // Once the folder exists the file behind the link is written.
    std::filesystem::create_directory(Path("gone"));
    frontend.keys = "j";
    EXPECT_EQ(Run(Command("SAVE", "DL")), "Datei existiert, überschreiben? (j/n)");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("DL.clc")));
    EXPECT_EQ(ReadFile("gone/DL.clc"), "Y=2\r\n");
}

TEST_F(WorkspaceTest, SaveInitLoadRestoresTheWorkspace) {
    (void)Run("g\n\\h=0.01\n\\e=0.5\n\\n=3\n\\i=6\nA=1/3\nBIG=12345678\nF(X,Y)=X*Y\nG()=PI");
    SetHelpRow(3, "eigene Hilfe");
    HelpModified = true;
    (void)Run("77");
    ASSERT_EQ(Run(Command("SAVE", "ALL")), "");
    // A copy, since the rows are blanked below to prove that the text really comes from the file.
    const auto help = HelpText;
    (void)Run("INIT\n5");
    // HelpModified must stay off here, or LOAD would ask before taking the help section and the
    // transcript would not be empty.
    for (int row = 0; row < ScreenRows; ++row) SetHelpRow(row, "");
    EXPECT_EQ(Run(Command("LOAD", "ALL")), "");
    EXPECT_EQ(AngleMode, Gon);
    EXPECT_DOUBLE_EQ(Settings.step, 0.01);
    EXPECT_EQ(Settings.tolerance, 0.5);
    EXPECT_EQ(Settings.scanSteps, 3);
    EXPECT_EQ(Settings.intervals, 6);
    // Slot 0 holds LE, so the first variable loaded after INIT lands in slot 1.
    EXPECT_EQ(VariableTable[1].name.View(), "A");
    EXPECT_DOUBLE_EQ(VariableTable[1].value, 0.3333333);  // as rounded in the file
    EXPECT_EQ(VariableTable[2].value, 12345678);
    EXPECT_EQ(DefinitionText("F").View(), "F(X,Y)=X*Y");
    EXPECT_EQ(DefinitionText("G").View(), "G()=PI");
    EXPECT_EQ(HelpText, help);
    EXPECT_TRUE(HelpModified);
    EXPECT_EQ(VariableTable[0].value, 5);  // LE untouched
    // LOAD turns the result echo off while it runs the lines. This shows that it is on again
    // afterwards.
    EXPECT_EQ(Run("2+2"), "       4");     // results print again
}

// SAVE, INIT, LOAD, SAVE: the two files are byte for byte the same, and the
// angle mode and the v, f and \\ listings after the LOAD are those before
// the first SAVE (values as their number texts show them).
class RoundTripTest : public WorkspaceTest {
protected:
    std::string Listings() { return std::to_string(AngleMode) + "\n" + Run("v\nf\n\\"); }
    // Leaves the reloaded workspace in place. It must be entered with PromptMode off and no
    // question pending, as each command is expected to print nothing.
    void ExpectRoundTrip() {
        const std::string before = Listings();
        // Random rounds call this repeatedly in one directory, and a file from an earlier round
        // would make SAVE ask.
        std::filesystem::remove(Path("FIRST.clc"));
        std::filesystem::remove(Path("SECOND.clc"));
        ASSERT_EQ(Run(Command("SAVE", "FIRST")), "");
        const auto help = HelpText;
        const bool helpModified = HelpModified;
        ASSERT_EQ(Run("INIT\n" + Command("LOAD", "FIRST")), "") << ReadFile("FIRST.clc");
        EXPECT_EQ(Listings(), before) << ReadFile("FIRST.clc");
        EXPECT_EQ(HelpModified, helpModified);
        if (helpModified) {  // else it is not saved
            EXPECT_EQ(HelpText, help);
        }
        ASSERT_EQ(Run(Command("SAVE", "SECOND")), "");
        // Rounding may happen only in the first SAVE: 1/3 becomes 0.3333333 there, and that value
        // must give the same text again. The comparison also covers the order of the lines.
        EXPECT_EQ(ReadFile("SECOND.clc"), ReadFile("FIRST.clc"));
    }
};

TEST_F(RoundTripTest, EveryKindOfLineComesBackWhole) {
    (void)Run(
        "g\n\\h=2^200\n\\e=1E-30\n\\n=0.5\n\\i=65533\n"
        "A=1/3\nb=-9999999.99999\nTINY=2.9387358770557188E-39\nM=2^1023*(2-2^-52)\n"
        "N=-M\nL=1.7014118346046923E38\nC=1E38*1.7\nZ=0\n=5\n\xc3\xa4=2\n"
        "F(X)=X^2+1\nG(X,Y)=SQRT(X*X+Y*Y)\nh(a,b,c)=IF(a<b,b,c)\nK()=PI*2\n"
        "L2(X)=F(X)+G(X,1)-K");
    // Help cells hold CP437 bytes directly, unlike the lines given to Run, which are UTF-8. Codes
    // above 127 must pass through the file unchanged.
    SetHelpRow(0, "\xc9\xcd\xcd Hilfe \x84\x94\x81");
    SetHelpRow(7, std::string(40, '\xdb'));
    HelpModified = true;
    ExpectRoundTrip();
    // A file written before, with every value a literal, loads as it did.
    WriteFile("OLD.clc", "r\r\n\\h=0.01\r\nA=2.5\r\nRAD=1.23456780E+07\r\nF(X)=X^2+1\r\n");
    (void)Run("INIT");
    EXPECT_EQ(Run(Command("LOAD", "OLD")), "");
    EXPECT_EQ(Run("v\nf"),
              "─  Var  ─────────────\nLE   =       0\nA    =       2.5\n"
              "RAD  = 1.23456780 E+07\n─ Funkt ─────────────\nF(X)=X^2+1");
}

TEST_F(RoundTripTest, RandomWorkspacesComeBackWhole) {
    // The fixed seed and the standard's definition of this generator give the same workspaces on
    // every run, so a failing round can be repeated by its number.
    std::mt19937_64 random(20261225);
    const auto pick = [&](std::uint64_t n) { return random() % n; };
    // Values at or next to a point where the written form changes, such as LiteralLimit and the
    // next double above it, which needs the product form.
    const double edges[] = {0.0,
                            SmallestNumber,
                            1e-38,
                            0.001,
                            0.00099999999999,
                            9999999.99999,
                            1e7,
                            LiteralLimit,
                            std::nextafter(LiteralLimit, 1e300),
                            1e38,
                            std::numeric_limits<double>::max(),
                            1.7976931348e308};
    const char* const names[] = {"A", "B", "x", "LONG", "Q1", "R2D2", "pi", "z"};
    const char* const functions[] = {"F(X)=X^2+1", "G(X,Y)=X*Y-1", "H(A,B,C)=IF(A<B,B,C)", "K()=PI",
                                     "S(t)=SIN(t)/t"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        (void)Run("INIT");
        AngleMode = static_cast<std::uint8_t>(pick(3));
        // One value in four is an edge. Otherwise 53 random bits scaled to 0..1, times 9 plus 1,
        // give a mantissa from 1 to just under 10.
        const auto value = [&]() -> double {
            const double sign = pick(2) ? -1.0 : 1.0;
            if (pick(4) == 0) return sign * edges[pick(std::size(edges))];
            // Any magnitude of the number range, with all its digits.
            const double mantissa = 1.0 + static_cast<double>(random() >> 11) * 0x1p-53 * 9.0;
            // The exponent runs from -38 to 309. At 309 the result is infinite, as it is at 308
            // with a mantissa above about 1.797; the next line replaces such values, and those
            // below SmallestNumber, by 1.
            const double v = mantissa * std::pow(10.0, static_cast<double>(pick(348)) - 38.0);
            return sign * (std::isfinite(v) && v >= SmallestNumber ? v : 1.0);
        };
        // value() may be negative or 0, which a loaded \h line would refuse. The absolute value
        // plus SmallestNumber is above 0.
        if (pick(2)) Settings.step = std::fabs(value()) + SmallestNumber;
        if (pick(2)) Settings.tolerance = std::fabs(value()) + SmallestNumber;
        // One pick in three is 0, the count that SAVE has to write as a fraction; the others cover
        // all 16 bits.
        if (pick(2)) Settings.scanSteps = static_cast<std::uint16_t>(pick(3) ? pick(65536) : 0);
        // Gives even counts from 2 to 2 + 2 * 32766 = 65534, the only ones an assignment can leave
        // behind. An odd count would come back raised by one.
        if (pick(2)) Settings.intervals = static_cast<std::uint16_t>(2 + 2 * pick(32767));
        for (const char* name : names) {
            if (pick(2) == 0) continue;
            (void)Run(std::string(name) + "=0");
            // The assignment above creates the variable, then its value is put straight into the
            // table. This keeps all digits of the double, with no number text in between.
            const int slot = FindVariable(UpperName(name).View());
            VariableTable[static_cast<std::size_t>(slot)].value = value();
        }
        for (const char* function : functions) {
            if (pick(2) == 0) continue;
            ASSERT_EQ(Run(function), "");
        }
        // Chosen independently of the text below, so changed cells with the flag off occur as
        // well.
        HelpModified = pick(2) != 0;
        // Codes run from 32 to 255, so no cell can hold a line end that would split a row in the
        // file. The extra blanks make rows that end in blanks likely.
        for (std::uint8_t& code : HelpText)
            code = static_cast<std::uint8_t>(pick(3) ? 32 + pick(224) : 32);
        ExpectRoundTrip();
        // A failed ASSERT in ExpectRoundTrip only leaves that function, so the loop has to stop
        // itself after the first bad round.
        if (HasFailure()) return;
    }
}

TEST_F(WorkspaceTest, LoadRunsTheLinesWithoutEchoButWithMessagesAndTables) {
    // The line QQ ends in "\n" alone and still counts as a line. The blank before r makes it a
    // variable instead of the command for radians, hence the second message and the unchanged
    // angle mode, while the blanks in "Y = 2 " do no harm.
    WriteFile("W.clc", "X=1\r\nQQ\nF(X)=X\r\nLIST F(1,2)\r\n r\r\nY = 2 \r\n");
    (void)Run("Z=9\n4");
    EXPECT_EQ(Run(Command("LOAD", "W")), "Fehler: unbekannte Variable\n" + Row(1, 1) + "\n" +
                                             Row(2, 2) + "\n" + "Fehler: unbekannte Variable");
    // X=1 and Y=2 come from the file and Z=9 from before it, which makes 12.
    EXPECT_EQ(Run("X+Y+Z"), "      12");  // nothing was cleared first
    EXPECT_EQ(AngleMode, Degrees);
}

TEST_F(WorkspaceTest, LoadOfAMissingFileOrADirectoryFails) {
    EXPECT_EQ(Run(Command("LOAD", "NONE")), "laden fehlgeschlagen");
    std::filesystem::create_directory(Path("D.clc"));
    EXPECT_EQ(Run(Command("LOAD", "D")), "laden fehlgeschlagen");
    // A failed LOAD must leave the echo on, or later results would no longer print.
    EXPECT_TRUE(ResultEcho);
}

TEST_F(WorkspaceTest, LoadTakesTheHelpSectionCutAndPaddedTo40) {
    // The eight lines after the marker belong to the help text, even the empty one, which blanks
    // its row. X=3 is the ninth and runs as a command.
    WriteFile("H.clc", "[HILFE]\r\nerste\r\n" + std::string(50, 'y') +
                           "\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\nX=3\r\n");
    EXPECT_EQ(Run(Command("LOAD", "H")), "");
    EXPECT_EQ(HelpRow(0), "erste" + std::string(35, ' '));
    EXPECT_EQ(HelpRow(1), std::string(40, 'y'));
    EXPECT_EQ(HelpRow(2), std::string(40, ' '));
    EXPECT_EQ(HelpRow(7), "8" + std::string(39, ' '));
    // Loaded help counts as changed, so a later SAVE writes it and a later LOAD asks before
    // replacing it.
    EXPECT_TRUE(HelpModified);
    EXPECT_EQ(Run("X"), "       3");
}

TEST_F(WorkspaceTest, LoadAsksForAChangedHelpTextAndSkipsItsLinesOnNo) {
    WriteFile("H.clc", "[HILFE]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nX=3\r\n");
    SetHelpRow(0, "meine");
    HelpModified = true;
    const auto help = HelpText;
    frontend.keys = "n";
    EXPECT_EQ(Run(Command("LOAD", "H")), "Hilfe laden? (j/n)");
    EXPECT_EQ(HelpText, help);
    EXPECT_EQ(Run("X"), "       3");  // the line after the section is a command again
    // The refusal left HelpModified set, so the second LOAD asks again. It takes y for yes as well
    // as j.
    frontend.keys = "y";
    EXPECT_EQ(Run(Command("LOAD", "H")), "Hilfe laden? (j/n)");
    EXPECT_EQ(HelpRow(0), "1" + std::string(39, ' '));
}

TEST_F(WorkspaceTest, LoadKeepsHelpLinesTheFileDoesNotSupply) {
    SetHelpRow(5, "bleibt");
    const std::string kept = HelpRow(5);
    // The file ends inside the section, and its last line has no line end but is still taken.
    WriteFile("H.clc", "[HILFE]\r\neins\r\nzwei");
    EXPECT_EQ(Run(Command("LOAD", "H")), "");
    EXPECT_EQ(HelpRow(1), "zwei" + std::string(36, ' '));
    EXPECT_EQ(HelpRow(5), kept);
    EXPECT_TRUE(HelpModified);
    // Also clears HelpModified, as the next LOAD asks nothing.
    ResetHelpText();
    WriteFile("M.clc", "[HILFE]");
    EXPECT_EQ(Run(Command("LOAD", "M")), "");
    EXPECT_EQ(HelpText, DefaultHelpText);
    // The marker alone sets the flag, even though no row was supplied and the text is still the
    // default.
    EXPECT_TRUE(HelpModified);
}

TEST_F(WorkspaceTest, LoadedFileNeitherSavesNorLoadsButGoesOn) {
    WriteFile("OTHER.clc", "Y=5\r\n");
    // The refused commands come first and X=1 last, so X shows that the rest of the file still
    // ran.
    WriteFile("N.clc", Command("SAVE", "NEW") + "\r\n" + Command("LOAD", "OTHER") + "\r\nX=1\r\n");
    EXPECT_EQ(Run(Command("LOAD", "N")),
              "Fehler: SAVE beim Laden nicht erlaubt\n"
              "Fehler: LOAD beim Laden nicht erlaubt");
    EXPECT_FALSE(std::filesystem::exists(Path("NEW.clc")));
    EXPECT_EQ(Run("X"), "       1");
    EXPECT_EQ(Run("Y"), "Fehler: unbekannte Variable");
    EXPECT_FALSE(WorkspaceLoading);
}

TEST_F(WorkspaceTest, LineEInALoadedFileEndsTheProgramAndRestoresTheEcho) {
    WriteFile("E.clc", "X=1\r\nE\r\nY=2\r\n");
    EXPECT_EQ(Run(Command("LOAD", "E")), "");
    // E leaves LOAD by a ProgramEnd exception, which Run catches. Both flags below therefore have
    // to be restored while the exception passes through, not only at the normal end of LOAD.
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ResultEcho);
    EXPECT_FALSE(WorkspaceLoading);
    EXPECT_EQ(FindVariable("Y"), 2);  // never assigned: the lowest free slot
}

}  // namespace
}  // namespace vorlix::testing
