// progress_test.cpp — long work reports how far it has come at its work
// ticks: the outermost command of a line alone, its figures rising up to
// what it planned, and nothing once it has ended.
#include <string>

#include "../console/scratch_directory.h"
#include "engine/settings.h"
#include "graphics/function_plot.h"
#include "machine/machine.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

// S(x) integrates with 100 intervals, and T integrates S: every value of T
// runs a work tick or more.
class Progress : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        (void)Run("G(Y)=Y*Y+1\nS(X)=$G(0,X)\nT(X)=$S(0,X)\n\\i=100");
        frontend.progress.clear();
        frontend.progressEnds = 0;
    }
    // Runs `line`; the progress seen must be of `kind` alone, rise, stay
    // within `planned`, and be gone after one end.
    void Expect(const std::string& line, WorkKind kind, std::uint64_t planned) {
        SCOPED_TRACE(line);
        frontend.progress.clear();
        frontend.progressEnds = 0;
        (void)Run(line);
        // Ticks before the work starts (LOAD's look at the file) have none.
        auto& seenAll = frontend.progress;
        while (!seenAll.empty() && seenAll.front().kind == WorkKind::None)
            seenAll.erase(seenAll.begin());
        ASSERT_GE(frontend.progress.size(), 2u);
        std::uint64_t last = 0;
        for (const WorkProgress& seen : frontend.progress) {
            EXPECT_EQ(seen.kind, kind);
            EXPECT_EQ(seen.planned, planned);
            EXPECT_GE(seen.done, last);
            EXPECT_LE(seen.done, planned);
            last = seen.done;
        }
        EXPECT_GT(last, frontend.progress.front().done);
        EXPECT_EQ(frontend.progressEnds, 1);
        EXPECT_EQ(Machine.status.progress.kind, WorkKind::None);
    }
};

TEST_F(Progress, TheOutermostWorkOfALineReports) {
    Expect("\\i=20000\n$G(0,1)+0\n\\i=100", WorkKind::Integral, 20000);
    Expect("T(1)", WorkKind::Integral, 100);  // the integral inside reports nothing
    Expect("%T(-1,0.01)", WorkKind::Root, Settings.scanSteps);
    Expect("DRAW T(0,1)", WorkKind::Draw, PlotSampleCount);
    Expect("LIST T(1,4,1)", WorkKind::List, 4);
}

TEST_F(Progress, LoadReportsTheBytesOfItsFile) {
    ScratchDirectory dir;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "A=T(" + std::to_string(i) + ")\r\n";
    text += "LIST S(1,3,1)\r\nDRAW S(0,1)\r\n";
    WriteFile(dir.Path("W.clc"), text + "\x1a");  // the end mark counts for nothing
    frontend.keys = "x";                          // the key that ends the plot
    Expect("LOAD " + dir.Path("W"), WorkKind::Load, text.size());
}

TEST_F(Progress, AStopEndsTheProgress) {
    frontend.stopAtTick = 3;
    EXPECT_EQ(Run("DRAW T(0,1)"), "Abbruch");
    EXPECT_EQ(frontend.progressEnds, 1);
    EXPECT_EQ(Machine.status.progress.kind, WorkKind::None);
}

}  // namespace
}  // namespace vorlix::testing
