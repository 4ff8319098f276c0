// Two small input controls, each a real child window of the system's, which
// takes the keyboard and tells screen readers what it holds: a one-line
// text field and a drop-down list to choose one line from.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/Handles.h"

namespace wingui {

class TextField {
public:
    TextField() = default;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // At most maxLength characters; reachable by Tab in creation order.
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font, int maxLength);
    HWND Handle() const { return window_.get(); }
    std::wstring Text() const;
    void SetText(const std::wstring& text);
    void SetEnabled(bool enabled);

private:
    win32::WindowHandle window_;
};

class DropDownList {
public:
    DropDownList() = default;
    DropDownList(const DropDownList&) = delete;
    DropDownList& operator=(const DropDownList&) = delete;

    // visibleLines: how many lines the open list shows.
    bool Create(HWND parent, int left, int top, int width, int visibleLines, HFONT font);
    HWND Handle() const { return window_.get(); }
    void SetLines(const std::vector<std::wstring>& lines);
    int Selected() const;  // -1: none
    void Select(int index);
    void SetEnabled(bool enabled);

private:
    win32::WindowHandle window_;
};

}  // namespace wingui
