#include "wingui/ReadOnlyTextBox.h"

#include <vector>

#include "wingui/MessageLoop.h"

namespace wingui {

bool ReadOnlyTextBox::Create(HWND parent, int left, int top, int width, int height, HFONT font) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    // One line per entry: a long path scrolls sideways instead of breaking
    // in the middle.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    window_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, left, top, width, height, parent, nullptr,
                                  instance, nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);  // no limit below the system's own
    ShowLines();
    return true;
}

void ReadOnlyTextBox::AddLines(const base::StringList& lines) {
    lines_.AddStrings(lines);
    ShowLines();
}

void ReadOnlyTextBox::SetLines(const base::StringList& lines) {
    lines_.Clear();
    AddLines(lines);
}

void ReadOnlyTextBox::ShowLines() {
    if (Handle()) SetWindowTextW(Handle(), lines_.Text().c_str());
}

std::wstring ReadOnlyTextBox::Text() const {
    if (!Handle()) return lines_.Text();
    const int length = GetWindowTextLengthW(Handle());
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    GetWindowTextW(Handle(), buffer.data(), length + 1);
    return std::wstring(buffer.data());
}

}  // namespace wingui
