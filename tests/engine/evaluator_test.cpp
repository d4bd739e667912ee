// evaluator_test.cpp — Evaluate: pre-pass, steps, operators, literals.
#include "engine/evaluator.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine_fixture.h"
#include "evaluator_cases.h"

namespace vorlix::testing {
namespace {

// Checks one table row, the code as well as the value. A failed evaluation still has a defined
// result, because the failed step stands for 1.0: "2+1/0" must give 3.0 along with DivisionByZero.
void Check(const Case& c) {
    SCOPED_TRACE(c.text);
    const Number value = Evaluate(Cp437(c.text));
    EXPECT_EQ(ErrorCode, c.code);
    if (c.code == NoError) {
        EXPECT_DOUBLE_EQ(value, c.value);
    } else {
        // Failure values must match exactly, but == treats both zeros as equal, so the row
        // expecting -0.0 also accepts 0.0.
        EXPECT_EQ(value, c.value);
    }
}

class EvaluateGrouping : public EngineTest {};

// Operators of equal rank split at the last one, which groups them from the left: "12/4*3" splits
// at "*" and gives 3*3 = 9, not 12/12 = 1.
TEST_F(EvaluateGrouping, FollowsTheSplitRule) {
    for (const Case& c : GroupingCases) Check(c);
}

class EvaluateFailure : public EngineTest {};

// A later failure overwrites an earlier code while the arithmetic goes on: in "1/0+FOO" both
// operands become 1.0, the sum is 2.0, and the code is the one FOO set.
TEST_F(EvaluateFailure, RecordsTheLastCodeAndFinishes) {
    for (const Case& c : FailureCases) Check(c);
}

TEST_F(EvaluateFailure, RefusesTextsOf80CharactersAndEvaluates79) {
    std::string text = "1";
    while (text.size() < 79) text += "+1";  // 79 characters, 40 ones
    EXPECT_EQ(Eval(text), 40);
    EXPECT_EQ(ErrorCode, NoError);
    text += "0";  // 80 characters
    // Were the text evaluated, the last term would now be 10 and the sum 39+10 = 49, so 1.0 shows
    // that no step ran.
    EXPECT_EQ(Eval(text), 1.0);
    EXPECT_EQ(ErrorCode, ExpressionTooLong);
    // Blanks do not count: they are gone before the first step.
    EXPECT_EQ(Eval("1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1"),
              20);
    EXPECT_EQ(ErrorCode, NoError);
}

TEST_F(EvaluateFailure, RefusesEveryCharacterOutsideTheAcceptedSet) {
    const std::string_view refused = "!#&:;?@[]{}\\|";
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char c = static_cast<char>(code);
        // The range tests use the int, since a plain char may be negative from 128 on. Byte 32
        // passes because blanks are removed.
        const bool rejected = code < 32 || code >= 127 || refused.find(c) != std::string_view::npos;
        LineText text("2");
        (void)text.Append(c);
        (void)text.Append('3');
        const Number value = Evaluate(text);
        if (rejected) {
            EXPECT_EQ(ErrorCode, InvalidCharacter);
            EXPECT_EQ(value, 0);
        } else {
            // Accepted characters may still fail in another way, such as "2(3" with
            // ParenthesisError, so only this one code is ruled out.
            EXPECT_NE(ErrorCode, InvalidCharacter);
        }
    }
}

TEST_F(EvaluateFailure, StartsEachEvaluationWithNoCode) {
    (void)Eval("1/0");
    EXPECT_EQ(Eval("2"), 2);
    EXPECT_EQ(ErrorCode, NoError);
}

class EvaluateNumberRange : public EngineTest {};

TEST_F(EvaluateNumberRange, NeverLetsInfinityOutAndFlushesTinyResults) {
    // Tiny results are flushed at each step, not just at the end: 1E-38/1E10 is already 0 when
    // "*1E10" is applied, so the product stays 0.
    for (const Case& c : RangeCases) Check(c);
}

TEST_F(EvaluateNumberRange, GivesNoNegativeZero) {
    for (const char* text : {"-0", "-(0)", "0*-1", "-0/5"}) {
        SCOPED_TRACE(text);
        // The sign bit has to be read directly, because -0.0 == 0.0 holds and an equality check
        // would miss a negative zero.
        EXPECT_FALSE(std::signbit(Eval(text)));
    }
}

class NumericLiteral : public EngineTest {};

struct LiteralCase {
    const char* text;
    NumberTextKind kind;
    // Compared only where kind is Literal; rows of the other kinds carry a 0 that no check reads.
    Number value;
};

using enum NumberTextKind;
// Digits after "E$" are hexadecimal, so "2E$1F" has the exponent 31. Exponents are accepted up to
// 63 either way; at 64 the result depends on sign and mantissa: "1E64" is TooLarge, while "0E64"
// and "1E-64" are BadExponent.
constexpr LiteralCase LiteralCases[] = {
    {"1E+5", Literal, 100000},
    {"1e5", Literal, 100000},
    {".5", Literal, 0.5},
    {"5.", Literal, 5},
    {".", Literal, 0},
    {"-.", Literal, 0},
    {"+5", Literal, 5},
    {"-2.5E-3", Literal, -0.0025},
    {"1E$A", Literal, 1e10},
    {"1E-$A", Literal, 1e-10},
    {"1e$a", Literal, 1e10},
    {"2E$1F", Literal, 2e31},
    {"0.1E39", Literal, 1e38},  // power 38
    {"0.1", Literal, 0.1},
    {"123.456", Literal, 123.456},
    {"0.000000000000000000000000001E$3F", Literal, 1e36},  // exponent 63
    {"1E-63", Literal, 0.0},                               // power -63: below the smallest number
    {"1E-38", Literal, 1e-38},
    {"1.7E38", Literal, 1.7e38},
    {"170141183460469231731687303715884105727", Literal, 1.7014118346046923e38},
    {"00000000000000000000000000000000000000000001", Literal, 1},  // leading zeros
    {"3.14159265358979323846264338327950288", Literal, std::numbers::pi},
    {"1E", None, 0},
    {"1E+", None, 0},
    {"1E$", None, 0},
    {"1E$G", None, 0},
    // any count of digits, read as the nearest double
    {"3.14159265358979323846264338327950288420", Literal, std::numbers::pi},
    {"0.999999999999999999999999999999999999999", Literal, 1},
    {"1000000000000000000000000000000000000000E-10", Literal, 1e29},
    {"0.000000000000000000000000000000000000000000000000000000000000000000000000001", Literal, 0},
    {"170141183460469231731687303715884105727.99999", Literal, 1.7014118346046923e38},
    // beyond the range of the value, or of the exponent
    {"1E39", TooLarge, 0},
    {"2E38", TooLarge, 0},
    {"1.8E38", TooLarge, 0},
    {"-1.8E38", TooLarge, 0},
    {"1000000000000000000000000000000000000000", TooLarge, 0},  // 40 digits
    {"1E64", TooLarge, 0},
    {"1E$40", TooLarge, 0},  // 64
    {"1E99999999999", TooLarge, 0},
    {"1E-64", BadExponent, 0},
    {"0E64", BadExponent, 0},
    {"1E-99999999999", BadExponent, 0},
    {"+-5", None, 0},
    {"--5", None, 0},
    {"5..", None, 0},
    {"1.2.3", None, 0},
    {"E5", None, 0},
    {"1E5E", None, 0},
    {"1E--5", None, 0},
    {"", None, 0},
    {"-", None, 0},
    {"0X10", None, 0},
};

TEST_F(NumericLiteral, ReadsWholeNumberTextsAndTellsWhyOneIsOutOfRange) {
    for (const LiteralCase& c : LiteralCases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a Literal result that leaves the output unwritten fails.
        Number value = -99;
        EXPECT_EQ(ReadNumberText(c.text, value), c.kind);
        if (c.kind == Literal) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(NumericLiteral, RoundsDecimalTextsCorrectly) {
    Number value = 0;
    ASSERT_TRUE(ParseLiteral("0.3", value));
    EXPECT_EQ(value, 0.3);
    ASSERT_TRUE(ParseLiteral("123456789012345678901234567890", value));
    EXPECT_EQ(value, 123456789012345678901234567890.0);
    ASSERT_TRUE(ParseLiteral("9007199254740993", value));  // 2^53 + 1: a tie
    // The text lies halfway between 9007199254740992 and 9007199254740994; rounding to even picks
    // the lower one.
    EXPECT_EQ(value, 9007199254740992.0);
    ASSERT_TRUE(ParseLiteral("1.23456789012345678E-30", value));
    EXPECT_EQ(value, 1.23456789012345678e-30);
}

// A sign after "E" belongs to an exponent when a digit stands before the "E", even inside a name.
// "A1E-1" is therefore looked up whole and is unknown, while the parentheses in "(A1E)-1" allow
// the split and give 7-1 = 6. In "LE-1" a letter precedes the "E", so the minus is an operator.
TEST_F(NumericLiteral, NotANumberGoesOnAsAName) {
    Assign("A1E=7");
    EXPECT_EQ(Eval("A1E-1"), 1.0);  // not split: an exponent sign
    EXPECT_EQ(ErrorCode, UnknownVariable);
    EXPECT_EQ(Eval("(A1E)-1"), 6);
    EXPECT_EQ(ErrorCode, NoError);
    Assign("X=5");
    EXPECT_DOUBLE_EQ(Eval("X*2E-3"), 0.01);
    EXPECT_DOUBLE_EQ(Eval("-X*3"), -15);
    VariableTable[0].value = 4;
    EXPECT_EQ(Eval("LE-1"), 3);
}

class OperatorSearch : public ::testing::Test {};

TEST_F(OperatorSearch, FindsTheSplitPosition) {
    const struct {
        const char* text;
        // Counted from 1, with 0 for no split. It is the last operator of the lowest rank outside
        // parentheses; a sign right after another operator is a prefix, so "2*-3" splits at 2.
        std::size_t at;
    } cases[] = {
        {"2+3", 2},   {"2*3+4", 4},   {"2+3*4", 2},  {"2^3*4", 4}, {"2*3^4", 2},
        {"2^3^4", 4}, {"1E-5", 0},    {"A1E-1", 0},  {".E-1", 0},  {"E-1", 2},
        {"(1+2)", 0}, {"(1+2)*3", 6}, {"-5", 0},     {"2*-3", 2},  {"2^-3", 2},
        {"2/-3", 2},  {"+", 0},       {"F(2,3)", 0}, {"2-3-4", 4}, {"8/2/2", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindOperator(c.text), c.at);
    }
}

TEST_F(OperatorSearch, ArgumentsSplitAtTopLevelCommas) {
    EXPECT_EQ(FindAtTopLevel(',', "1,2"), 2u);
    EXPECT_EQ(FindAtTopLevel(',', "(1,2),3"), 6u);
    EXPECT_EQ(FindAtTopLevel(',', "(1,2)"), 0u);
    EXPECT_EQ(FindAtTopLevel('<', "A<B"), 2u);

    // Each call removes the argument and its comma from the text itself, so the order of these
    // checks matters. Without a top-level comma the whole rest is taken, and an empty text keeps
    // giving empty arguments.
    LineText text("1,(2,3),4");
    EXPECT_EQ(TakeFirstArgument(text).View(), "1");
    EXPECT_EQ(text.View(), "(2,3),4");
    EXPECT_EQ(TakeFirstArgument(text).View(), "(2,3)");
    EXPECT_EQ(TakeFirstArgument(text).View(), "4");
    EXPECT_TRUE(text.Empty());
    EXPECT_TRUE(TakeFirstArgument(text).Empty());

    LineText leading(",5");
    // An empty first argument still uses up its comma; only the remaining "5" tells this case from
    // an exhausted text.
    EXPECT_TRUE(TakeFirstArgument(leading).Empty());
    EXPECT_EQ(leading.View(), "5");
}

class EvaluateNames : public EngineTest {};

TEST_F(EvaluateNames, ConstantsComeBeforeVariablesOfTheSameName) {
    Assign("PI=3");
    Assign("LE=5");
    // LE reads slot 0 of the table, so this direct write replaces the 5 assigned above, whereas PI
    // ignores its assignment.
    VariableTable[0].value = 2;
    EXPECT_DOUBLE_EQ(Eval("PI"), std::numbers::pi);
    EXPECT_EQ(Eval("LE"), 2);
    EXPECT_EQ(Eval("le*2"), 4);
}

TEST_F(EvaluateNames, UnknownNameGivesCode2) {
    EXPECT_EQ(Eval("FOO"), 1.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
    EXPECT_EQ(Eval("FOO*3"), 3.0);
    EXPECT_EQ(ErrorCode, UnknownVariable);
}

// Setting AngleMode alone does not change AngleFactor; Evaluate derives it at its start, hence the
// throwaway evaluation before each check. Even the refused "1#" updates it.
TEST_F(EvaluateNames, AngleFactorFollowsTheMode) {
    AngleMode = Degrees;
    (void)Eval("1");
    EXPECT_DOUBLE_EQ(AngleFactor, std::numbers::pi / 180);
    AngleMode = Gon;
    (void)Eval("1");
    EXPECT_DOUBLE_EQ(AngleFactor, std::numbers::pi / 200);
    AngleMode = Radians;
    (void)Eval("1#");  // fixed before the pre-pass
    EXPECT_EQ(AngleFactor, 1.0);
}

// EvaluateStep is entered directly here, so a full evaluation runs first to set the angle factor
// and clear the code.
TEST_F(EvaluateNames, StepsTakeFixedTextsAsWellAsViews) {
    (void)Eval("0");
    EXPECT_EQ(EvaluateStep(LineText("2*3")), 6);
    EXPECT_EQ(EvaluateStep("(1+2)"), 3);
}

}  // namespace
}  // namespace vorlix::testing
