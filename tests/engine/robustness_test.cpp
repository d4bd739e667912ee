// robustness_test.cpp — hostile input: nothing crashes, hangs or leaks NaN.
//
// Random and malformed texts (every byte value, deep parentheses, long
// texts, random recursive definitions) go through Evaluate and
// DefineFunction. The generator is seeded, so a failure repeats. The step
// budget is lowered to keep the run short; the bounds themselves are
// tested with their real values.
#include <cmath>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "random_texts.h"

namespace vorlix::testing {
namespace {

// The generator is a member, and googletest builds a new fixture for each test. Every test thus
// draws the same sequence, whichever tests ran before it.
class HostileInput : public EngineTest, public RandomTexts {
protected:
    // The lower budget has to be set after the base SetUp, which resets it to the default. The
    // base TearDown restores it.
    void SetUp() override {
        EngineTest::SetUp();
        StepBudget = 200'000;
    }

    // Evaluates and checks what every evaluation promises.
    static void Survive(const LineText& text) {
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next text.
        // The value must be finite and either 0 or at least SmallestNumber in size, whatever the
        // code is.
        const Number value = Evaluate(text);
        ASSERT_TRUE(std::isfinite(value)) << Utf8(text.View());
        ASSERT_FALSE(value != 0 && std::fabs(value) < SmallestNumber) << Utf8(text.View());
        ASSERT_LT(static_cast<int>(ErrorCode), ErrorMessageCount) << Utf8(text.View());
    }
    // Takes the bytes as they are, without the UTF-8 conversion that Eval makes, so that any byte
    // can reach the evaluator.
    static void Survive(std::string_view text) { Survive(LineText(text)); }
};

TEST_F(HostileInput, EveryByteValueInEveryPosition) {
    std::uniform_int_distribution<int> byte(0, 255);
    // Lengths up to 90 go past the 80 characters from which a text is refused as too long.
    std::uniform_int_distribution<int> length(0, 90);
    // Only about a third of the byte values are accepted, so nearly all of these texts test the
    // refusal, and few but the shortest get further.
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) text += static_cast<char>(byte(random));
        Survive(text);
    }
    // Mostly characters that pass the pre-pass, so the steps see them.
    constexpr std::string_view accepted = "0123456789.E+-*/^(),<=>$%'~\"_`ABFGXPI ";
    std::uniform_int_distribution<std::size_t> pick(0, accepted.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) text += accepted[pick(random)];
        Survive(text);
    }
}

TEST_F(HostileInput, RandomTokenTexts) {
    // Each of the three bodies leads back to its own function and has no end case, so such a call
    // ends only at one of the engine's bounds.
    Define("F(X)=X*F(X-1)");
    Define("G(X,Y)=IF(X<Y,G(Y,X),%G(X,Y))");
    Define("H()=$H'(0,1)+H");
    std::uniform_int_distribution<std::size_t> count(1, 30);
    for (int round = 0; round < 10000; ++round) Survive(Tokens(count(random)));
}

TEST_F(HostileInput, DeepNestingOfEveryKind) {
    // The depths run past what fits in a line. Plain parentheses around "1" take 2 * depth + 1
    // characters: 79 at depth 39, 81 at depth 40. "SIN(" already passes the limit at depth 16.
    for (int depth = 1; depth <= 45; ++depth) {
        const auto nested = [depth](const std::string& open, const std::string& inner,
                                    const std::string& close) {
            std::string text;
            for (int i = 0; i < depth; ++i) text += open;
            text += inner;
            for (int i = 0; i < depth; ++i) text += close;
            return text;
        };
        Survive(nested("(", "1", ")"));
        Survive(nested("-(", "1", ")"));
        Survive(nested("1+(", "1", ")"));
        Survive(nested("SIN(", "1", ")"));
        Survive(nested("IF(1<2,", "1", ")"));
        Survive(nested("$(", "0,1", ")"));
        Survive(nested("%(0,", "1", ")"));
        Survive(nested("(", "", ""));
        Survive(nested("", "", ")"));
        Survive(std::string(static_cast<std::size_t>(depth), '-') + "1");
        Survive(std::string(static_cast<std::size_t>(depth), '\'') + "(1)");
        // Each prime adds a derivative at every point of the integral and so multiplies the work;
        // the remainder keeps it to 0 to 5 primes.
        Survive("$" + std::string(static_cast<std::size_t>(depth % 6), '\'') + "(0,1)");
    }
    std::string longest(80, '1');
    Survive(longest);
    Survive(std::string(81, '('));
}

TEST_F(HostileInput, RandomRecursiveDefinitions) {
    std::uniform_int_distribution<std::size_t> count(1, 14);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int round = 0; round < 300; ++round) {
        for (const char* name : {"F", "G", "H"}) {
            std::string left = name;
            // Some of these heads are malformed on purpose: an empty parameter, or a parenthesis
            // that is not closed.
            left += Pick({"()", "(X)", "(X,Y)", "(X,Y,Z)", "(X,,Y)", "(", "(X"});
            std::string right = Tokens(count(random));
            // One body in four is replaced by one that names its own function, such as
            // "%F(X-1,X+1)", since random tokens seldom recurse through a method.
            if (coin(random) == 0)
                right = Pick({"%", "$", ""}) + std::string(name) +
                        Pick({"(X-1,X+1)", "'(X)", "~(X)", "(X)", "", "+1"});
            DefineFunction(Cp437(left).View(), Cp437(right).View());
        }
        for (int k = 0; k < 5; ++k) Survive(Tokens(count(random)));
        for (const char* call : {"F", "G(1)", "H(1,2)", "%F(0,1)", "$G(0,1)", "H'(2)", "F~(1)"})
            Survive(call);
    }
    (void)TakeOutput();
}

TEST_F(HostileInput, RandomBytesAsDefinitions) {
    // Bodies pass no pre-pass: any byte reaches the steps through a call.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 1500; ++round) {
        std::string left, right;
        const int n = length(random) / 4;
        for (int i = 0; i < n; ++i) left += static_cast<char>(byte(random));
        // The fixed start gives the random bytes a name that the calls below can reach.
        left = Pick({"F(", "G(", "H(", "X("}) + left;
        const int m = length(random) * 2;
        for (int i = 0; i < m; ++i) right += static_cast<char>(byte(random));
        // Every second body ends in a call or a variable, so that the random definitions also run
        // into each other.
        if (round % 2 == 0) right += Pick({"+F", "*G(1)", "+H(1,2)", "+$F(0,1)", "+X"});
        // Handed over in two parts: a random "=" in the left text would move the place where
        // Define splits.
        DefineFunction(LeftText(left).View(), LineText(right).View());
        (void)DefinitionText(LeftText(left).View());
        for (const char* call : {"F", "G(2)", "H(1,2,3)", "%F(0,1)", "$G(0,1)", "H'(2)"})
            Survive(call);
        if (round % 100 == 0) {
            // Listing comes before clearing, so that the random names and bodies are also written
            // out. The recording frontend answers any pause with a blank.
            ListFunctions();
            ClearFunctions();
        }
    }
    (void)TakeOutput();
}

class EvaluationBounds : public EngineTest {};

// Only a harness sets a budget (the fuzz build does); the calculator runs
// every evaluation to its end.
TEST_F(EvaluationBounds, WorkBeyondAHarnessBudgetIsAbandonedWithCode14) {
    EXPECT_EQ(StepBudget, NoStepBudget);
    StepBudget = 1'000'000;
    Settings.intervals = 65534;
    Define("F(X)=X");
    Define("G(X)=$F(0,X)");
    EXPECT_NEAR(Eval("$F(0,1)"), 0.5, 1e-12);  // 65535 points fit
    EXPECT_EQ(ErrorCode, NoError);
    EXPECT_EQ(Eval("$G(0,1)"), 1.0);  // 65535 times 65535 points do not
    EXPECT_EQ(ErrorCode, ExpressionTooLong);
    EXPECT_EQ(Eval("2+2"), 4);
    EXPECT_EQ(ErrorCode, NoError);
}

TEST_F(EvaluationBounds, NestingBeyondTheDepthLimitIsCode15) {
    // 20 parameterless functions, each adding 1 to the next through 78
    // characters of parentheses: deep, but within the limit.
    for (int i = 1; i <= 20; ++i) {
        std::string body;
        const std::string next = i < 20 ? "F" + std::to_string(i + 1) : "1";
        // Fills each body up to 78 characters: "F2" gets 38 pairs of parentheses, "F10" gets 37.
        const int depth = (78 - static_cast<int>(next.size())) / 2;
        for (int k = 0; k < depth; ++k) body += "(";
        body += next;
        for (int k = 0; k < depth; ++k) body += ")";
        Define("F" + std::to_string(i) + "()=" + body);
    }
    EXPECT_EQ(Eval("F1"), 1);  // enclosing parentheses cost no depth
    EXPECT_EQ(ErrorCode, NoError);
    ClearFunctions();
    // R calls itself without any argument. The depth limit has to end this before the full step
    // budget does, which would give ExpressionTooLong instead.
    Define("R()=R");
    EXPECT_EQ(Eval("R"), 1.0);
    EXPECT_EQ(ErrorCode, TempStackOverflow);
}

}  // namespace
}  // namespace vorlix::testing
