#include "wingui/ListBox.h"

#include "wingui/MessageLoop.h"

namespace wingui {

bool ListBox::Create(HWND parent, int left, int top, int width, int height, HFONT font) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    window_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", style, left, top, width, height, parent, nullptr,
                                  instance, nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetLines(lines_);
    return true;
}

void ListBox::SetLines(const std::vector<std::wstring>& lines) {
    lines_ = lines;
    if (!Handle()) return;
    SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : lines_)
        SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Handle(), nullptr, TRUE);
}

int ListBox::Selected() const {
    if (!Handle()) return -1;
    const LRESULT index = SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::Select(int index) {
    if (Handle()) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace wingui
