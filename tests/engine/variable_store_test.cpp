// variable_store_test.cpp — the variable table, assignments, the listing.
#include "engine/variable_store.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/number_text.h"
#include "console/workspace_file.h"
#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

// Runs assignments through Assign and checks what they leave in VariableTable, in the error text
// and in the listing. Slot 0 belongs to LE, so the first name a test stores lands in slot 1 and
// the next in slot 2. Output gathers in the fixture until TakeOutput hands it over, so a check
// sees only the text since the previous TakeOutput. The listing tests then build on the slot order
// that assignments and deletions produce.
class VariableStore : public EngineTest {};

TEST_F(VariableStore, AssignmentStoresTheValueUnderTheNameAsTyped) {
    Assign("x=1");
    Assign("X=2*3");  // the same slot, the name as typed last
    // The slot number alone does not tell a stored name from an absent one, because an absent name
    // gets a free slot's number; the name and value checks below settle it.
    EXPECT_EQ(FindVariable("X"), 1);
    EXPECT_EQ(VariableTable[1].name.View(), "X");
    EXPECT_EQ(VariableTable[1].value, 6);
    EXPECT_EQ(FindVariable("Y"), 2);  // absent: the lowest free slot
    EXPECT_EQ(Eval("x+1"), 7);
    EXPECT_EQ(VariableTable[0].value, 0);  // LE is not changed
    EXPECT_EQ(TakeOutput(), "");           // ResultEcho off: silent
}

TEST_F(VariableStore, EchoesTheValueWhileResultEchoIsOn) {
    ResultEcho = true;
    Assign("X=2*3");
    EXPECT_EQ(TakeOutput(), std::string(FormatNumber(6).View()) + "\n");
    // Storing straight into slot 0 is the way to change LE here, and it echoes just as an
    // assignment does.
    StoreResult(0, 2.5);
    EXPECT_EQ(VariableTable[0].value, 2.5);
    EXPECT_EQ(TakeOutput(), std::string(FormatNumber(2.5).View()) + "\n");
}

TEST_F(VariableStore, FailedAssignmentChangesNothing) {
    Assign("A=5");
    Assign("A=B+1");
    EXPECT_EQ(TakeOutput(), "Fehler: unbekannte Variable\n");
    // An unknown name evaluates to 1.0 with a code set, so the 5 shows that the code was heeded
    // before anything was stored.
    EXPECT_EQ(VariableTable[1].value, 5);
    Assign("C=1/0");
    EXPECT_EQ(TakeOutput(), "Fehler: Division durch 0\n");
    // C would have taken slot 2, the lowest free one; a failed first assignment must not claim it.
    EXPECT_FALSE(VariableTable[2].used);
    Assign("C=2#");
    EXPECT_EQ(TakeOutput(), "Fehler: ungültiges Zeichen\n");
}

TEST_F(VariableStore, DeletionFreesTheSlotForTheNextNewName) {
    Assign("A=1");
    Assign("B=2");
    Assign("C=3");
    Assign("A=");
    EXPECT_FALSE(VariableTable[1].used);
    EXPECT_EQ(VariableTable[1].name.View(), "");
    EXPECT_EQ(Eval("A"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
    Assign("D=4");
    EXPECT_EQ(FindVariable("D"), 1);  // the lowest free slot, not the order of creation
    Assign("Q=");                     // absent: nothing happens, nothing shown
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(VariableStore, LeIsAnOrdinaryNameInTheTableButNeverRead) {
    VariableTable[0].value = 9;
    // This makes a second LE in slot 1 and leaves slot 0 alone, which is why Eval below still
    // gives 9 and not 5.
    Assign("LE=5");
    EXPECT_EQ(FindVariable("LE"), 1);
    EXPECT_EQ(Eval("LE"), 9);
    ClearVariables();
    EXPECT_FALSE(VariableTable[1].used);
    EXPECT_TRUE(VariableTable[0].used);
    EXPECT_EQ(VariableTable[0].value, 9);  // DELV and INIT keep LE
}

TEST_F(VariableStore, LongNamesAreRefused) {
    Assign("ABCD=1");
    EXPECT_EQ(TakeOutput(), "");
    Assign("ABCDE=2");
    // The length check comes before the deletion, so even removing a long name that cannot exist
    // gives the message.
    Assign("RADIUS=");
    EXPECT_EQ(TakeOutput(), "Fehler: ungültige Variable\nFehler: ungültige Variable\n");
    // Had ABCDE been cut to its first four characters, ABCD would now hold 2.
    EXPECT_EQ(VariableTable[1].value, 1);
    EXPECT_FALSE(VariableTable[2].used);
    EXPECT_EQ(Eval("ABCDE"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
}

TEST_F(VariableStore, NamesNoExpressionCanReadAreRefused) {
    Assign("A=1");
    // ß, the placeholder of a second parameter; ■, a character CP437 lacks
    for (const char* line : {"A\u00df=5", "MA\u00df=5", "A\u25a0=5", "A#=5", "A\u00df="}) {
        SCOPED_TRACE(line);
        Assign(Cp437(line).View());
        EXPECT_EQ(TakeOutput(), "Fehler: ungültiges Zeichen\n");
        EXPECT_FALSE(VariableTable[2].used);
    }
    // The last line of the loop is a deletion; A must survive it, so the bad character may not
    // simply be skipped.
    EXPECT_EQ(VariableTable[1].value, 1);
}

class FullVariableTable : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // V1 to V20 land in slots 1 to 20, which leaves no free slot for a further name.
        for (int i = 1; i <= UserVariableCount; ++i) {
            std::string line = "V" + std::to_string(i) + "=" + std::to_string(i);
            Assign(line);
        }
        (void)TakeOutput();
    }
};

TEST_F(FullVariableTable, RefusesTheTwentyFirstNameAndKeepsTheOthers) {
    EXPECT_EQ(FindVariable("V20"), 20);
    // With neither a match nor a free slot there is no index to return, so callers must test for
    // this value before using the result.
    EXPECT_EQ(FindVariable("W"), NoVariableSlot);
    Assign("W=1");
    EXPECT_EQ(TakeOutput(), "kein Platz mehr für Variablen\n");
    Assign("W=");  // a deletion of an absent name gets the message too
    EXPECT_EQ(TakeOutput(), "kein Platz mehr für Variablen\n");
    Assign("V7=70");  // an existing name is still assigned
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_EQ(Eval("V7+V20"), 90);
}

class VariableListing : public EngineTest {};

TEST_F(VariableListing, LinePutsTheNameInFourColumns) {
    Assign("X=2.5");
    Assign("abcd=-3");
    EXPECT_EQ(VariableLine(1).View(), "X    =" + std::string(FormatNumber(2.5).View()));
    EXPECT_EQ(VariableLine(2).View(), "abcd =" + std::string(FormatNumber(-3).View()));
    Assign("=7");  // a left side left empty is a name as well
    EXPECT_EQ(VariableLine(3).View(),
              "    =" + std::string(FormatNumber(7).View()));  // 3 + 1 blanks
    // The workspace form has no padding before the equals sign, unlike the screen form above.
    EXPECT_EQ(VariableLine(1, ListingTarget::WorkspaceFile).View(), "X=2.5");
    EXPECT_EQ(VariableLine(2, ListingTarget::WorkspaceFile).View(), "abcd=-3");
}

TEST_F(VariableListing, ListsLeAndTheUsedSlotsInSlotOrder) {
    VariableTable[0].value = 4;
    Assign("B=2");
    Assign("A=1");
    Assign("B=");
    Assign("C=3");  // takes slot 1
    // Deleting B frees slot 1 and C moves in there, so C is listed before the older A in slot 2.
    ListVariables();
    EXPECT_EQ(TakeOutput(), "LE   =" + std::string(FormatNumber(4).View()) + "\n" +
                                "C    =" + std::string(FormatNumber(3).View()) + "\n" +
                                "A    =" + std::string(FormatNumber(1).View()) + "\n");
}

TEST_F(VariableListing, PausesAfterEverySeventhLineInPromptMode) {
    for (int i = 1; i <= UserVariableCount; ++i) {
        std::string line = "V" + std::to_string(i) + "=" + std::to_string(i);
        Assign(line);
    }
    PromptMode = true;
    LineCounter = 5;  // the listing starts counting from 0
    ListVariables();
    // LE and the twenty variables make 21 lines, hence three pauses, the last one after the final
    // line.
    EXPECT_EQ(frontend.keysTaken, 3);  // after the 7th, 14th and 21st line
    const std::string out = TakeOutput();
    EXPECT_NE(out.find("V6   =" + std::string(FormatNumber(6).View()) + "\nmehr..\nV7"),
              std::string::npos);

    PrinterEcho = true;  // no pause while the printer echoes
    frontend.keysTaken = 0;
    ListVariables();
    PrinterEcho = false;
    EXPECT_EQ(frontend.keysTaken, 0);
}

TEST_F(VariableListing, WorkspaceFormLeavesOutLeAndBlanks) {
    VariableTable[0].value = 4;
    Assign("A=1/3");
    Assign("Big=12345678");
    const std::string path = ::testing::TempDir() + "vorlix_variables_test.clc";
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    OutputToWorkspace = true;
    ListVariables(ListingTarget::WorkspaceFile);
    OutputToWorkspace = false;
    // The commit has to come before the file is read back.
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    // Binary mode keeps the CR LF pairs as written, so the comparison can see them.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    std::remove(path.c_str());
    EXPECT_EQ(content.str(), "A=0.3333333\r\nBig=1.23456780E+07\r\n");
    EXPECT_EQ(TakeOutput(), "");  // nothing on the screen
}

}  // namespace
}  // namespace vorlix::testing
