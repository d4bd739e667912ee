// user_functions_test.cpp — definitions, placeholders, listing and calls.
#include "engine/user_functions.h"

#include <numbers>
#include <string>

#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

// The body with each placeholder shown as @1, @2, @3.
std::string Shown(const LineText& body) {
    std::string out;
    for (char c : body.View()) {
        const int k = Byte(c) - FirstPlaceholder;
        if (k >= 0 && k < 3) {
            out += "@" + std::to_string(k + 1);
        } else {
            out += c;
        }
    }
    return out;
}

class FunctionDefinition : public EngineTest {
protected:
    static const FunctionSlot& SlotOf(std::string_view key) {
        return FunctionTable[static_cast<std::size_t>(FindFunction(key))];
    }
};

TEST_F(FunctionDefinition, CollectsParametersAndReplacesWholeNames) {
    const struct {
        const char* line;
        const char* key;
        int params;
        const char* body;
        const char* text;
    } cases[] = {
        {"F(X)=X*X", "F", 1, "@1*@1", "F(X)=X*X"},
        {"f(x)=x*x", "F", 1, "@1*@1", "f(x)=x*x"},
        {"F(x,y)=x*SIN(x)+y^2", "F", 2, "@1*SIN(@1)+@2^2", "F(x,y)=x*SIN(x)+y^2"},
        {"F(N)=SIN(N)*N", "F", 1, "SIN(@1)*@1", "F(N)=SIN(N)*N"},
        {"F(X)=X(2)+X", "F", 1, "X(2)+@1", "F(X)=X(2)+X"},  // X( is a call
        {"F(X)=(X)*2", "F", 1, "(@1)*2", "F(X)=(X)*2"},
        {"F(X)=XX+X1+AX", "F", 1, "XX+X1+AX", "F(X)=XX+X1+AX"},  // inside longer names
        {"F(x)=X+x", "F", 1, "@1+@1", "F(x)=x+x"},               // case ignored in the search
        {"F(A,B)=IF(A<B,A,B)", "F", 2, "IF(@1<@2,@1,@2)", "F(A,B)=IF(A<B,A,B)"},
        {"G()=PI/2", "G", 0, "PI/2", "G()=PI/2"},
        {"G(X=PI", "G", 0, "PI", "G()=PI"},  // the last character is dropped whatever it is
        {"F(AB,A)=A+AB", "F", 2, "@2+@1", "F(AB,A)=A+AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ClearFunctions();
        Define(c.line);
        const FunctionSlot& slot = SlotOf(c.key);
        ASSERT_TRUE(slot.used);
        EXPECT_EQ(slot.paramCount, c.params);
        EXPECT_EQ(Shown(slot.body), c.body);
        EXPECT_EQ(DefinitionText(slot.name.View()).View(), c.text);
    }
}

TEST_F(FunctionDefinition, DeletionLinesFreeTheSlot) {
    Define("F(X)=X");
    Define("F(A)=");
    EXPECT_FALSE(FunctionTable[1].used);
    Define("F(X)=X");
    Define("f()=");
    EXPECT_FALSE(FunctionTable[1].used);
    Define("G(X)=");  // absent: nothing
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(FunctionDefinition, RedefinitionReusesTheSlot) {
    Define("F(X)=X");
    Define("G(X)=2");
    Define("f(a,b)=a-b");
    EXPECT_EQ(FindFunction("F"), 1);
    EXPECT_EQ(FunctionTable[1].name.View(), "f");
    EXPECT_EQ(Eval("F(5,3)"), 2);
}

TEST_F(FunctionDefinition, DefinitionTextOfAnAbsentName) {
    EXPECT_EQ(DefinitionText("G").View(), "G()=");
    EXPECT_EQ(DefinitionText("ABCDEFG").View(), "ABCD()=");
}

TEST_F(FunctionDefinition, LongNamesAreRefused) {
    Define("LONGF(X)=X");
    Define("F(RADIUS)=RADIUS*2");
    Define("F(X,LONGER)=X");
    EXPECT_EQ(
        TakeOutput(),
        "Fehler: ungültige Funktion\nFehler: ungültige Funktion\nFehler: ungültige Funktion\n");
    EXPECT_FALSE(FunctionTable[1].used);
}

// A definition is held as written or refused: nothing is defined, and a
// function of that name stays as it was.
TEST_F(FunctionDefinition, ParameterListsThatCannotBeHeldAreRefused) {
    const char* lines[] = {
        "F(A,B,C,D)=A+D",     // a fourth parameter
        "F(X,Y,Z,LONGER)=X",  // whatever it is
        "F(A,,B)=A+B",        // an empty parameter
        "F(A,)=A",            // ... also at the end
        "F(,A)=A",            // ... and at the start
        "F(2)=2*3",           // a number is no name
        "F(1E5)=1",           //
        "F(A+B)=A+B",         // nor is a text with operators
        "F((A))=A",           //
        "F(X,x)=X",           // a name given twice, letter case aside
        "F(A,B,A)=A",         //
    };
    Define("F(Q)=Q+1");
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Define(line);
        EXPECT_EQ(TakeOutput(), "Fehler: ungültige Funktion\n");
        EXPECT_EQ(DefinitionText("F").View(), "F(Q)=Q+1");
    }
    // Names of letters, digits, "_" and "`" after a first letter are
    // parameters; a deletion looks at no parameter.
    Define("F(A_1,b2,C`)=A_1+b2*C`");
    EXPECT_EQ(Eval("F(1,2,3)"), 7);
    Define("F(A,,B)=");
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_FALSE(FunctionTable[1].used);
}

// No character that an expression may not hold enters a name, a
// parameter or a body: a typed α, ß or Γ is never a parameter's
// placeholder, and ■ (a character CP437 lacks) no part of a name.
TEST_F(FunctionDefinition, CharactersNoExpressionMayHoldAreRefused) {
    const char* lines[] = {
        "F(X)=X+α", "G(X,Y)=X*Aß+Y", "H(X,Y,Z)=Γ", "K(α)=1", "Kß(X)=X",
        "F(X)=X■",  "F(X)=X#2",      "F(X)=ç+X",   "Kß()=",  "F(X;Y)=X",
    };
    Define("F(Q)=Q+1");
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Define(Cp437(line).View());
        EXPECT_EQ(TakeOutput(), "Fehler: ungültiges Zeichen\n");
        EXPECT_EQ(DefinitionText("F").View(), "F(Q)=Q+1");
        EXPECT_EQ(FunctionTable[2].used, false);
    }
}

class FullFunctionTable : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 1; i <= UserFunctionCount; ++i) {
            const std::string line = "F" + std::to_string(i) + "(X)=X+" + std::to_string(i);
            Define(line);
        }
    }
};

TEST_F(FullFunctionTable, RefusesTheTwentyFirstFunction) {
    Define("G(X)=X");
    EXPECT_EQ(TakeOutput(), "kein Platz mehr für Funktionen\n");
    Define("G(X)=");  // a deletion of an absent name: nothing
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_EQ(Eval("F20(1)"), 21);
    Define("F20(X)=X*2");  // an existing one is replaced
    EXPECT_EQ(Eval("F20(4)"), 8);
    EXPECT_EQ(DefinitionText("G").View(), "G()=");
}

class FunctionListing : public EngineTest {};

TEST_F(FunctionListing, ListsDefinitionsInSlotOrder) {
    Define("F(X)=X*X");
    Define("G()=PI");
    Define("H(a,b,c)=a+b*c");
    Define("F(X)=");
    Define("K(X)=1");  // takes slot 1
    ListFunctions();
    EXPECT_EQ(TakeOutput(), "K(X)=1\nG()=PI\nH(a,b,c)=a+b*c\n");
}

TEST_F(FunctionListing, LinesOf40CharactersCountTwice) {
    PromptMode = true;
    // Each definition text is exactly 40 characters.
    for (const char* name : {"A", "B", "C"})
        Define(std::string(name) + "(X)=X+" + std::string(33, '1'));
    ASSERT_EQ(DefinitionText("A").Length(), 40u);
    ListFunctions();
    EXPECT_EQ(frontend.keysTaken, 0);  // 6 rows counted
    Define("D(X)=X+" + std::string(33, '1'));
    ListFunctions();
    EXPECT_EQ(frontend.keysTaken, 1);  // 8 rows: a pause after the fourth line

    ClearFunctions();
    frontend.keysTaken = 0;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        Define(std::string(name) + "(X)=X+" + std::string(32, '1'));  // 39
    ListFunctions();
    EXPECT_EQ(frontend.keysTaken, 0);
    Define("G(X)=X+" + std::string(32, '1'));
    ListFunctions();
    EXPECT_EQ(frontend.keysTaken, 1);  // the seventh line
}

class FunctionCall : public EngineTest {};

TEST_F(FunctionCall, ArgumentsReachTheBody) {
    Define("F(X)=X*X");
    EXPECT_EQ(Eval("F(3)"), 9);
    EXPECT_EQ(Eval("f(1+2)*2"), 18);
    Define("S(A,B,C)=A*100+B*10+C");
    EXPECT_EQ(Eval("S(1,2,3)"), 123);
    EXPECT_EQ(Eval("S(F(2),MIN(1,2),(3))"), 413);
    Define("D(X,Y)=X-Y");
    EXPECT_EQ(Eval("D(5)"), 4);  // the missing argument is 1.0
    EXPECT_EQ(ErrorCode, EmptyStatement);
    Define("T(X)=2*X");
    EXPECT_EQ(Eval("T(1,2)"), 2);  // surplus arguments are ignored
    EXPECT_EQ(ErrorCode, NoError);
    Define("L(x)=x*sin(x)");  // a body in lower case
    AngleMode = Radians;
    EXPECT_DOUBLE_EQ(Eval("L(2)"), 2 * std::sin(2.0));
}

// A body means what its text with the markers written in would mean: a
// name that holds a parameter is looked up with the marker of the call's
// depth in it (no typed name holds a marker, so it is never found).
TEST_F(FunctionCall, TheBodyReadsAsItsTextWithTheMarkers) {
    Assign("A=3");
    const struct {
        const char* definition;
        const char* call;
        Number value;
        ErrorNumber code;
    } cases[] = {
        {"F(X,Y)=X+Y", "F(1,2)", 3, NoError},
        {"F(X)=ABS(A,X)", "F(5)", 1, UnknownVariable},  // the name A,Ç
        {"F(X)=ABS(A,X)", "2*F(F(5))", 2, UnknownVariable},
        {"F(X)=IF(X=<1,X,2)", "F(0)", 1, InvalidComparison},
        {"F(X)=IF(X<>1,X,7)+IF(X>=2,10,20)", "F(1)+F(2)", 27 + 12, NoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " " + c.call);
        Define(Cp437(c.definition).View());
        EXPECT_EQ(Eval(c.call), c.value);
        EXPECT_EQ(ErrorCode, c.code);
    }
}

TEST_F(FunctionCall, ParameterlessFunctionsAreCalledByName) {
    Define("G()=PI/2");
    EXPECT_DOUBLE_EQ(Eval("G"), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(Eval("G()"), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(Eval("2*G+1"), std::numbers::pi + 1);
    Define("H(X)=X+1");
    EXPECT_EQ(Eval("H"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
    Assign("G=5");  // a variable wins over the function
    EXPECT_EQ(Eval("G"), 5);
    EXPECT_DOUBLE_EQ(Eval("G()"), std::numbers::pi / 2);
}

TEST_F(FunctionCall, RecursionWithoutParametersEndsWithCode15) {
    Define("F()=F+1");
    (void)Eval("F");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    Define("G()=G+G");  // would double the work at every level
    (void)Eval("G()*2");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    Define("A()=B*1");
    Define("B()=1/A");
    (void)Eval("A");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    EXPECT_EQ(Eval("2+3"), 5);  // the next evaluation is a fresh one
    EXPECT_EQ(ErrorCode, NoError);
}

TEST_F(FunctionCall, TheDeepestFiniteNestingIsEvaluated) {
    // Nineteen functions without parameters in a chain, then eleven calls
    // of T, every text as deep as a line of 81 characters allows.
    const auto ones = [](std::string text, std::size_t length) {
        while (text.size() + 2 <= length) text += "+1";
        return text;
    };
    Define(ones("T(X)=IF(X<1,0,T(X-1)", 80) + ")");   // each call adds 30
    const std::string names = "ABCDFGHIJKLMNOPQRSU";  // E is e
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string next = i + 1 < names.size() ? names.substr(i + 1, 1) : "T(10)";
        Define(ones(names.substr(i, 1) + "()=" + next, 81));
    }
    EXPECT_EQ(Eval("T(10)"), 300);
    EXPECT_EQ(Eval("U"), 336);
    EXPECT_EQ(Eval(ones("A", 79)), 336 + 18 * 38 + 39);
    EXPECT_EQ(ErrorCode, NoError);
}

// A call keeps the steps of its body from one call to the next, its pure
// parts as blocks from the third call on; what the body gives must stay
// what its text gives as a line, also where a step evaluates an empty
// piece, where a body has more steps than are kept, and where a call of
// the body goes no plain way.
TEST_F(FunctionCall, ABodyGivesWhatItsTextGives) {
    AngleMode = Radians;
    const char* const bodies[] = {
        "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+2",
        "MIN(2)",
        "MAX(1,2,3)+SQRT(-1)",
        "IF(1<2,5)",
        "IF(2<1,5)",
        "IF(1,2,3)",
        "IF(1=<2,2,3)",
        "SIN()",
        "FOO(1)+2",
        "ABS(1,2)",
        "-(2^0.5)*-3",
        "$SIN(0,1)",
        "PI*LE-E",
        "2*(3+(4-(5*6)))",
        "1/0+2",
        "(((7)))",
        "IF((1+1)>=2,MIN(3,4),5)",
    };
    const char* const pureBodies[] = {
        "MAX(PI,E)*-LE",  "MIN(2,3)*-LE+A*2+B", "B+1/0",   "SGN(-3)+ABS(-2)/(A-A)",
        "2^0.5^A-(-A)/3", "LN(0)*A+ASIN(2)",    "1E300^9", "A(2)+1+MIN(A,-A)",
    };
    Assign("A=3");
    Assign("LE=1.5");
    const auto check = [](const char* body) {
        SCOPED_TRACE(body);
        const Number value = Eval(body);
        const ErrorNumber code = ErrorCode;
        Define(std::string("G()=") + body);
        for (int call = 0; call < 3; ++call) {  // the steps taken anew, kept, kept as blocks
            EXPECT_EQ(Eval("G"), value);
            EXPECT_EQ(ErrorCode, code);
        }
    };
    for (const char* body : bodies) check(body);
    for (const char* body : pureBodies) check(body);
}

// Steps kept as a block count as the steps they stand for: with every
// budget up to the one that suffices, a call whose body runs as blocks
// gives what the same call gives where the body was never taken before.
TEST_F(FunctionCall, KeptStepsCountAsTheStepsTheyStandFor) {
    AngleMode = Radians;
    const struct {
        const char* definition;
        const char* line;
    } cases[] = {
        {"F(X)=X*SIN(X)+1", "F(2)"},
        {"F(X)=MAX(X,-X)/(X-2)+PI*A", "F(2)"},
        {"F(X)=-(X^2)+SQRT(ABS(X))*MIN(1,X)", "1+F(3)"},
        {"F(X)=X*X+1", "$F(0,1)"},
        {"F(X)=IF(X<1,1,X*F(X-1))", "F(5)"},
    };
    Assign("A=2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool enough = false;
        for (std::uint64_t budget = 1; !enough && budget < 2000; ++budget) {
            SCOPED_TRACE(budget);
            Define(c.definition);  // its steps not taken yet
            StepBudget = budget;
            const Number fresh = Eval(c.line);
            const ErrorNumber freshCode = ErrorCode;
            StepBudget = NoStepBudget;
            (void)Eval(c.line);
            (void)Eval(c.line);
            StepBudget = budget;
            EXPECT_EQ(Eval(c.line), fresh);
            EXPECT_EQ(ErrorCode, freshCode);
            enough = freshCode != ExpressionTooLong;
        }
        EXPECT_TRUE(enough);
        StepBudget = NoStepBudget;
    }
}

// A body keeps its steps, but which function a call in it reaches is the
// table's at the time of the call.
TEST_F(FunctionCall, ABodyCallsWhatTheTableHoldsNow) {
    AngleMode = Radians;
    Define("F(X)=SIN(X)+G(X)");
    EXPECT_EQ(Eval("F(0)"), 1.0);  // G is no function yet
    EXPECT_EQ(ErrorCode, UnknownFunction);
    Define("G(X)=X+2");
    EXPECT_EQ(Eval("F(0)"), 2);
    EXPECT_EQ(Eval("F(0)"), 2);
    Define("SIN(X)=X+1");  // hides the built-in
    EXPECT_EQ(Eval("F(0)"), 3);
    EXPECT_EQ(Eval("F(0)"), 3);
    Define("SIN(X)=");
    Define("G(Y)=Y*10");
    EXPECT_EQ(Eval("F(1)"), std::sin(1.0) + 10);
    EXPECT_EQ(Eval("F(1)"), std::sin(1.0) + 10);
    ClearFunctions();
    Define("G(X)=7");
    Define("F(X)=G(X)");
    EXPECT_EQ(Eval("F(1)"), 7);
    // A name is a variable, else a function without parameters.
    Define("H(X)=X*2+A");
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Eval("H(1)"), 3);
        EXPECT_EQ(ErrorCode, UnknownVariable);
    }
    Define("A()=5");
    EXPECT_EQ(Eval("H(1)"), 7);
    EXPECT_EQ(Eval("H(1)"), 7);
    Assign("A=10");
    EXPECT_EQ(Eval("H(1)"), 12);
    Define("A()=");
    ClearVariables();
    EXPECT_EQ(Eval("H(1)"), 3);
    EXPECT_EQ(ErrorCode, UnknownVariable);
}

TEST_F(FunctionCall, MethodNamesCanBeListedButCallAMethod) {
    Define("%G(X)=X");
    ListFunctions();
    EXPECT_EQ(TakeOutput(), "%G(X)=X\n");
    (void)Eval("%G(1,2)");  // a root search of a function named G
    EXPECT_EQ(ErrorCode, NoRootFound);
}

TEST_F(FunctionCall, AnEmptyNameMatchesNoFunction) {
    Define("(X)=X+1");
    ListFunctions();
    EXPECT_EQ(TakeOutput(), "(X)=X+1\n");
    EXPECT_EQ(Eval("(3)"), 3);
    EXPECT_EQ(Eval("(3)2"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownFunction);
}

}  // namespace
}  // namespace vorlix::testing

namespace vorlix::testing {
namespace {

// Bodies are analysed once and their analyses kept in a table of limited
// size: thousands of other texts in between must not change what a body
// means, nor lookups that happen at the call.
TEST_F(FunctionDefinition, CallsStayRightWhileOtherTextsComeAndGo) {
    Define("F(X)=IF(X<1,1,X*F(X-1))");
    Define("G(A,B)=A*B-(A+B)");
    ASSERT_EQ(Eval("F(10)"), 3628800);
    for (int i = 0; i < 5000; ++i) {
        const std::string text = "(" + std::to_string(i) + "+" + std::to_string(i % 7) + ")*2-G(" +
                                 std::to_string(i % 5) + ",3)";
        const double a = i % 5;
        ASSERT_EQ(Eval(text), (i + i % 7) * 2 - (a * 3 - (a + 3))) << text;
        if (i % 1000 == 999) {
            ASSERT_EQ(Eval("F(10)"), 3628800);
            ASSERT_EQ(Eval("F(3)+G(2,5)"), 6 + 3);
        }
    }
    Define("G(A,B)=A+B");  // a new body under the same name
    EXPECT_EQ(Eval("G(2,5)"), 7);
    Define("G(A,B)=");
    Assign("G=4");
    EXPECT_EQ(Eval("G+F(2)"), 6);
}

}  // namespace
}  // namespace vorlix::testing
