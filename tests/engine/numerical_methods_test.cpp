// numerical_methods_test.cpp — root search, Simpson integral, differences.
#include "engine/numerical_methods.h"

#include <cmath>
#include <numbers>

#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

class NumericalMethod : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AngleMode = Radians;
    }
    // The value with no error expected.
    static Number Value(std::string_view text) {
        const Number value = Eval(text);
        EXPECT_EQ(ErrorCode, NoError) << text;
        return value;
    }
};

TEST_F(NumericalMethod, WorkedExamples) {
    Define("F(X)=X*X-2");
    EXPECT_DOUBLE_EQ(Value("%F(0,2)"), 1.4142);  // on the grid of \e
    EXPECT_DOUBLE_EQ(Value("%F(2,0)"), 1.4142);  // scanned downwards
    EXPECT_DOUBLE_EQ(Value("%SIN(3,4)"), 3.1416);
    Define("F(X)=X*X");
    EXPECT_NEAR(Value("$F(0,1)"), 1.0 / 3, 1e-15);
    EXPECT_NEAR(Value("F'(3)"), 6, 1e-9);
    EXPECT_NEAR(Value("F\"(3)"), 2, 1e-6);
    EXPECT_NEAR(Value("2*$F(0,1)+1"), 5.0 / 3, 1e-15);  // an operand like any call
    EXPECT_NEAR(Value("$F(1,0)"), -1.0 / 3, 1e-15);
    Define("F(X)=X");
    EXPECT_NEAR(Value("$F~(0,1)"), std::numbers::sqrt2, 1e-12);
    EXPECT_DOUBLE_EQ(Value("SIN'(0)"), std::sin(0.001) / 0.001);
    EXPECT_DOUBLE_EQ(Value("$(0,1)"), 0.5);  // the identity
    AngleMode = Degrees;
    EXPECT_NEAR(Value("SIN'(0)"), 0.017453292519057202, 1e-15);
}

TEST_F(NumericalMethod, MethodsNestInsideTheName) {
    Define("F(X)=(X-1)^2");
    EXPECT_DOUBLE_EQ(Value("%F'(0,3)"), 1);  // the zero of the derivative
    Define("C(X)=X^3");
    EXPECT_NEAR(Value("C''(2)"), 12, 1e-5);  // derivative of the derivative
    EXPECT_NEAR(Value("C\"(2)"), 12, 1e-5);
    EXPECT_NEAR(Value("$C'(0,1)"), 1, 1e-6);
}

TEST_F(NumericalMethod, ZeroIsTheFirstChangeOfSignClass) {
    Define("F(X)=X");
    Settings.scanSteps = 4;
    (void)Eval("%F(-1,0)");  // the last sample is exactly 0: not positive
    EXPECT_EQ(ErrorCode, NoRootFound);
    EXPECT_EQ(Value("%F(0,1)"), 0);
}

TEST_F(NumericalMethod, FailuresAtThePoints) {
    const struct {
        const char* text;
        ErrorNumber code;
        Number value;
    } cases[] = {
        {"%QQ(0,1)", NoRootFound, 1.0},  // every point 1.0: no change
        {"$QQ(0,1)", UnknownFunction, 1.0 / 60 * 60},
        {"QQ'(1)", UnknownFunction, 0},
        {"F'(1,2)", UnknownVariable, 1},  // one expression: 1,2 is no name
        {"$F(0)", EmptyStatement, 0.5},   // the missing end is 1.0
    };
    Define("F(X)=X");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Number value = Eval(c.text);
        EXPECT_EQ(ErrorCode, c.code);
        EXPECT_NEAR(value, c.value, 1e-9);
    }
}

TEST_F(NumericalMethod, SettingsAtTheirEdges) {
    Define("F(X)=X*X-2");
    Settings.scanSteps = 0;  // the step (b-a)/\n would divide by 0
    EXPECT_EQ(Eval("%F(0,2)"), 1.0);
    EXPECT_EQ(ErrorCode, DivisionByZero);
    Settings.scanSteps = 65535;
    EXPECT_DOUBLE_EQ(Value("%F(0,2)"), 1.4142);
    Settings.scanSteps = DefaultScanSteps;
    Settings.tolerance = 1e-30;  // below the spacing of doubles near the zero
    EXPECT_NEAR(Value("%F(0,2)"), std::numbers::sqrt2, 1e-15);
    Settings.tolerance = DefaultTolerance;
    Define("G(X)=X-300000");  // the quotient leaves 32 bits
    EXPECT_DOUBLE_EQ(Value("%G(299999,300001)"), 300000);
    Define("F(X)=X*X");
    Settings.intervals = 65534;
    EXPECT_NEAR(Value("$F(0,1)"), 1.0 / 3, 1e-12);
    Settings.intervals = 2;
    EXPECT_NEAR(Value("$F(0,3)"), 9, 1e-12);  // Simpson is exact for a parabola
    Settings.step = 0.5;
    EXPECT_NEAR(Value("F'(3)"), 6, 1e-12);
}

TEST_F(NumericalMethod, HugeIntervalsOverflowInsteadOfHanging) {
    Define("F(X)=X");
    Assign("A=1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E38*1E4");  // 1E308
    (void)Eval("$F(-A,A)");
    EXPECT_EQ(ErrorCode, Overflow);
    (void)Eval("%F(-A,A)");
    EXPECT_EQ(ErrorCode, Overflow);
    Assign("B=A/10");  // the step fits, the weighted sum does not
    (void)Eval("$F(-B,A)");
    EXPECT_EQ(ErrorCode, Overflow);
    (void)Eval("%F(A-B,A)");
    EXPECT_EQ(ErrorCode, NoRootFound);
}

TEST_F(NumericalMethod, AFullStackStopsTheMethod) {
    Define("F(X)=$F(0,X)");  // each point one more nested integral
    EXPECT_EQ(Eval("F(1)"), 1.0 * 1 / 60 * 60 * 1);
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    Define("G(X)=%G(X-1,X+1)");
    (void)Eval("G(1)");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    Define("H(X)=H'(X)");
    (void)Eval("H(1)");
    EXPECT_EQ(ErrorCode, TempStackOverflow);
    EXPECT_EQ(Value("2*3"), 6);
}

TEST_F(NumericalMethod, EveryPointLeavesTheStackAsItFoundIt) {
    Define("F(X)=X+1");
    for (const std::string_view text :
         {"$F(0,1)", "%F(-2,0)", "F'(2)", "$(0,1)", "F~(1)*$F(0,1)"}) {
        SCOPED_TRACE(text);
        (void)Value(text);
        EXPECT_EQ(TempStack.count, 0);
    }
}

}  // namespace
}  // namespace vorlix::testing
