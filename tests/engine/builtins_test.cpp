// builtins_test.cpp — the built-in functions, IF, MIN, MAX and Power.
#include "engine/builtins.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

// Expression texts are run through the evaluator, and the returned number is compared together
// with the error code that the run leaves in the shared ErrorCode. Most tests hand a table of
// texts to one checking routine; the others call Eval or the engine functions directly where exact
// equality, a computed reference or a stored definition matters. AngleMode is shared too: a test
// that depends on another unit sets it first, while several tables rely on starting in degrees. An
// expression that fails still yields a number, since the failing part counts as 1 in the rest of
// the calculation, and the tables fix that number as well.
constexpr Number Pi = std::numbers::pi;

struct Case {
    const char* text;
    ErrorNumber code;
    // For a row with an error code this is the exact number still returned, not a placeholder:
    // 2*SQRT(-4) must give 2.0, because the failed root counts as 1.
    Number value;
};

class BuiltinFunction : public EngineTest {
protected:
    // Eval has to run before ErrorCode is read, as it sets the code for its own text. Rows with
    // NoError may follow failing rows, so the tables also require that a code does not carry over
    // from one Eval to the next.
    static void CheckAll(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const Number value = Eval(c.text);
            EXPECT_EQ(ErrorCode, c.code);
            if (c.code == NoError) {
                // The tolerance is absolute near 0 and relative for large values: an expected 0
                // allows 1e-12, an expected 180 allows about 1.8e-10.
                EXPECT_NEAR(value, c.value, 1e-12 * (1 + std::fabs(c.value)));
            } else {
                // The number after an error is built from the substitute 1, so it is compared
                // exactly.
                EXPECT_EQ(value, c.value);
            }
        }
    }
};

TEST_F(BuiltinFunction, TrigonometryFollowsTheAngleMode) {
    AngleMode = Degrees;
    CheckAll({{"SIN(30)", NoError, 0.5},
              {"COS(60)", NoError, 0.5},
              {"TAN(45)", NoError, 1},
              {"ASIN(1)", NoError, 90},
              {"ASIN(-1)", NoError, -90},
              {"ASIN(0.5)", NoError, 30},
              {"ACOS(-1)", NoError, 180},
              {"ACOS(0)", NoError, 90},
              {"ACOS(1)", NoError, 0},
              {"ACOS(-0.5)", NoError, 120},
              {"ATAN(1)", NoError, 45},
              {"D2R(180)", NoError, Pi},
              {"R2D(PI)", NoError, 180}});
    // A right angle is 100 gon, so SIN(100) is 1 here. D2R and R2D name their own units and must
    // give the same results in all three modes.
    AngleMode = Gon;
    CheckAll({{"SIN(100)", NoError, 1},
              {"ASIN(1)", NoError, 100},
              {"D2R(180)", NoError, Pi},
              {"R2D(PI)", NoError, 180}});
    AngleMode = Radians;
    CheckAll({{"ASIN(1)", NoError, Pi / 2},
              {"ACOS(-1)", NoError, Pi},
              {"SIN(PI/6)", NoError, 0.5},
              {"TAN(PI/4)", NoError, 1},
              {"D2R(180)", NoError, Pi},
              {"R2D(PI)", NoError, 180},
              {"D2G(90)", NoError, 100},
              {"G2D(100)", NoError, 90},
              {"G2R(200)", NoError, Pi},
              {"R2G(PI)", NoError, 200}});
}

TEST_F(BuiltinFunction, DomainTestsGiveTheirCodes) {
    // The limits themselves are valid: ASIN(-1) and ACOS(-1) succeed, and codes start only beyond
    // them. The expected -90 and 180 need the degree mode with which the test starts.
    CheckAll({{"SQRT(0)", NoError, 0},
              {"SQRT(2)", NoError, std::numbers::sqrt2},
              {"SQRT(-1)", SqrtOfNegative, 1.0},
              {"LN(1)", NoError, 0},
              {"LN(E)", NoError, 1},
              {"LN(0)", LnOfNonPositive, 1.0},
              {"LN(-1)", LnOfNonPositive, 1.0},
              {"ACOS(2)", AcosOutOfRange, 1.0},
              {"ASIN(1.0000001)", AsinOutOfRange, 1.0},
              // below -1 the formulas have no real value either, and the
              // message says which side was left
              {"ASIN(-1.0000001)", AsinBelowRange, 1.0},
              {"ACOS(-2)", AcosBelowRange, 1.0},
              {"ASIN(-1)", NoError, -90},
              {"ACOS(-1)", NoError, 180},
              {"2*SQRT(-4)", SqrtOfNegative, 2.0}});
}

TEST_F(BuiltinFunction, RoundingAndSignFunctions) {
    // INT cuts toward zero and FRAC keeps the sign, so -2.5 splits into -2 and -0.5. RND takes
    // halves away from zero. Its range is tested after rounding: 2147483647.4 still becomes
    // 2147483647, while 2147483647.5 would become 2147483648 and gives Overflow.
    CheckAll({{"INT(-2.5)", NoError, -2},
              {"INT(2.9)", NoError, 2},
              {"FRAC(-2.5)", NoError, -0.5},
              {"FRAC(2.25)", NoError, 0.25},
              {"RND(0.49)", NoError, 0},
              {"RND(2.5)", NoError, 3},
              {"RND(-2.5)", NoError, -3},
              {"RND(2147483647.4)", NoError, 2147483647.0},
              {"RND(-2147483648.4)", NoError, -2147483648.0},
              // beyond the 32-bit whole number: no garbage, an error
              {"RND(2147483647.5)", Overflow, 1.0},
              {"RND(-1E10)", Overflow, 1.0},
              {"SGN(0)", NoError, 0},
              {"SGN(-3)", NoError, -1},
              {"SGN(0.001)", NoError, 1},
              {"ABS(-3)", NoError, 3}});
}

TEST_F(BuiltinFunction, MinAndMaxTakeTwoArguments) {
    // A missing second argument is an empty expression, hence EmptyStatement. A comma within inner
    // parentheses does not separate arguments, so (1,2) is evaluated as one expression and fails.
    CheckAll({{"MIN(3,2)", NoError, 2},
              {"MAX(3,2)", NoError, 3},
              {"MIN(1,2,0)", NoError, 1},    // the third is ignored
              {"MAX(1,2,1/0)", NoError, 2},  // and not evaluated
              {"MIN(1)", EmptyStatement, 1.0},
              {"MAX(-5)", EmptyStatement, 1.0},
              {"MIN((1,2),3)", UnknownVariable, 1.0}});
}

TEST_F(BuiltinFunction, UnknownNamesGiveCode7AfterTheArgument) {
    // A failed argument does not stop a known function: SIN() carries on with the substitute 1, so
    // the result is the sine of one degree, with the argument's code kept.
    CheckAll({{"FOO(2)", UnknownFunction, 1.0},
              {"FOO(1/0)", UnknownFunction, 1.0},  // 7 replaces the 8
              {"SQRTX(4)", UnknownFunction, 1.0},  // names compare whole
              {"SIN()", EmptyStatement, std::sin(Pi / 180)},
              {"SIN(1,2)", UnknownVariable, std::sin(Pi / 180)},
              {"(2)3", UnknownFunction, 1.0}});  // an empty name
}

// TEST_F takes the suite name from the fixture class, so an empty derived class gives these tests
// their own suite and still inherits CheckAll.
class Conditional : public BuiltinFunction {};

TEST_F(Conditional, EvaluatesOnlyTheChosenPart) {
    // Division by zero in the part not chosen must leave no code, which shows that this part is
    // not evaluated. A false condition without a third part selects an empty expression and gives
    // EmptyStatement.
    CheckAll({{"IF(1<2,5,6)", NoError, 5},
              {"IF(1>2,5,6)", NoError, 6},
              {"IF(1<2,5)", NoError, 5},
              {"IF(1>2,5)", EmptyStatement, 1.0},
              {"IF(1<2,5,1/0)", NoError, 5},
              {"IF(1>2,1/0,6)", NoError, 6},
              {"IF(1<>2,3,4)", NoError, 3},
              {"IF(2<>2,3,4)", NoError, 4},
              {"IF(2>=2,1,0)", NoError, 1},
              {"IF(2<=1,1,0)", NoError, 0},
              {"IF(1=1,7,8)", NoError, 7},
              {"IF(1+1=2,7,8)", NoError, 7},
              {"IF(MIN(1,2)<2,7,8)", NoError, 7},  // the commas inside stay
              {"2*IF(1<2,3,4)+1", NoError, 7}});
}

TEST_F(Conditional, MalformedConditionsGiveCode17) {
    // Two outcomes are kept apart. Where no valid comparison is found, the code is
    // InvalidComparison; where one is found, the rest of the condition becomes its right side and
    // fails there as an ordinary expression, as in the last two rows.
    CheckAll({{"IF(1,2,3)", InvalidComparison, 1.0},
              {"IF(1=<2,3,4)", InvalidComparison, 1.0},
              {"IF(1=>2,3,4)", InvalidComparison, 1.0},
              {"IF(1><2,3,4)", InvalidComparison, 1.0},
              {"IF((1<2),3,4)", InvalidComparison, 1.0},  // inside parentheses
              {"IF(<2,3,4)", InvalidComparison, 1.0},     // only at the first position
              {"IF(1<2>3,3,4)", InvalidComparison, 1.0},  // not adjacent
              {"IF(1==1,2,3)", UnknownVariable, 1.0},     // the right side is =1
              {"IF(1<2<3,4,5)", UnknownVariable, 1.0}});  // the right side is 2<3
}

TEST_F(Conditional, AnEarlierCodeStopsTheConditional) {
    // In the first row both the quotient and the IF count as 1, giving 2; an IF that still ran
    // would give 1+5=6. In the second, comparing the substitute 1 with 2 would choose 5, but the
    // result is 1.
    CheckAll({{"1/0+IF(1<2,5,6)", DivisionByZero, 2.0},
              {"IF(1/0<2,5,6)", DivisionByZero, 1.0},
              {"IF(1<2,SQRT(-1),6)", SqrtOfNegative, 1.0}});
}

class PowerOperator : public BuiltinFunction {};

TEST_F(PowerOperator, FollowsTheParityRule) {
    // A negative base needs a whole exponent, whose parity decides the sign; 1/3 is not whole, so
    // (-8)^(1/3) fails. A zero base gives 0 even for the exponent -1, and only 0^0 is refused.
    // Doubles from 2^53 upward are all even, so (-1)^(1E38*1E38) is 1. A result too small to
    // represent becomes 0 without a code, while one too large gives Overflow.
    CheckAll({{"(-2)^3", NoError, -8},
              {"(-2)^2", NoError, 4},
              {"(-2)^-1", NoError, -0.5},
              {"0^2", NoError, 0},
              {"0^-1", NoError, 0},
              {"2^0.5", NoError, std::numbers::sqrt2},
              {"10^-3", NoError, 0.001},
              {"(-1)^2147483647", NoError, -1},
              {"(-8)^(1/3)", InvalidPower, 1.0},
              {"0^0", InvalidPower, 1.0},
              // the parity of every whole exponent, beyond 32 bits too
              {"(-1)^2147483648", NoError, 1},
              {"(-1)^-2147483649", NoError, -1},
              {"(-1)^3E9", NoError, 1},
              {"(-1)^1E10", NoError, 1},
              {"(-1)^9007199254740991", NoError, -1},  // 2^53 - 1
              {"(-1)^9007199254740993", NoError, 1},   // reads as 2^53: even
              {"(-1)^(1E38*1E38)", NoError, 1},
              {"(-0.5)^3E9", NoError, 0},
              {"(-0.5)^3000000001", NoError, 0},
              {"(-2)^1E10", Overflow, 1.0}});
    // INT turns a tiny shortfall into a whole step, 7 instead of 8, which the tolerance in
    // CheckAll would let pass.
    EXPECT_EQ(Eval("INT(2^3)"), 8);  // exactly: no 7.999...
    EXPECT_EQ(Eval("INT(10^2)"), 100);
}

TEST_F(PowerOperator, DirectCalls) {
    EXPECT_EQ(Power(0, -1), 0);
    EXPECT_EQ(Power(-3, 2), 9);
    EXPECT_EQ(Power(-3, 3), -27);
    // Called directly, the arc functions return radians; the conversion to AngleMode belongs to
    // the evaluation of ASIN and ACOS.
    EXPECT_DOUBLE_EQ(ArcSine(0.5), Pi / 6);
    EXPECT_DOUBLE_EQ(ArcCosine(0.5), Pi / 3);
    EXPECT_DOUBLE_EQ(ArcCosine(-0.5), 2 * Pi / 3);
    EXPECT_EQ(ArcCosine(1), 0);
}

// Degrees and gon: the quarter turns give exact values, whatever the
// sign and however many full turns lie before them.
TEST_F(BuiltinFunction, QuarterTurnsAreExactInDegreesAndGon) {
    for (const auto& [mode, quarter] : {std::pair{Degrees, 90}, std::pair{Gon, 100}}) {
        AngleMode = mode;
        // The largest angles, near 4e13, need 64-bit integers but lie well below 2^53, so a double
        // holds them exactly and a deviation cannot come from reading the number.
        for (long long turns : {0LL, 1LL, 7LL, 1000000LL, 100000000000LL}) {
            for (int k = -4; k <= 4; ++k) {
                const long long angle = turns * 4 * quarter + k * quarter;
                const std::string at = "(" + std::to_string(angle) + ")";
                SCOPED_TRACE(at);
                const Number sine[4] = {0, 1, 0, -1};
                // The remainder in C++ takes the sign of the dividend, so 4 is added before the
                // second one: -90 degrees gives -1, then 3, and sine[3] is -1.
                const int q = ((angle / quarter) % 4 + 4) % 4;
                EXPECT_EQ(Eval("SIN" + at), sine[q]);
                EXPECT_EQ(ErrorCode, NoError);
                // The cosine is the sine a quarter turn further on: at q = 0 it is sine[1] = 1, at
                // q = 1 it is sine[2] = 0.
                EXPECT_EQ(Eval("COS" + at), sine[(q + 1) % 4]);
                const Number tangent = Eval("TAN" + at);
                if (q % 2 == 0) {
                    EXPECT_EQ(tangent, 0);
                    EXPECT_EQ(ErrorCode, NoError);
                } else {  // the cosine is 0
                    EXPECT_EQ(ErrorCode, Overflow);
                    EXPECT_EQ(tangent, 1.0);
                }
                for (const char* name : {"SIN", "COS", "TAN"}) {  // no negative zero
                    const Number value = Eval(name + at);
                    if (value == 0) {
                        // Negative zero compares equal to 0, so the checks above would accept it;
                        // only the sign bit tells them apart.
                        EXPECT_FALSE(std::signbit(value)) << name;
                    }
                }
            }
        }
    }
    AngleMode = Degrees;
    CheckAll({{"SIN(-30)", NoError, -0.5},
              {"COS(-60)", NoError, 0.5},
              {"TAN(-45)", NoError, -1},
              {"TAN(135)", NoError, -1},
              {"SIN(390)", NoError, 0.5},
              {"COS(420)", NoError, 0.5},
              {"SIN(150)", NoError, 0.5},
              {"COS(240)", NoError, -0.5}});
}

// Large arguments in degrees and gon lose no digits to the angle factor:
// each value is within a few units of the last place of the sine of the
// exactly reduced argument.
TEST_F(BuiltinFunction, LargeArgumentsKeepTheirDigits) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (const auto& [mode, turn] : {std::pair{Degrees, 360.0L}, std::pair{Gon, 400.0L}}) {
        AngleMode = mode;
        // The size of the arguments is the point: at 1.7e38, a relative error of 1e-16 in a
        // product with pi/180 already spans far more than a full turn. The angle must therefore be
        // reduced before it is converted.
        for (const Number x : {10000.5, 10090.0 + 1e-9, 12345.678, 98765.4321, 1e6 + 89.999,
                               3.6e12 + 0.25, -7.77e15, 1e17 + 512, 1.7e38}) {
            SCOPED_TRACE(x);
            char text[64];
            // Seventeen significant digits identify a double uniquely, so the text stands for the
            // same x that the reference uses.
            std::snprintf(text, sizeof text, "%.17g", x);
            // fmod is exact, so only the small remainder meets the rounded pi: in degrees
            // 12345.678 becomes about 105.678 first. The remainder keeps the sign of x.
            const long double t = std::fmod(static_cast<long double>(x), turn) * (2 * pi / turn);
            const long double sine = std::sin(t);
            const long double cosine = std::cos(t);
            EXPECT_NEAR(Eval(std::string("SIN(") + text + ")"), sine,
                        4e-16L * std::fabs(sine) + 1e-300L);
            EXPECT_NEAR(Eval(std::string("COS(") + text + ")"), cosine,
                        4e-16L * std::fabs(cosine) + 1e-300L);
            const Number tangent = Eval(std::string("TAN(") + text + ")");
            // The tangent gets twice the relative tolerance of the sine and cosine, since it is a
            // quotient and the errors of both can add up.
            EXPECT_NEAR(tangent, sine / cosine, 8e-16L * std::fabs(sine / cosine) + 1e-300L);
        }
    }
}

// Radians are used as given: SIN(PI) is the sine of the double nearest pi.
TEST_F(BuiltinFunction, RadiansAreUsedAsGiven) {
    AngleMode = Radians;
    // The expected value is about 1.2e-16, not 0: the exact quarter turns of degrees and gon do
    // not apply to radians.
    EXPECT_EQ(Eval("SIN(PI)"), std::sin(Pi));
    EXPECT_EQ(Eval("COS(PI/2)"), std::cos(Pi / 2));
    // The tangent is compared with the quotient, because std::tan may differ in the last digit.
    // The result is a huge finite number, unlike TAN(90) in degrees, which gives Overflow.
    EXPECT_EQ(Eval("TAN(PI/2)"), std::sin(Pi / 2) / std::cos(Pi / 2));
    EXPECT_EQ(Eval("SIN(1E6)"), std::sin(1e6));
}

// Every path that evaluates a text gives the exact angles and the parity
// of the power: a plain line, a body taken anew, kept and kept as blocks,
// and the points at which the numerical methods evaluate a function.
TEST_F(BuiltinFunction, EveryEvaluationPathGivesTheSameValues) {
    AngleMode = Degrees;
    // Some bodies fail on purpose, such as TAN(90) and ASIN(-2), so that the paths must agree on
    // codes and substitute values too. The last two read A, which has to be assigned before the
    // loop.
    const char* const bodies[] = {"SIN(180)",     "COS(90)*3-SIN(360)", "TAN(90)",
                                  "TAN(-180)+1",  "(-1)^1E10",          "(-0.5)^3E9+2",
                                  "ASIN(-2)",     "ACOS(-1.5)+1",       "SIN(A*90)+COS(A*90)",
                                  "(-A)^(2^40+1)"};
    Assign("A=3");
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const Number value = Eval(body);
        // The code is copied at once, because the next Eval replaces ErrorCode.
        const ErrorNumber code = ErrorCode;
        Define(std::string("G()=") + body);
        // X*0 adds 0, so H must match the plain line while its body also reads a parameter.
        Define(std::string("H(X)=X*0+") + body);
        for (int call = 0; call < 3; ++call) {  // the steps taken anew, kept, kept as blocks
            EXPECT_EQ(Eval("G"), value);
            EXPECT_EQ(ErrorCode, code);
            EXPECT_EQ(Eval("H(2)"), value);
            EXPECT_EQ(ErrorCode, code);
        }
    }
    EXPECT_EQ(Eval("-SIN(-180)"), 0);
    // Inside the methods: the exact 0 leaves F the same function as X.
    Define("F(X)=X+SIN(180+0*X)*1E15");
    Define("I(X)=X");
    EXPECT_EQ(Eval("$F(0,1)"), Eval("$I(0,1)"));
    EXPECT_EQ(Eval("F'(1)"), Eval("I'(1)"));
    EXPECT_EQ(Eval("%F(-0.5,0.7)"), Eval("%I(-0.5,0.7)"));
    EXPECT_EQ(ErrorCode, NoError);
}

// Every built-in of the table, with the arguments it takes (and one more
// that it must ignore), gives the same on a plain line as in a body taken
// anew, kept and kept as a block: the call step and the block take what
// the table says.
TEST_F(BuiltinFunction, EveryBuiltinOfTheTableTakesItsArgumentsOnEveryPath) {
    AngleMode = Radians;
    for (const BuiltinEntry& builtin : Builtins) {
        if (builtin.id == BuiltinId::Unknown) continue;
        const std::string name(builtin.name);
        std::string line;
        std::string body;
        switch (builtin.takes) {
            case BuiltinTakes::Whole:
                line = name + "(0.5)";
                body = name + "(X/4)";
                break;
            case BuiltinTakes::FirstTwo:
                line = name + "(0.5,0.25,2)";
                body = name + "(X/4,X/8,X)";
                break;
            case BuiltinTakes::Chosen:
                line = name + "(0.5<1,0.25,2)";
                body = name + "(X/4<1,X/8,X)";
                break;
            case BuiltinTakes::Nothing: FAIL() << name << " has no arguments to take";
        }
        SCOPED_TRACE(line);
        const Number value = Eval(line);
        EXPECT_EQ(ErrorCode, NoError);
        Define("H(X)=" + body);
        for (int call = 0; call < 3; ++call) {  // the steps taken anew, kept, kept as blocks
            EXPECT_EQ(Eval("H(2)"), value);
            EXPECT_EQ(ErrorCode, NoError);
        }
    }
}

TEST_F(BuiltinFunction, UserFunctionHidesTheBuiltIn) {
    Define("SIN(X)=X");
    for (std::uint8_t mode : {Radians, Degrees, Gon}) {
        AngleMode = mode;
        // The user's body returns its argument unchanged, so the result stays 2 in all modes: no
        // angle factor may be applied to a user function that bears a built-in name.
        EXPECT_EQ(Eval("SIN(2)"), 2);
    }
    // An empty body removes the definition, and the name reaches the built-in sine again. Radians
    // are set next because the loop ends in gon and std::sin expects radians.
    Define("SIN(X)=");
    AngleMode = Radians;
    EXPECT_DOUBLE_EQ(Eval("SIN(2)"), std::sin(2.0));
}

}  // namespace
}  // namespace vorlix::testing
