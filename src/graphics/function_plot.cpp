// function_plot.cpp — scaling, axes, samples and labels of the plot.
//
// All scaling is done at half scale: the value range, the interval and
// every sample are halved before they are subtracted or multiplied. Halving
// a binary floating-point number is exact, and the factors of two cancel in
// each formula, so every row, column and axis test comes out bit for bit as
// with the full values — but no difference of two huge values can overflow
// (1e308 − (−1e308) would be infinite), so no infinite or NaN value reaches
// a dot position.
#include "graphics/function_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/number_text.h"
#include "base/plot_layout.h"
#include "graphics/primitives.h"
#include "machine/machine.h"  // graphics → machine: cursor, mode, screen, keys

namespace vorlix {
namespace {

constexpr int LastPlotColumn = PlotSampleCount - 1;  // 134
constexpr int LastPlotRow = DotRows - 1;             // 63
constexpr Number RowOffset = 62.95;                  // puts the top of the range on row 0

// The value range at half scale.
struct HalfRange {
    Number bottom = 0;    // bottom / 2
    Number top = 0;       // top / 2
    Number rowScale = 0;  // 2 × rowscale = 63 / (top/2 − bottom/2)
};

// The integer nearest to z, halves away from zero. Clamped to the 16-bit
// range first so that a huge z converts safely; a NaN gives a position off
// the plot.
int Nearest(Number z) {
    if (std::isnan(z)) return INT16_MIN;
    return static_cast<int>(std::round(std::clamp(z, Number{INT16_MIN}, Number{INT16_MAX})));
}

void PlotAreaDot(int column, int row) {
    if (column < 0 || column > LastPlotColumn || row < 0 || row > LastPlotRow) return;
    PlotDot(column, row);
}

// A range symmetric about 0: ±2|ymin|, or ±1 when that is below the
// tolerance. Also taken when 2|ymin| is 0 or too small to scale.
HalfRange FlatRange(Number ymin, Number tolerance) {
    // At half scale the range is ±|ymin| and its span 2|ymin|, which can
    // still overflow: 31.5 / |ymin| is the same quotient as 63 / (2|ymin|).
    Number half = std::fabs(ymin);
    if (std::fabs(2 * half) < tolerance || !std::isfinite(31.5 / half)) half = 0.5;
    return {-half, half, 31.5 / half};
}

HalfRange ValueRange(const PlotSamples& samples, Number tolerance) {
    const Number spread = samples.ymax - samples.ymin;  // infinite spreads are not flat
    // A spread of 0 is flat even when the tolerance is 0 or negative: it
    // cannot be scaled.
    if (spread < tolerance || !(spread > 0)) return FlatRange(samples.ymin, tolerance);
    HalfRange range{samples.ymin / 2, samples.ymax / 2, 0};
    range.rowScale = 63 / (range.top - range.bottom);
    if (!std::isfinite(range.rowScale)) return FlatRange(samples.ymin, tolerance);
    return range;
}

// nearest(62.95 − (v − bottom) × rowscale).
int RowOf(Number value, const HalfRange& range) {
    return Nearest(RowOffset - (value / 2 - range.bottom) * range.rowScale);
}

// The dotted line of the value 0, when bottom × top ≤ 1 / rowscale.
void DrawHorizontalAxis(const HalfRange& range) {
    // bottom × top = 4 × (bottom/2 × top/2), 1 / rowscale = 2 / (2 × rowscale);
    // a product that overflows keeps its sign and compares right.
    if (!(2 * (range.bottom * range.top) <= 1 / range.rowScale)) return;
    const int row = Nearest(RowOffset + range.bottom * range.rowScale);
    for (int column = 0; column <= LastPlotColumn; column += 2) PlotAreaDot(column, row);
}

// The dotted line of the abscissa 0, when left × right ≤ (right − left) / 134.
void DrawVerticalAxis(Number left, Number right) {
    if (left == right) return;  // every sample at one abscissa: no column for 0
    const Number halfLeft = left / 2;
    const Number halfWidth = right / 2 - halfLeft;
    if (!(2 * (halfLeft * (right / 2)) <= halfWidth / LastPlotColumn)) return;
    // nearest(−left × 134 / (right − left)); when −left × 134 overflows,
    // the same quotient in the other order.
    Number column = -halfLeft * LastPlotColumn;
    column = std::isfinite(column) ? column / halfWidth : -halfLeft / halfWidth * LastPlotColumn;
    const int c = Nearest(column);
    for (int row = 0; row < LastPlotRow; row += 2) PlotAreaDot(c, row);
}

void DrawSamples(const PlotSamples& samples, const HalfRange& range) {
    for (int i = 0; i < PlotSampleCount; ++i) {
        const Number value = samples.values[static_cast<std::size_t>(i)];
        if (value == UndefinedSample || !std::isfinite(value)) continue;
        PlotAreaDot(i, RowOf(value, range));
    }
}

// The number text of a label, 16 characters so that it ends at column
// 235. The rare 17-character texts (-10000000 in the fixed form, an
// exponent of three digits) give up a blank at the end or the start, so
// that no digit is cut off at the edge of the plane.
NumberText LabelNumber(Number value) {
    NumberText text = FormatNumber(value);
    if (text.Length() > 16 && text.Last() == ' ') text.Truncate(16);
    if (text.Length() > 16 && text[0] == ' ') text.Erase(0);
    return text;
}

void DrawLabels(const PlotSamples& samples, Number left, Number right) {
    const NumberText texts[LabelLines] = {NumberText("X-LI:"),  LabelNumber(left),
                                          NumberText("X-RE:"),  LabelNumber(right),
                                          NumberText("Y-MIN:"), LabelNumber(samples.ymin),
                                          NumberText("Y-MAX:"), LabelNumber(samples.ymax)};
    for (int line = 0; line < LabelLines; ++line)
        DrawTextAt(LabelColumn, LabelBaselines[static_cast<std::size_t>(line)], texts[line].View());
}

// Holds the text screen while the plot is up and gives it back on every way
// out, also when the input ends during the wait.
class TextScreenKeeper {
public:
    TextScreenKeeper() : row_(CursorRow()) {
        ScreenRegionTransfer(TransferDirection::ScreenToBuffer, screen_);
    }
    ~TextScreenKeeper() {
        SetVideoMode(StartupVideoMode);
        SetCursor(1, row_);
        ScreenRegionTransfer(TransferDirection::BufferToScreen, screen_);
    }
    TextScreenKeeper(const TextScreenKeeper&) = delete;
    TextScreenKeeper& operator=(const TextScreenKeeper&) = delete;

private:
    EndGuard guard_;
    int row_;                                       // the cursor row before the plot
    std::array<std::uint8_t, ScreenCells> screen_;  // the character codes before the plot
};

}  // namespace

void DrawPlot(const PlotSamples& samples, Number left, Number right, Number tolerance,
              void (*drawn)()) {
    const HalfRange range = ValueRange(samples, tolerance);
    const TextScreenKeeper keeper;
    SetVideoMode(GraphicsVideoMode);
    DrawHorizontalAxis(range);
    DrawVerticalAxis(left, right);
    DrawSamples(samples, range);
    DrawLabels(samples, left, right);
    if (drawn) drawn();
    const WaitScope wait(Activity::AwaitingAnyKey);
    while (!KeyAvailable()) {
    }
}

}  // namespace vorlix
