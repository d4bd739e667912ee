// interrupt_test.cpp — a request to stop abandons the evaluation.
#include "base/interrupt.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine_fixture.h"

namespace vorlix::testing {
namespace {

class Interrupt : public EngineTest {
protected:
    void TearDown() override {
        ClearInterrupt();
        EngineTest::TearDown();
    }
};

TEST_F(Interrupt, StopsEveryEvaluationUntilCleared) {
    RequestInterrupt();
    EXPECT_EQ(Eval("1+2"), 1.0);
    EXPECT_EQ(ErrorCode, Interrupted);
    EXPECT_EQ(TempStack.count, 0);
    Assign("X=5");  // the assignment sees the code and stores nothing
    EXPECT_FALSE(VariableTable[1].used);
    EXPECT_EQ(TakeOutput(), "Abbruch\n");
    ClearInterrupt();
    EXPECT_EQ(Eval("1+2"), 3);
    EXPECT_EQ(ErrorCode, NoError);
}

TEST_F(Interrupt, StopsANumericalMethodInItsLoop) {
    // Nested integrals with many intervals: minutes of work, stopped from
    // another thread as a signal handler would.
    Define("F(X)=$G(0,X)");
    Define("G(Y)=SIN(Y)*Y");
    Assign("A=1");
    Settings.intervals = 30000;
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RequestInterrupt();
        while (!done) std::this_thread::yield();
    });
    const Number value = Eval("$F(0,10)+A");
    done = true;
    stopper.join();
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(ErrorCode, Interrupted);
    EXPECT_EQ(TempStack.count, 0);
}

}  // namespace
}  // namespace vorlix::testing
