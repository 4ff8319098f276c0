#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cleaning/PassControl.h"

namespace {

using std::chrono::milliseconds;

// A pass control on a clock the test moves; records the pumps and what the
// view was told, in order.
struct ClockedPass {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    std::vector<std::string> events;
    PassControl pass{[this] { events.push_back("pump"); }, [this] { return now; }};

    void ShowProgress() {
        pass.ShowProgressIn([this](int items) { events.push_back("show " + std::to_string(items)); });
    }
};

}  // namespace

// The view hears of a changed count at most every 250 ms, always right before
// a pump (which paints it), and never between the pumps that the 10 ms
// throttle lets through.
TEST(PassControl, ProgressReachesTheViewAtMostEvery250MsJustBeforeAPump) {
    const struct Step {
        int afterMs;  // since the previous step (the first: since the view was set)
        int items;    // the count given before the pump
        std::vector<std::string> events;
    } steps[] = {
        {100, 1, {"pump"}},            // too soon after the view was set
        {149, 2, {"pump"}},            // 249 ms
        {1, 3, {}},                    // the pump itself is throttled: 1 ms after the last
        {9, 4, {"show 4", "pump"}},    // 259 ms, and 10 ms after the last pump
        {240, 5, {"pump"}},            // 240 ms after the last showing
        {10, 6, {"show 6", "pump"}},   // 250 ms: shown
        {400, 6, {"pump"}},            // unchanged: not shown again
        {300, 0, {"show 0", "pump"}},  // a removal's count falls to nothing
    };
    ClockedPass clocked;
    clocked.ShowProgress();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.afterMs);
        clocked.events.clear();
        clocked.now += milliseconds(step.afterMs);
        clocked.pass.Progress(step.items);
        clocked.pass.Pump();
        EXPECT_EQ(clocked.events, step.events);
    }
}

TEST(PassControl, WithoutAViewProgressOnlyPumps) {
    ClockedPass clocked;
    clocked.ShowProgress();
    clocked.pass.ShowProgressIn(nullptr);
    for (int step = 1; step <= 3; ++step) {
        clocked.now += milliseconds(300);
        clocked.pass.Progress(step);
        clocked.pass.Pump();
    }
    EXPECT_EQ(clocked.events, (std::vector<std::string>{"pump", "pump", "pump"}));
}

// Each category starts afresh: its first count waits its 250 ms, whatever
// the previous category showed.
TEST(PassControl, ANewViewWaitsItsOwnInterval) {
    ClockedPass clocked;
    clocked.ShowProgress();
    clocked.now += milliseconds(300);
    clocked.pass.Progress(7);
    clocked.pass.Pump();
    clocked.ShowProgress();
    clocked.events.clear();
    clocked.now += milliseconds(100);
    clocked.pass.Progress(7);
    clocked.pass.Pump();
    clocked.now += milliseconds(150);
    clocked.pass.Pump();
    EXPECT_EQ(clocked.events, (std::vector<std::string>{"pump", "show 7", "pump"}));
}
