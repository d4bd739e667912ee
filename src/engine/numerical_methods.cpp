// numerical_methods.cpp — root search, Simpson integral, differences.
#include "engine/numerical_methods.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/short_string.h"
#include "engine/evaluator.h"
#include "engine/inlining.h"
#include "engine/prepared_text.h"
#include "engine/settings.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"
#include "machine/machine.h"

namespace vorlix {

namespace {

// The function `function` (a name, possibly empty) at points: each pushes
// the point, evaluates function(marker), pops. The text is the same at
// every point of a method, so its steps are kept from one to the next.
class AppliedFunction {
public:
    explicit AppliedFunction(std::string_view function);
    // Inline in the methods' loops, as every step's hot path is.
    VORLIX_HOT_INLINE Number At(Number point);

private:
    ShortString<CallName::Capacity + 3> text_;
    PreparedText steps_;
};

AppliedFunction::AppliedFunction(std::string_view function) : text_(function) {
    (void)text_.Append('(');
    (void)text_.Append(static_cast<char>(FirstMarker));  // the marker, written at each point
    (void)text_.Append(')');
}

VORLIX_HOT_INLINE Number AppliedFunction::At(Number point) {
    const char marker = PushValue(point);
    char& slot = text_[text_.Length() - 2];
    // Another marker makes another text (pushes nest, so it is the same
    // at every point but after a failed push).
    if (slot != marker) steps_.Reset();
    slot = marker;
    const Number value = EvaluatePrepared(text_.View(), steps_);
    PopValues(1);
    return value;
}

// The sign class: positive, or not (0 included).
bool Positive(Number value) {
    return value > 0;
}

// The interval ends a and b of %F(a,b) and $F(a,b).
std::array<Number, 3> Interval(const CallArguments& arguments) {
    std::array<Number, 3> values{};
    EvaluateArguments(arguments, 2, values);
    return values;
}

}  // namespace

Number FindRoot(std::string_view name, const CallArguments& arguments) {
    // First, so that the work in its interval and its start reports nothing.
    ProgressScope progress(WorkKind::Root, Settings.scanSteps);
    AppliedFunction function(name.substr(1));
    const std::array<Number, 3> ends = Interval(arguments);
    Number a = ends[0];
    Number b = ends[1];
    const int steps = Settings.scanSteps;
    if (steps == 0) return SetError(DivisionByZero);
    const Number h = (b - a) / steps;
    if (!std::isfinite(h)) return SetError(Overflow);

    const bool startClass = Positive(function.At(a));
    if (ErrorCode == TempStackOverflow) return 1.0;
    // Each point from a and i, not summed up.
    int i = 0;
    bool pointClass = startClass;
    do {
        progress.Report(static_cast<std::uint64_t>(i));
        ++i;
        pointClass = Positive(function.At(a + i * h));
        if (EvaluationAbandoned()) return 1.0;
    } while (i != steps && pointClass == startClass);
    if (pointClass == startClass) return SetError(NoRootFound);

    a = a + (i - 1) * h;
    b = a + h;
    const Number tolerance = Settings.tolerance;
    do {
        const Number middle = (a + b) / 2;
        // Narrower than the doubles near the zero allow: nothing more to gain.
        if (middle == a || middle == b) break;
        if (Positive(function.At(middle)) == startClass)
            a = middle;
        else
            b = middle;
        if (EvaluationAbandoned()) return 1.0;
    } while (!(std::fabs(b - a) < tolerance));

    const Number middle = (a + b) / 2;
    const Number quotient = middle / tolerance;
    if (!std::isfinite(quotient)) return Checked(middle);
    return Checked(std::round(quotient) * tolerance);  // halves away from zero
}

Number Integrate(std::string_view name, const CallArguments& arguments) {
    ProgressScope progress(WorkKind::Integral, Settings.intervals);
    AppliedFunction function(name.substr(1));
    const std::array<Number, 3> ends = Interval(arguments);
    const Number a = ends[0];
    const Number b = ends[1];
    const int intervals = Settings.intervals;
    if (intervals == 0) return SetError(DivisionByZero);
    const Number h = (b - a) / intervals;
    if (!std::isfinite(h)) return SetError(Overflow);

    Number sum = 0;
    Number weight = 1;
    Number x = a;
    for (int j = 0; j <= intervals; ++j) {
        progress.Report(static_cast<std::uint64_t>(j));
        sum += weight * function.At(x);
        if (ErrorCode == TempStackOverflow || EvaluationAbandoned()) return 1.0;
        x += h;  // the point advances by adding h
        const int next = j + 1;
        weight = next == intervals ? 1 : (next % 2 != 0 ? 4 : 2);
    }
    return Checked(h * sum / 3);
}

Number Differentiate(std::string_view name, const CallArguments& arguments) {
    const char method = name.back();
    AppliedFunction function(name.substr(0, name.size() - 1));
    const Number x = arguments.EvaluateWhole();  // one expression, commas included
    const Number h = Settings.step;
    const Number low = function.At(Checked(x - h));
    const Number middle = method == '"' ? function.At(x) : 0.0;
    const Number high = function.At(Checked(x + h));
    if (ErrorCode == TempStackOverflow) return 1.0;
    switch (method) {
        case '\'': return Checked((high - low) / 2 / h);
        case '"': return Checked((low - 2 * middle + high) / (h * h));
        default:  // '~': the length of the graph per unit of x
            return Checked(std::sqrt((2 * h) * (2 * h) + (high - low) * (high - low)) / 2 / h);
    }
}

}  // namespace vorlix
