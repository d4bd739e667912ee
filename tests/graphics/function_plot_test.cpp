// function_plot_test.cpp — the plot's dots, labels and the screen around it.
//
// Going back to the text mode clears the dot plane, so the plot is read
// while it waits for its key: a frontend captures the plane when the
// machine presents it and then supplies the key.
#include "graphics/function_plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "console/plot_picture.h"
#include "dot_picture.h"
#include "graphics/primitives.h"
#include "machine/frontend.h"
#include "machine/machine.h"

namespace vorlix {
namespace {

using DotSet = std::set<std::pair<int, int>>;  // (column, row)

// Shows nothing; remembers the screen as it was when presented and answers
// every wait with the key 'k'.
class CapturingFrontend : public Frontend {
public:
    void Transcript(std::string_view) override {}
    void Present() override {
        ++presented;
        videoMode = Machine.videoMode;
        dots = Machine.dots;
        if (!picture.empty()) pictureWritten = std::filesystem::exists(picture);
    }
    void WaitForInput() override { (void)PushKeyBytes("k"); }
    void ReadLine(LineText& line) override { line.Clear(); }

    int presented = 0;
    std::uint8_t videoMode = 0;
    std::array<std::uint8_t, DotColumns * DotRows> dots{};
    std::filesystem::path picture;  // checked for when presented
    bool pictureWritten = false;
};

// The function at left + i × step, as the shell samples it; `f` gives
// UndefinedSample where it is undefined.
PlotSamples Sample(Number left, Number right, const std::function<Number(Number)>& f) {
    PlotSamples samples;
    const Number step = (right - left) / 134;
    bool defined = false;
    for (int i = 0; i < PlotSampleCount; ++i) {
        const Number y = f(left + i * step);
        samples.values[static_cast<std::size_t>(i)] = y;
        if (y == UndefinedSample) continue;
        if (!defined) samples.ymin = samples.ymax = y;
        defined = true;
        samples.ymin = std::min(samples.ymin, y);
        samples.ymax = std::max(samples.ymax, y);
    }
    return samples;
}

DotSet AxisRow(int row) {  // the dotted line of the value 0
    DotSet dots;
    for (int c = 0; c <= 134; c += 2) dots.insert({c, row});
    return dots;
}
DotSet AxisColumn(int column) {  // the dotted line of the abscissa 0
    DotSet dots;
    for (int r = 0; r <= 62; r += 2) dots.insert({column, r});
    return dots;
}
DotSet SamplesOnRow(int row, int from = 0, int to = 134) {
    DotSet dots;
    for (int c = from; c <= to; ++c) dots.insert({c, row});
    return dots;
}
DotSet Union(std::initializer_list<DotSet> sets) {
    DotSet all;
    for (const DotSet& s : sets) all.insert(s.begin(), s.end());
    return all;
}

// (num / den) rounded to the nearest integer, halves away from zero.
int RoundedQuotient(long num, long den) {
    const long twice = 2 * num + (num >= 0 ? den : -den);
    return static_cast<int>(twice / (2 * den));
}

class PlotOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        InitMachine(&frontend);
        InitGraphics();
        SetTextPosition(0, 0);
    }
    void Plot(const PlotSamples& samples, Number left, Number right, Number tolerance = 0.0001) {
        DrawPlot(samples, left, right, tolerance, WritePlotPicture);
        ASSERT_EQ(frontend.presented, 1);
        ASSERT_EQ(frontend.videoMode, GraphicsVideoMode);
    }
    std::uint8_t Dot(int column, int row) const {
        return frontend.dots[static_cast<std::size_t>(row * DotColumns + column)];
    }
    // The dots of the plot area and the gap before the labels (columns 0..139).
    DotSet PlotDots() const {
        DotSet dots;
        for (int r = 0; r < DotRows; ++r)
            for (int c = 0; c < 140; ++c)
                if (Dot(c, r)) dots.insert({c, r});
        return dots;
    }
    // The label area as a picture (columns 140..239).
    testing_dots::Picture Labels() const {
        testing_dots::Picture rows;
        for (int r = 0; r < DotRows; ++r) {
            std::string row;
            for (int c = 140; c < DotColumns; ++c) row += Dot(c, r) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    // The label area as the eight labels draw it on an empty plane.
    static testing_dots::Picture ExpectedLabels(Number left, Number right, Number ymin,
                                                Number ymax) {
        SetVideoMode(GraphicsVideoMode);
        DrawTextAt(140, 7, "X-LI:");
        DrawTextAt(140, 15, FormatNumber(left).View());
        DrawTextAt(140, 23, "X-RE:");
        DrawTextAt(140, 31, FormatNumber(right).View());
        DrawTextAt(140, 40, "Y-MIN:");
        DrawTextAt(140, 48, FormatNumber(ymin).View());
        DrawTextAt(140, 56, "Y-MAX:");
        DrawTextAt(140, 64, FormatNumber(ymax).View());
        return testing_dots::ReadPicture(140, 0, 100, 64);
    }

    CapturingFrontend frontend;
};

const auto Constant5 = [](Number) { return 5.0; };
const auto Zero = [](Number) { return 0.0; };
const auto Identity = [](Number x) { return x; };

TEST_F(PlotOnScreen, ConstantIsFlatBetweenMinusAndPlusTwiceItsValue) {
    // top 10, bottom -10, rowscale 3.15: axis nearest(31.45), samples nearest(15.7)
    Plot(Sample(1, 2, Constant5), 1, 2);
    EXPECT_EQ(PlotDots(), Union({AxisRow(31), SamplesOnRow(16)}));
    EXPECT_EQ(Labels(), ExpectedLabels(1, 2, 5, 5));  // ymin and ymax, not bottom and top
    EXPECT_EQ(Dot(0, 16), PlotColour);
}

TEST_F(PlotOnScreen, ZeroFunctionLiesOnTheAxis) {
    // t = 0 is below \e: top 1, bottom -1; axis and samples nearest(31.45)
    Plot(Sample(1, 2, Zero), 1, 2);
    EXPECT_EQ(PlotDots(), SamplesOnRow(31));
}

TEST_F(PlotOnScreen, IdentityFillsTheRangeWithBothAxes) {
    Plot(Sample(-1, 1, Identity), -1, 1);
    // rowscale 31.5: the row of sample i is nearest(62.95 - 31.5 * i / 67)
    DotSet samples;
    for (int i = 0; i <= 134; ++i) samples.insert({i, RoundedQuotient(421765 - 3150L * i, 6700)});
    EXPECT_TRUE(samples.count({0, 63}));
    EXPECT_TRUE(samples.count({67, 31}));
    EXPECT_TRUE(samples.count({134, 0}));  // nearest(-0.05) is 0
    EXPECT_EQ(PlotDots(), Union({samples, AxisRow(31), AxisColumn(67)}));
    EXPECT_EQ(Labels(), ExpectedLabels(-1, 1, -1, 1));
}

TEST_F(PlotOnScreen, VerticalAxisOnlyWhereTheAbscissaZeroLies) {
    struct AxisCase {
        const char* name;
        Number left, right;
        DotSet axis;
    };
    const AxisCase cases[] = {
        {"[1,2]: 1 x 2 exceeds 1/134", 1, 2, {}},
        {"[0,10]: on column 0", 0, 10, AxisColumn(0)},
        {"[-10,0]: on column 134", -10, 0, AxisColumn(134)},
        {"[2,2]: one abscissa, not 0", 2, 2, {}},
        {"[0,0]: one abscissa, 0; no column for it", 0, 0, {}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        frontend.presented = 0;
        Plot(Sample(c.left, c.right, Constant5), c.left, c.right);
        EXPECT_EQ(PlotDots(), Union({AxisRow(31), SamplesOnRow(16), c.axis}));
        ASSERT_EQ(ReadRawKey(), 'k');
    }
}

TEST_F(PlotOnScreen, ReversedIntervalRunsFromLeftDownToRight) {
    Plot(Sample(1, -1, Identity), 1, -1);
    DotSet samples;  // sample i is 1 - i/67: its row mirrors the identity's
    for (int i = 0; i <= 134; ++i)
        samples.insert({i, RoundedQuotient(421765 - 3150L * (134 - i), 6700)});
    EXPECT_TRUE(samples.count({0, 0}));
    EXPECT_TRUE(samples.count({134, 63}));
    EXPECT_EQ(PlotDots(), Union({samples, AxisRow(31), AxisColumn(67)}));
    EXPECT_EQ(Labels(), ExpectedLabels(1, -1, -1, 1));  // X-LI: still labels left
}

TEST_F(PlotOnScreen, UndefinedSamplesLeaveTheirColumnsEmpty) {
    PlotSamples samples;  // defined from sample 67 (abscissa 0) on: 0 .. 1
    for (int i = 0; i <= 134; ++i)
        samples.values[static_cast<std::size_t>(i)] = i < 67 ? UndefinedSample : (i - 67) / 67.0;
    samples.ymin = 0;
    samples.ymax = 1;
    Plot(samples, -1, 1);
    // bottom 0, top 1, rowscale 63: axis on nearest(62.95) = 63
    DotSet drawn;
    for (int j = 0; j <= 67; ++j) drawn.insert({67 + j, RoundedQuotient(421765 - 6300L * j, 6700)});
    EXPECT_TRUE(drawn.count({67, 63}));
    EXPECT_TRUE(drawn.count({134, 0}));
    EXPECT_EQ(PlotDots(), Union({drawn, AxisRow(63), AxisColumn(67)}));
    EXPECT_EQ(Labels(), ExpectedLabels(-1, 1, 0, 1));
}

TEST_F(PlotOnScreen, SampleOfExactlyTheMarkIsNotDrawn) {
    PlotSamples samples = Sample(1, 2, Constant5);
    samples.values[10] = UndefinedSample;
    Plot(samples, 1, 2);
    DotSet expected = Union({AxisRow(31), SamplesOnRow(16)});
    expected.erase({10, 16});
    EXPECT_EQ(PlotDots(), expected);
}

// Ranges that cannot be scaled as they stand still give the flat picture.
TEST_F(PlotOnScreen, UnscalableRangesFallBackToTheFlatRange) {
    struct RangeCase {
        const char* name;
        Number value;
        Number tolerance;
        DotSet dots;
    };
    const RangeCase cases[] = {
        {"constant with \\e 0: a spread of 0", 5, 0, Union({AxisRow(31), SamplesOnRow(16)})},
        {"zero with \\e negative: 2|ymin| is 0", 0, -1, SamplesOnRow(31)},
        // 2|ymin| overflows: the range is ±2e308 at half scale, the picture as for 5
        {"constant 1e308", 1e308, 0.0001, Union({AxisRow(31), SamplesOnRow(16)})},
        {"constant -1e308", -1e308, 0.0001, Union({AxisRow(31), SamplesOnRow(47)})},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        frontend.presented = 0;
        Plot(Sample(1, 2, [&](Number) { return c.value; }), 1, 2, c.tolerance);
        EXPECT_EQ(PlotDots(), c.dots);
        ASSERT_EQ(ReadRawKey(), 'k');
    }
}

TEST_F(PlotOnScreen, HugeValuesAndIntervalScaleWithoutOverflow) {
    // range and interval both ±1e308: their spans overflow unless halved
    PlotSamples samples = Sample(-1e308, 1e308, [](Number) { return 0.0; });
    for (int i = 0; i <= 134; ++i)
        samples.values[static_cast<std::size_t>(i)] = i % 2 ? 1e308 : -1e308;
    samples.ymin = -1e308;
    samples.ymax = 1e308;
    Plot(samples, -1e308, 1e308);
    DotSet expected = Union({AxisRow(31), AxisColumn(67)});
    for (int i = 0; i <= 134; ++i) expected.insert({i, i % 2 ? 0 : 63});
    EXPECT_EQ(PlotDots(), expected);
}

TEST_F(PlotOnScreen, DotsOutsideThePlotAreaAreDropped) {
    // \e 10 makes identity over [0,5] flat at ±1: samples above 1 fall off the top
    Plot(Sample(0, 5, Identity), 0, 5, 10);
    for (const auto& [column, row] : PlotDots()) {
        if (column == 0 || row == 31) continue;  // the axes
        EXPECT_LE(column, 27) << row;            // 5 * 27 / 134 is the last one on row 0
    }
    EXPECT_EQ(Labels(), ExpectedLabels(0, 5, 0, 5));

    // bottom 0.01, top 1 passes the axis test, but the row of 0 is 64; the
    // interval [-1,-0.005] passes too, with 0 on column 135
    frontend.presented = 0;
    ASSERT_EQ(ReadRawKey(), 'k');
    PlotSamples near = Sample(-1, -0.005, [](Number) { return 0.5; });
    near.values[0] = 0.01;
    near.values[1] = 1;
    near.ymin = 0.01;
    near.ymax = 1;
    Plot(near, -1, -0.005);
    const DotSet dots = PlotDots();
    for (const auto& [column, row] : dots) EXPECT_LE(column, 134) << row;
    EXPECT_TRUE(dots.count({0, 63}));   // nearest(62.95 - 0)
    EXPECT_TRUE(dots.count({1, 0}));    // nearest(-0.05)
    EXPECT_FALSE(dots.count({2, 63}));  // no axis dot on row 63 beyond the sample
}

TEST_F(PlotOnScreen, LongNumberTextsStillEndAtColumn235) {
    // 1e300 has a three-digit exponent: " 1.00000000 E+300" is 17 characters
    PlotSamples samples = Sample(1, 2, [](Number) { return 1e300; });
    Plot(samples, 1, 2);
    const testing_dots::Picture labels = Labels();
    SetVideoMode(GraphicsVideoMode);
    DrawTextAt(140, 48, "1.00000000 E+300");
    const testing_dots::Picture ymin = testing_dots::ReadPicture(140, 41, 100, 7);
    EXPECT_EQ(testing_dots::Picture(labels.begin() + 41, labels.begin() + 48), ymin);
    for (const std::string& row : labels) EXPECT_EQ(row.substr(96), "....");  // 236..239
}

TEST_F(PlotOnScreen, TextScreenAndCursorRowComeBack) {
    for (int row = 1; row <= ScreenRows; ++row) {
        SetCursor(1, row);
        WriteCharacters(static_cast<std::uint8_t>('A' + row), 40);
    }
    SetCursor(1, 3);
    WriteCharacters(0x84, 1);  // ä
    std::array<ScreenCell, ScreenCells> before = Machine.cells;
    SetCursor(17, 5);
    Plot(Sample(-1, 1, Identity), -1, 1);
    EXPECT_EQ(Machine.videoMode, StartupVideoMode);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 5);
    for (int i = 0; i < ScreenCells; ++i)
        ASSERT_EQ(Machine.cells[static_cast<std::size_t>(i)].code,
                  before[static_cast<std::size_t>(i)].code)
            << i;
    EXPECT_EQ(TextPosition.x, 0);  // the labels leave the text position alone
    EXPECT_EQ(TextPosition.y, 0);
}

TEST_F(PlotOnScreen, KeyThatEndsTheWaitStaysWaiting) {
    Plot(Sample(1, 2, Constant5), 1, 2);
    EXPECT_EQ(Machine.keyCount, 1);
    EXPECT_EQ(ReadRawKey(), 'k');
}

TEST_F(PlotOnScreen, KeyTypedAheadEndsTheWaitAtOnce) {
    ASSERT_TRUE(PushKeyBytes("q"));
    DrawPlot(Sample(1, 2, Constant5), 1, 2, 0.0001);
    EXPECT_EQ(frontend.presented, 0);  // nothing to wait for
    EXPECT_EQ(Machine.keyCount, 1);
    EXPECT_EQ(ReadRawKey(), 'q');
    EXPECT_EQ(Machine.videoMode, StartupVideoMode);
}

TEST_F(PlotOnScreen, PictureIsWrittenBeforeTheWait) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vorlix-plot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    frontend.picture = dir / "p.png";
    setenv(PlotPictureVariable, frontend.picture.c_str(), 1);
    Plot(Sample(1, 2, Constant5), 1, 2);
    unsetenv(PlotPictureVariable);
    EXPECT_TRUE(frontend.pictureWritten);
    EXPECT_EQ(std::filesystem::file_size(frontend.picture) > 0, true);
    std::filesystem::remove_all(dir);
}

TEST(PlotWithoutInput, EndOfInputDuringTheWaitLeavesTheTextScreen) {
    InitMachine(nullptr);  // no frontend: a wait ends the program
    InitGraphics();
    SetCursor(1, 2);
    WriteCharacters('Z', 3);
    SetCursor(9, 4);
    EXPECT_THROW(DrawPlot(Sample(1, 2, Constant5), 1, 2, 0.0001), ProgramEnd);
    EXPECT_EQ(Machine.videoMode, StartupVideoMode);
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(Machine.cells[ScreenColumns + 2].code, 'Z');
}

}  // namespace
}  // namespace vorlix
