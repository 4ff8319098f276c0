// The accessible object of a window whose controls are drawn by the window
// itself: screen readers ask it (WM_GETOBJECT) for the name, role, state and
// place of each control, since the system knows nothing of them.
#pragma once

#include <windows.h>

#include <string>

#include "wingui/FocusOrder.h"

namespace wingui {

// One control as a screen reader sees it.
struct AccessibleItem {
    std::wstring name;
    std::wstring description;
    AccessibleRole role = AccessibleRole::Button;
    RECT screen{};  // where it lies, in screen coordinates
    bool focused = false;
    bool unavailable = false;
    bool checked = false;
};

// What the accessible object reads: the window answers for its controls.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    virtual std::wstring AccessibleName() = 0;
    virtual int AccessibleCount() = 0;
    // Item index (0-based); false when there is no such item.
    virtual bool AccessibleItemAt(int index, AccessibleItem& item) = 0;
    // The item that holds the keyboard focus, or -1.
    virtual int AccessibleFocus() = 0;
    // Asks for the item to be pressed as Space would, once the caller's
    // call has returned; false when it cannot be pressed.
    virtual bool AccessiblePress(int index) = 0;
};

// Answers WM_GETOBJECT for the window's client area. The object handed out
// may outlive the window in a screen reader's hands: it is cut off from the
// source when this owner goes, and then answers that it is gone.
class AccessibleWindow {
public:
    AccessibleWindow() = default;
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;
    ~AccessibleWindow();

    // The answer to WM_GETOBJECT; 0 when the request is for another object.
    LRESULT Answer(HWND window, WPARAM wParam, LPARAM lParam, AccessibleSource& source);

private:
    class Object;
    Object* object_ = nullptr;
};

// The interface id of IAccessible. Spelled out here: the MinGW import
// library of oleacc resolves IID_IAccessible to a stub of code, not to the id.
extern const IID kAccessibleInterface;

// The role numbers screen readers know.
long SystemRole(AccessibleRole role);

}  // namespace wingui
