// The keyboard focus of a window: the places it can rest on, in reading
// order, and the one that holds it. Pure: the window decides which stops can
// take the focus now (shown, enabled) and moves the system's focus itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wingui/Controls.h"

namespace wingui {

// What a screen reader says a stop is.
enum class AccessibleRole { Text, Button, Link, CheckBox, TextBox, List };

// One place the focus rests on: either a windowless control, which the
// window frames and presses itself, or a child window of the system's (a
// check box, a text box), which takes the keyboard and draws its own focus.
struct FocusStop {
    Control* control = nullptr;
    std::uintptr_t window = 0;  // the child window's handle
    AccessibleRole role = AccessibleRole::Button;
    // Read out instead of the control's caption or the window's text.
    std::wstring name;
    // Read out after the name: what the stop belongs to.
    std::wstring description;
    // Where the focus frame goes; the control's bounds when not set.
    std::optional<Rect> frame;
    // For a child window: the host that draws its frame round it (the
    // window's parent), since not every system's control shows its focus.
    ControlHost* frameHost = nullptr;
};

class FocusOrder {
public:
    using CanFocus = std::function<bool(const FocusStop&)>;

    // The stops in reading order; `focused` holds the focus (-1: none).
    void SetStops(std::vector<FocusStop> stops, int focused = -1);
    const std::vector<FocusStop>& Stops() const { return stops_; }
    int Focused() const { return focused_; }
    void SetFocused(int index);

    // Tab (forwards) or Shift+Tab: the nearest stop after (before) the
    // focused one that can take the focus, wrapping round; from no focus,
    // the first (last) one. When none can, the focus stays where it is.
    // Returns the stop that holds the focus afterwards, or -1.
    int Move(bool backwards, const CanFocus& canFocus);

    // The stop of a control or child window, or -1.
    int IndexOf(const Control* control) const;
    int IndexOfWindow(std::uintptr_t window) const;

private:
    std::vector<FocusStop> stops_;
    int focused_ = -1;
};

// The focus frame of a stop: its own frame, or the control's bounds.
Rect FrameOf(const FocusStop& stop);

}  // namespace wingui
