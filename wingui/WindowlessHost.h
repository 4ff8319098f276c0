// A form that draws, hit-tests and routes the mouse to its windowless
// controls, painting through an off-screen picture so nothing flickers.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "wingui/Accessible.h"
#include "wingui/Controls.h"
#include "wingui/FocusOrder.h"
#include "wingui/Window.h"
#include "wingui/Graphics.h"

namespace wingui {

class WindowlessHost : public Window, public ControlHost, private AccessibleSource {
public:
    ColorRef Color = RGBColor(240, 240, 240);
    // The pointer left the window's own surface (for a child window or
    // elsewhere): what lights up under the pointer goes out.
    std::function<void()> OnPointerLeft;

    void InvalidateArea(const Rect& area) override;
    Size TextExtent(const Label& label) override;

    // The font object for a description; kept for the form's lifetime.
    HFONT FontFor(const FontStyle& font);

    // The keyboard focus of a top-level window: its stops in reading order
    // (controls of this window, of its panels, or child windows), the one
    // given holding the focus. Tab and Shift+Tab move it, Space presses a
    // focused control, and screen readers read the stops' names and roles.
    void SetFocusStops(std::vector<FocusStop> stops, int focused = -1);
    const FocusOrder& Focus() const { return focus_; }
    // Tab (forwards) or Shift+Tab; shows the focus frame from then on.
    void MoveFocus(bool backwards);
    // Space on a focused windowless control: its click. False when the
    // focus is on a child window, which takes the key itself.
    bool PressFocused();
    // Enter on a focused link: its click, as the system's dialogs follow a
    // link. False when the focus is on anything else.
    bool PressFocusedLink();

protected:
    bool OnEraseBackground() override { return true; }  // the paint covers everything
    void OnPaint() override { Paint(); }
    void OnMouseMove(Point client) override;
    void OnMouseLeave() override;
    void OnLeftButtonDown(Point client) override;
    void OnLeftButtonUp(Point client) override;
    bool OnSetCursor(HWND over, UINT hitTest) override;
    void OnSetFocus() override;
    // A screen reader's questions and its presses.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Tab, Shift+Tab and Space for the focus stops.
    bool DialogKey(WPARAM key, bool repeat) override;
    // Draws every visible control, bottom first, into the given context.
    void PaintControls(HDC dc, const RECT& area);

private:
    void Paint();
    void DrawImage(HDC dc, const Image& image);
    void DrawLabel(HDC dc, const Label& label);
    bool SetCursorForClient();

    void TrackLeave();

    bool CanFocus(const FocusStop& stop) const;
    // The stop whose child window has the system's focus, if one has.
    void FollowSystemFocus();
    // Moves the system's focus and the frame to the focused stop.
    void ShowFocus();
    HWND HostWindowOf(const Control& control) const;

    // What screen readers read.
    std::wstring AccessibleName() override { return Caption; }
    int AccessibleCount() override { return static_cast<int>(focus_.Stops().size()); }
    bool AccessibleItemAt(int index, AccessibleItem& item) override;
    int AccessibleFocus() override;
    // Asks for the press and returns: PressStop carries it out.
    bool AccessiblePress(int index) override;
    bool CanPress(int index) const;
    void PressStop(int index);

    FocusOrder focus_;
    unsigned stopsGeneration_ = 0;  // counts the SetFocusStops calls
    // The frame shows once the keyboard moved the focus, as the system's
    // own controls show theirs.
    bool focusCues_ = false;
    ControlHost* framed_ = nullptr;
    AccessibleWindow accessible_;

    bool trackingLeave_ = false;
    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, FontHandle> fonts_;
};

}  // namespace wingui
