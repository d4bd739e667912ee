// fast_equals_slow_test.cpp — every way of evaluating a text gives what
// its first evaluation gives.
//
// A text is evaluated as a line, and as the body of a function W(X)
// called once (its steps taken anew), twice and three times (its steps
// kept, their pure parts run as blocks); the body is also evaluated
// through each numerical method, at its first, second and third call. With every step budget up to
// the one that suffices, each form gives the value and code of the first:
// so a form that computes another value, sets another code or counts its
// steps otherwise is seen. The texts are the evaluator's case tables and
// seeded random texts.
#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "evaluator_cases.h"
#include "random_texts.h"

namespace vorlix::testing {
namespace {

struct Outcome {
    Number value;
    ErrorNumber code;
    bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << std::setprecision(17) << outcome.value << " with code "
         << static_cast<int>(outcome.code);
}

class FastEqualsSlow : public EngineTest, public RandomTexts {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AngleMode = Radians;
        // Few points, so that the methods stay short.
        Settings.intervals = 2;
        Settings.scanSteps = 3;
        Settings.tolerance = 0.25;
        Assign("X=2");
        Assign("Y=3");
        Assign("LE=1.5");
        Define("F(X)=X*2+1");
        Define("G(X,Y)=MIN(X,Y)-Y/2");
        Define("H()=PI/4+Y");
    }

    static Outcome Run(const std::string& line, std::uint64_t budget) {
        StepBudget = budget;
        const Number value = Eval(line);
        StepBudget = NoStepBudget;
        return {value, ErrorCode};
    }

    // The steps `line` takes: the smallest budget that is not exceeded,
    // or 0 beyond Limit.
    static std::uint64_t StepsOf(const std::string& line) {
        if (Run(line, Limit).code == ExpressionTooLong) return 0;
        std::uint64_t low = 0;  // exceeded
        std::uint64_t high = Limit;
        while (high - low > 1) {
            const std::uint64_t middle = (low + high) / 2;
            (Run(line, middle).code == ExpressionTooLong ? low : high) = middle;
        }
        return high;
    }

    // Every budget up to `steps` where there are few; else the first and
    // last ones and some between.
    static std::vector<std::uint64_t> Budgets(std::uint64_t steps) {
        std::vector<std::uint64_t> budgets;
        for (std::uint64_t b = 1; b <= steps; ++b)
            if (steps <= 150 || b <= 50 || b + 50 > steps || b % (steps / 30) == 0)
                budgets.push_back(b);
        return budgets;
    }

    // `call` of W defined as `definition`, with the given budget, after
    // `before` calls with the full budget.
    static Outcome Called(const std::string& definition, const std::string& call, int before,
                          std::uint64_t budget) {
        Define(definition);  // its steps not taken yet
        for (int k = 0; k < before; ++k) (void)Eval(call);
        return Run(call, budget);
    }

    static constexpr std::uint64_t Limit = 20'000;

    void Check(const std::string& text) {
        SCOPED_TRACE(text);
        const Outcome line = Run(text, NoStepBudget);
        if (line.code == ParenthesisError || line.code == InvalidCharacter) return;
        const std::uint64_t steps = StepsOf(text);
        if (steps == 0) return;
        // As the interpreter hands a definition over: without blanks.
        std::string typed = text;
        std::erase(typed, ' ');
        if (typed.empty()) return;  // "W(X)=" deletes
        const std::string body = "W(X)=" + typed;
        // The call and its argument take two steps before the body's.
        for (const std::uint64_t budget : Budgets(steps + 1)) {
            SCOPED_TRACE(budget);
            const Outcome expected = Run(text, budget);
            for (int before = 0; before < 3; ++before)
                ASSERT_EQ(Called(body, "W(2)", before, budget + 2), expected)
                    << "W(2) after " << before << " calls";
        }
        for (const char* method : {"$W(0,1)", "%W(-1,1)", "W'(1)", "W\"(1)", "W~(1)"}) {
            SCOPED_TRACE(method);
            const std::uint64_t methodSteps = (Define(body), StepsOf(method));
            if (methodSteps == 0) continue;
            for (const std::uint64_t budget : Budgets(methodSteps + 1)) {
                SCOPED_TRACE(budget);
                const Outcome first = Called(body, method, 0, budget);
                for (int before = 1; before < 3; ++before)
                    ASSERT_EQ(Called(body, method, before, budget), first)
                        << method << " after " << before << " calls";
            }
        }
    }
};

TEST_F(FastEqualsSlow, TheCaseTables) {
    for (const Case& c : GroupingCases) Check(c.text);
    for (const Case& c : FailureCases) Check(c.text);
    for (const Case& c : RangeCases) Check(c.text);
    for (const char* text :
         {"X*SIN(X)+1", "MAX(X,-X)/(X-2)+PI*Y", "-(X^2)+SQRT(ABS(X))*MIN(1,X)",
          "IF(X<1,1,X*F(X-1))", "G(X,Y)+H", "LN(X-2)*ASIN(X)+1/0", "X(1)+%X(0,1)"})
        Check(text);
}

TEST_F(FastEqualsSlow, RandomTexts) {
    std::uniform_int_distribution<std::size_t> count(1, 16);
    for (int round = 0; round < 600; ++round) {
        const std::string text = Tokens(count(random));
        if (text.size() > 70) continue;
        Check(text);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace vorlix::testing
