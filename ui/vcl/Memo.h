// A multi-line text box: a real child window (the system's edit control),
// read-only here, with its lines kept beside it.
#pragma once

#include <windows.h>

#include <string>

#include "ui/vcl/Handles.h"
#include "ui/vcl/StringList.h"

namespace vcl {

class TMemo {
public:
    TMemo() { lines_.Add(L""); }  // one empty line, as a new text box holds
    TMemo(const TMemo&) = delete;
    TMemo& operator=(const TMemo&) = delete;

    // Read-only, both scroll bars, one line per entry (long lines scroll).
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font);
    HWND Handle() const { return window_.get(); }

    const TStringList& Lines() const { return lines_; }
    // Appends the lines in order and shows the result in one go.
    void AddLines(const TStringList& lines);
    // What the box shows, as its window text.
    std::wstring Text() const;

private:
    void ShowLines();

    WindowHandle window_;
    TStringList lines_;
};

}  // namespace vcl
