/*
 * Wraps the system's LISTBOX and keeps its own copy of the lines next to the window's. The copy
 * lets lines be set before the window exists and be measured for the horizontal scroll range.
 * SetLines and RemoveLine change both lists and then update that range, while the selection lives
 * in the window alone.
 */
#include "wingui/ListBox.h"

#include <algorithm>

#include "wingui/MessageLoop.h"

namespace wingui {

bool ListBox::Create(HWND parent, int left, int top, int width, int height, HFONT font, int tabStop) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT;
    window_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", style, left, top, width, height, parent, nullptr,
                                  instance, nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The list box counts tab stops in quarters of the dialog base unit.
    tabStop_ = tabStop;
    // With a base unit 8 pixels wide, a tab stop at 80 pixels becomes 80 * 4 / 8 = 40 units.
    const int units = MulDiv(tabStop, 4, LOWORD(GetDialogBaseUnits()));
    SendMessageW(Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
    // Hands lines set earlier to the new window. The parameter is taken by value, so moving lines_
    // out and back in is fine. tabStop_ must be set by now, since the scroll width depends on it.
    SetLines(std::move(lines_));
    return true;
}

void ListBox::SetLines(std::vector<std::wstring> lines) {
    lines_ = std::move(lines);
    if (!Handle()) return;
    // Drawing is held back while the list is refilled, to avoid a repaint for each line; the whole
    // box is then invalidated once.
    SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : lines_)
        SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateScrollWidth();
}

void ListBox::RemoveLine(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    lines_.erase(lines_.begin() + index);
    // The box has no LBS_SORT style, so an index means the same line in lines_ and in the window.
    if (Handle()) SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    UpdateScrollWidth();
}

int ListBox::Selected() const {
    if (!Handle()) return -1;
    const LRESULT index = SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::Select(int index) {
    if (Handle()) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::UpdateScrollWidth() {
    if (!Handle()) return;
    HDC dc = GetDC(Handle());
    // Text is measured in the box's own font; a fresh device context would have the system's
    // default one selected.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::wstring& line : lines_) {
        const DWORD extent = GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), 1, &tabStop_);
        // The low word is the width, the high word the height.
        widest = std::max(widest, static_cast<int>(LOWORD(extent)));
    }
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

}  // namespace wingui
