/*
 * Keeps the focus stops with the index of the focused one, which is either -1 or valid for the
 * current list, and moves it past stops that the caller's test refuses.
 */
#include "wingui/FocusOrder.h"

namespace wingui {

void FocusOrder::SetStops(std::vector<FocusStop> stops, int focused) {
    stops_ = std::move(stops);
    SetFocused(focused);
}

void FocusOrder::SetFocused(int index) {
    focused_ = index >= 0 && index < static_cast<int>(stops_.size()) ? index : -1;
}

int FocusOrder::Move(bool backwards, const CanFocus& canFocus) {
    const int count = static_cast<int>(stops_.size());
    if (count == 0) return focused_;
    // Adding count - 1 modulo count steps back without going negative: with 3 stops, 0 leads to (0
    // + 2) % 3 = 2.
    const int step = backwards ? count - 1 : 1;
    // With no focus the start is chosen so that the first step lands on stop 0, or on the last one
    // going backwards.
    int index = focused_ >= 0 ? focused_ : (backwards ? 0 : count - 1);
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step) % count;
        if (canFocus(stops_[static_cast<size_t>(index)])) {
            focused_ = index;
            return focused_;
        }
    }
    return focused_;
}

int FocusOrder::IndexOf(const Control* control) const {
    // Stops for child windows may have a null control, so a null argument must match nothing.
    for (size_t i = 0; i < stops_.size(); ++i)
        if (control && stops_[i].control == control) return static_cast<int>(i);
    return -1;
}

int FocusOrder::IndexOfWindow(std::uintptr_t window) const {
    for (size_t i = 0; i < stops_.size(); ++i)
        if (window && stops_[i].window == window) return static_cast<int>(i);
    return -1;
}

Rect FrameOf(const FocusStop& stop) {
    if (stop.frame) return *stop.frame;
    if (!stop.control) return {};
    Rect bounds = stop.control->BoundsRect();
    // A tight label gets a pixel of air round its text.
    return {bounds.Left - 1, bounds.Top - 1, bounds.Right + 1, bounds.Bottom + 1};
}

}  // namespace wingui
