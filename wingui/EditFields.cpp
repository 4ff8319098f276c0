/*
 * Wraps the system's EDIT and COMBOBOX controls without keeping a copy of their state. Text, lines
 * and selection live in the child window and are read or set there through messages and window
 * calls. Until Create has succeeded, the setters do nothing, Text returns an empty string and
 * Selected returns -1.
 */
#include "wingui/EditFields.h"

#include "wingui/MessageLoop.h"

namespace wingui {

namespace {

HINSTANCE OwnInstance() { return Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr); }

}  // namespace

bool TextField::Create(HWND parent, int left, int top, int width, int height, HFONT font, int maxLength) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    window_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, left, top, width, height, parent, nullptr,
                                  OwnInstance(), nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // This limits what the user types or pastes; SetText can still put in a longer text.
    SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
    return true;
}

std::wstring TextField::Text() const {
    if (!Handle()) return {};
    const int length = GetWindowTextLengthW(Handle());
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to the count copied, which
    // also drops the room for the terminator.
    text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), length + 1)));
    return text;
}

void TextField::SetText(const std::wstring& text) {
    if (Handle()) SetWindowTextW(Handle(), text.c_str());
}

void TextField::SetEnabled(bool enabled) {
    if (Handle()) EnableWindow(Handle(), enabled);
}

bool DropDownList::Create(HWND parent, int left, int top, int width, int visibleLines, HFONT font) {
    // Without CBS_SORT the lines keep the order given, so indexes match those of SetLines. For 8
    // visible lines the height below is 24 + 8 * 18 = 168.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // The height given is that of the open list; the closed box takes the font's.
    window_.reset(CreateWindowExW(0, L"COMBOBOX", L"", style, left, top, width, 24 + visibleLines * 18, parent,
                                  nullptr, OwnInstance(), nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return true;
}

void DropDownList::SetLines(const std::vector<std::wstring>& lines) {
    if (!Handle()) return;
    // Emptying the list also drops the selection: Selected gives -1 until a line is chosen again.
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : lines)
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

int DropDownList::Selected() const {
    if (!Handle()) return -1;
    const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void DropDownList::Select(int index) {
    // An index of -1 clears the selection.
    if (Handle()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DropDownList::SetEnabled(bool enabled) {
    if (Handle()) EnableWindow(Handle(), enabled);
}

}  // namespace wingui
