// draw_sampling_test.cpp — the samples DRAW hands to the plot.
#include "engine/variable_store.h"
#include "shell/command_draw.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

TEST_F(ShellTest, SamplingTakes135EquallySpacedAbscissae) {
    (void)Run("F(X)=X");
    PlotSamples samples;
    ASSERT_TRUE(SampleFunction(CallName("F"), -1, 1, samples));
    const Number step = 2.0 / 134;
    for (int i = 0; i < PlotSampleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples.values[static_cast<std::size_t>(i)], -1 + i * step);
    }
    EXPECT_EQ(samples.ymin, -1);
    EXPECT_EQ(samples.ymax, -1 + 134 * step);
    EXPECT_EQ(VariableTable[0].value, -1 + 134 * step);  // LE holds the last abscissa
}

TEST_F(ShellTest, SamplingMarksFailuresAndTakesTheRangeFromDefinedSamples) {
    (void)Run("F(X)=SQRT(X)+1");
    PlotSamples samples;
    ASSERT_TRUE(SampleFunction(CallName("F"), -1, 1, samples));
    EXPECT_EQ(samples.values[0], UndefinedSample);
    EXPECT_EQ(samples.values[66], UndefinedSample);
    EXPECT_EQ(samples.values[67], 1);  // the abscissa 0 (rounding aside)
    EXPECT_EQ(samples.values[134], 2);
    EXPECT_EQ(samples.ymin, 1);
    EXPECT_EQ(samples.ymax, 2);
    // right below left: the samples run from left down to right
    ASSERT_TRUE(SampleFunction(CallName("F"), 1, 0, samples));
    EXPECT_EQ(samples.values[0], 2);
    EXPECT_EQ(samples.values[134], 1);
}

TEST_F(ShellTest, PlotOfAFunctionDefinedNowhereIsOnlyAMessage) {
    (void)Run("F(X)=SQRT(X)");
    EXPECT_EQ(Run("DRAW F(-2,-1)"), "Funkt. im ges. Bereich nicht definiert");
    EXPECT_EQ(VariableTable[0].value, -1);  // the last abscissa
    EXPECT_EQ(Run("DRAW QQ(0,1)"), "Funkt. im ges. Bereich nicht definiert");
    EXPECT_EQ(GetVideoMode(), TextVideoMode);
}

}  // namespace
}  // namespace vorlix::testing
