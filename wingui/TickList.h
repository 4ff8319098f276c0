// A long list of lines, each with a tick box and an optional right-aligned
// note (a file's size): the system's list view in report view with owner
// data. The lines and their ticks stay with the owner's model, which the view
// asks only for the lines it draws, so that 100,000 lines open as fast as ten.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/Handles.h"

namespace wingui {

class TickListModel {
public:
    virtual ~TickListModel() = default;
    virtual int Count() const = 0;
    // The line of index, written into text (its storage reused).
    virtual void Line(int index, std::wstring& text) const = 0;
    // Its note; empty for none.
    virtual void Note(int index, std::wstring& text) const = 0;
    virtual bool Ticked(int index) const = 0;
    virtual void SetTicked(int index, bool ticked) = 0;
    virtual void SetAllTicked(bool ticked) = 0;
    // A line drawn in grey (kept for good, say).
    virtual bool Dimmed(int /*index*/) const { return false; }
};

class TickList {
public:
    TickList() = default;
    TickList(const TickList&) = delete;
    TickList& operator=(const TickList&) = delete;

    // widestNote: the widest note there can be, which sizes the notes'
    // column; empty for no notes.
    bool Create(HWND parent, int left, int top, int width, int height, HFONT font, TickListModel& model,
                const std::wstring& widestNote);
    HWND Handle() const { return window_.get(); }

    // Shows the model's lines anew from the top, the first line focused:
    // their count, and a line width that fits the longest (measured on the
    // lines longest in characters, not on every line).
    void Reload();
    // Places the list anew in its parent; the columns follow its width.
    void Move(int left, int top, int width, int height);
    int LineWidth() const;

    // The selected lines, in order.
    std::vector<int> Selected() const;
    // The line with the focus rectangle, or -1.
    int FocusedLine() const;
    // The line under a point of the screen, or -1.
    int LineAt(POINT screen) const;
    // The screen point just below the middle of a line's start (for a menu
    // opened from the keyboard).
    POINT BelowLine(int index) const;

    // A click on a line's box: the line's tick flips.
    void Toggle(int index);
    // Space: the selected lines all take the opposite of the focused line's
    // tick (of the first selected, when the focus is elsewhere).
    void ToggleSelected();
    void TickAll(bool ticked);
    // Draws the lines again after the model's ticks changed.
    void Redraw();
    // Ctrl+C: the selected lines, whole, one a line, onto the clipboard.
    // False when nothing is selected or the clipboard cannot be had.
    bool CopySelected() const;

    // The parent's WM_NOTIFY from the view: true when handled.
    bool Notify(const NMHDR& header, LRESULT& result);

private:
    // The lines' column beside the notes, or as wide as the longest line.
    void FitColumns();
    // Home and End select the first or last line, Left and Right scroll
    // sideways when the lines are wider than the list: the same keys in
    // every version of the system's list. False for the list's own keys.
    bool ListKey(WPARAM key);
    static LRESULT CALLBACK KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool LineNotify(const NMHDR& header, LRESULT& result);
    void FillDisplayInfo(LVITEMW& item);
    // In the list's font.
    int TextWidth(const std::wstring& text) const;

    win32::WindowHandle window_;
    WNDPROC listProc_ = nullptr;  // the system's, which the keys above pass by
    TickListModel* model_ = nullptr;
    int noteWidth_ = 0;
    int lineWidth_ = 0;  // of the longest line, measured once per Reload
    // While the list paints, a line too wide for its column is shortened in
    // its middle (wingui/MiddleEllipsis.h) to the room its text has then;
    // any other reader of a line gets it whole.
    bool painting_ = false;
    int textRoom_ = 0;
    // The text handed to the view by the last display request; it reads it
    // before asking again.
    std::wstring shown_;
};

}  // namespace wingui
