// temp_stack_test.cpp — markers, the full stack and nested calls.
#include "engine/temp_stack.h"

#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

class TempStackTest : public EngineTest {};

TEST_F(TempStackTest, ElevenEntriesThenCode15WithABalancedCount) {
    (void)Eval("0");  // an evaluation empties the stack
    for (int k = 0; k < TempStackSize; ++k) {
        const char marker = PushValue(10.0 + k);
        EXPECT_EQ(Byte(marker), FirstMarker + k);
        EXPECT_EQ(ErrorCode, NoError);
    }
    for (int k = 0; k < TempStackSize; ++k)
        EXPECT_EQ(MarkerValue(static_cast<unsigned char>(FirstMarker + k)), 10.0 + k);
    const char failed = PushValue(99);
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    EXPECT_EQ(Byte(failed), 139);
    EXPECT_EQ(TempStack.count, 12);
    EXPECT_EQ(MarkerValue(Byte(failed)), 1.0);  // names no entry, reads none
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    PopValues(1);
    EXPECT_EQ(TempStack.count, 11);
    PopValues(11);
    EXPECT_EQ(TempStack.count, 0);
    EXPECT_EQ(MarkerValue(FirstMarker), 1.0);  // popped
}

TEST_F(TempStackTest, EveryMarkerCodeReadsInsideTheEntries) {
    (void)Eval("0");
    for (int code = FirstMarker; code < 256; ++code) {
        ErrorCode = NoError;
        EXPECT_EQ(MarkerValue(static_cast<unsigned char>(code)), 1.0);
        EXPECT_EQ(ErrorCode, UnknownVariable);  // no value: an unknown name
    }
}

TEST_F(TempStackTest, NestedCallsAreBoundedByTheStack) {
    Define("F(X)=IF(X<1,1,X*F(X-1))");
    EXPECT_EQ(Eval("F(10)"), 3628800);  // 11 entries at the deepest call
    EXPECT_EQ(ErrorCode, NoError);
    (void)Eval("F(11)");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    EXPECT_EQ(Eval("F(3)"), 6);  // the next evaluation starts empty
    EXPECT_EQ(ErrorCode, NoError);

    Define("G(A,B,C)=IF(A<1,0,G(A-1,B,C))");
    EXPECT_EQ(Eval("G(2,0,0)"), 0);  // three nested calls, 9 entries
    EXPECT_EQ(ErrorCode, NoError);
    (void)Eval("G(3,0,0)");  // the third push of the fourth call is the twelfth
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    (void)Eval("G(3,0,0)");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    EXPECT_EQ(Eval("G(1,0,0)"), 0);
    EXPECT_EQ(ErrorCode, NoError);
}

TEST_F(TempStackTest, CharactersFromTheMarkerRangeNeverEnterABody) {
    Define(Cp437("F()=ö+1").View());  // CP437 148: a marker that names no entry
    EXPECT_EQ(TakeOutput(), "Fehler: ungültiges Zeichen\n");
    EXPECT_EQ(Eval("F"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
}

}  // namespace
}  // namespace vorlix::testing
