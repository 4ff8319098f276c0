// A check box: a real child window (the system's check box button) whose
// state the object keeps. Its click event runs for the user's clicks (the
// mouse, the space bar, a screen reader's press) only: code that sets the
// state raises nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "wingui/Controls.h"
#include "wingui/Graphics.h"

namespace wingui {

class CheckBox;
using CheckBoxClickHandler = std::function<void(CheckBox& sender)>;

class CheckBox {
public:
    CheckBox() = default;
    CheckBox(const CheckBox&) = delete;
    CheckBox& operator=(const CheckBox&) = delete;
    ~CheckBox();

    struct CreateOptions {
        HWND parent = nullptr;
        int left = 0, top = 0, width = 0, height = 0;
        std::wstring caption;
        HFONT font = nullptr;
    };
    // Creates the box on the parent window, visible, cleared, reachable by Tab
    // in creation order. Its clicks reach the parent, which passes them on
    // through Clicked (PagePanel does).
    bool Create(const CreateOptions& options);
    HWND Handle() const { return window_.get(); }
    // Widens the box when its caption does not fit in its font, as with a
    // wider substitute for a missing face; never narrows it.
    void WidenToCaption();

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    CheckBoxClickHandler OnClick;

    // Drawn behind the box and its caption: the colour of what lies below.
    ColorRef Color = RGBColor(240, 240, 240);
    HBRUSH BackgroundBrush();

    // The system reports a click (or the space bar) on the box: it flips,
    // then the click event runs.
    void Clicked();
    // The box whose window this is, or null.
    static CheckBox* FromHandle(HWND hwnd);

private:
    bool checked_ = false;
    BrushHandle brush_;
    ColorRef brushColor_ = 0;
    win32::WindowHandle window_;  // last, so that the window goes before the brush it paints with
};

}  // namespace wingui
