// The keyboard focus walk of a window: Tab and Shift+Tab through the stops in
// reading order, past what cannot take the focus, round the ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wingui/FocusOrder.h"

namespace {

// Five stops; `open` marks those that can take the focus ('1').
struct Walk {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters and digits.
    const char* name;
    // Needs five characters, one for each stop, because the test indexes it from 0 to 4.
    std::string open;
    // Index of the stop that has the focus at the start; -1 means that none has it.
    int from;
    bool backwards;
    int expected;
};

class FocusWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(FocusWalk, LandsOnTheNearestOpenStop) {
    const Walk& walk = GetParam();
    // The stops keep plain pointers to these labels, so the labels are declared first and outlive
    // both the stops and the order.
    wingui::Label controls[5];
    std::vector<wingui::FocusStop> stops(5);
    for (size_t i = 0; i < 5; ++i) {
        stops[i].control = &controls[i];
        // Only '0' changes anything; a '1' relies on a new label being enabled.
        if (walk.open[i] == '0') controls[i].SetEnabled(false);
    }
    wingui::FocusOrder order;
    order.SetStops(stops, walk.from);
    // Move asks the predicate about each candidate stop. With "11001" from 1 it passes over 2 and
    // 3 and lands on 4; with "01101" from 1 backwards, 0 is closed and the walk wraps to 4.
    const int landed =
        order.Move(walk.backwards, [](const wingui::FocusStop& stop) { return stop.control->Enabled(); });
    EXPECT_EQ(landed, walk.expected);
    // The returned index and the stored focus must agree, also when no stop is open: "00000" from
    // 3 gives 3 for both.
    EXPECT_EQ(order.Focused(), walk.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, FocusWalk,
    ::testing::Values(Walk{"TabToTheNext", "11111", 1, false, 2},
                      Walk{"ShiftTabToThePrevious", "11111", 1, true, 0},
                      Walk{"TabFromTheLastWrapsToTheFirst", "11111", 4, false, 0},
                      Walk{"ShiftTabFromTheFirstWrapsToTheLast", "11111", 0, true, 4},
                      Walk{"TabWithoutFocusStartsAtTheFirst", "11111", -1, false, 0},
                      Walk{"ShiftTabWithoutFocusStartsAtTheLast", "11111", -1, true, 4},
                      Walk{"TabSkipsDisabledStops", "11001", 1, false, 4},
                      Walk{"ShiftTabSkipsDisabledStopsAndWraps", "01101", 1, true, 4},
                      Walk{"TabSkipsAClosedFirstStopWithoutFocus", "01111", -1, false, 1},
                      Walk{"TheOnlyOpenStopKeepsTheFocus", "00100", 2, false, 2},
                      Walk{"NoOpenStopLeavesTheFocusWhereItWas", "00000", 3, false, 3},
                      Walk{"AClosedFocusedStopIsLeft", "10111", 1, false, 2}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST(FocusOrder, FindsTheStopOfAControlOrAWindowAndFramesTheControlWithAir) {
    wingui::Label link;
    link.SetBounds(400, 64, 35, 13);
    wingui::FocusOrder order;
    wingui::FocusStop box;
    box.window = 0x1234;
    wingui::FocusStop linkStop;
    linkStop.control = &link;
    // Two stops make 0 and 1 the valid indexes, so the starting index 7 is stored as -1.
    order.SetStops({box, linkStop}, 7);
    EXPECT_EQ(order.Focused(), -1) << "a focus outside the stops is no focus";
    EXPECT_EQ(order.IndexOfWindow(0x1234), 0);
    EXPECT_EQ(order.IndexOf(&link), 1);
    // The link's stop was given no window, and a search for 0 must not match it.
    EXPECT_EQ(order.IndexOfWindow(0), -1) << "no window is no stop";
    const wingui::Rect frame = wingui::FrameOf(linkStop);
    // The frame lies one pixel outside the control on each side: left 400 - 1 = 399, top 64 - 1 =
    // 63, right 400 + 35 + 1 = 436, bottom 64 + 13 + 1 = 78.
    EXPECT_EQ((std::vector<int>{frame.Left, frame.Top, frame.Right, frame.Bottom}),
              (std::vector<int>{399, 63, 436, 78}));
    // FrameOf reads the stop it is handed, so changing this local one is enough and the order is
    // not involved.
    linkStop.frame = wingui::Rect{1, 2, 3, 4};
    EXPECT_EQ(wingui::FrameOf(linkStop).Right, 3) << "a stop's own frame wins";
}

}  // namespace
