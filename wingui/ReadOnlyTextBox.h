// A multi-line text box: a real child window (the system's edit control),
// read-only here, with its lines kept beside it.
#pragma once

#include <windows.h>

#include <string>

#include "win32/Handles.h"
#include "base/StringList.h"

namespace wingui {

class ReadOnlyTextBox {
public:
    ReadOnlyTextBox() = default;
    ReadOnlyTextBox(const ReadOnlyTextBox&) = delete;
    ReadOnlyTextBox& operator=(const ReadOnlyTextBox&) = delete;

    // Read-only; its lines wrap at the box's width, and the vertical scroll
    // bar shows only while they do not fit.
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font);
    HWND Handle() const { return window_.get(); }

    const base::StringList& Lines() const { return lines_; }
    // Appends the lines in order and shows the result in one go.
    void AddLines(const base::StringList& lines);
    // Shows these lines instead of those shown.
    void SetLines(const base::StringList& lines);
    // What the box shows, as its window text.
    std::wstring Text() const;

private:
    void ShowLines();
    // Shows the vertical scroll bar when the wrapped lines are more than
    // the box can show.
    void FitScrollBar();

    win32::WindowHandle window_;
    base::StringList lines_;
};

}  // namespace wingui
