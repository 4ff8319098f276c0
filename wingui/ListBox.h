// A list of text lines to pick one from: a real child window (the system's
// list box) whose lines the object keeps beside it.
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

    // One selection, both scroll bars (a long line scrolls sideways), a tab
    // in a line aligned at tabStop pixels. The parent is told of the keys
    // pressed in the list (Window::OnListBoxKey).
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font, int tabStop);
    HWND Handle() const { return window_.get(); }

    void SetLines(std::vector<std::wstring> lines);
    const std::vector<std::wstring>& Lines() const { return lines_; }
    void RemoveLine(int index);

    // The selected line, or -1.
    int Selected() const;
    // Selects the line and scrolls it into view; -1 clears the selection.
    void Select(int index);
    // True for the parent's WM_COMMAND by which the list says the user chose another line.
    bool IsSelectionChange(UINT code, HWND control) const { return control == Handle() && code == LBN_SELCHANGE; }

private:
    // The width the sideways scroll bar covers: the widest line.
    void UpdateScrollWidth();

    win32::WindowHandle window_;
    std::vector<std::wstring> lines_;
    int tabStop_ = 0;
};

}  // namespace wingui
