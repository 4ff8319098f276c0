// A list of lines to choose one from: a real child window (the system's list
// box), which takes the arrow keys and reads itself to screen readers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/Handles.h"

namespace wingui {

class ListBox {
public:
    ListBox() = default;
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    // One line per entry, a vertical scroll bar when they do not fit.
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font);
    HWND Handle() const { return window_.get(); }

    // Replaces the lines; none is selected afterwards.
    void SetLines(const std::vector<std::wstring>& lines);
    const std::vector<std::wstring>& Lines() const { return lines_; }
    // The selected line's index, or -1.
    int Selected() const;
    // Selects the line (-1: none) without a notification, as a program's choice.
    void Select(int index);
    // True for the parent's WM_COMMAND that says the user chose another line.
    bool IsSelectionChange(UINT code, HWND control) const {
        return control == Handle() && code == LBN_SELCHANGE;
    }

private:
    win32::WindowHandle window_;
    std::vector<std::wstring> lines_;
};

}  // namespace wingui
