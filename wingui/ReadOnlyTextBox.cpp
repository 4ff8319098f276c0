#include "wingui/ReadOnlyTextBox.h"

#include <vector>

#include "wingui/MessageLoop.h"

namespace wingui {

bool ReadOnlyTextBox::Create(HWND parent, int left, int top, int width, int height, HFONT font) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    // Lines wrap at the box's width, so that a sentence or a long value is
    // read without scrolling sideways.
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL;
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
    if (!Handle()) return;
    SetWindowTextW(Handle(), lines_.Text().c_str());
    FitScrollBar();
}

void ReadOnlyTextBox::FitScrollBar() {
    // Measured without the bar first: the text wraps wider then, and only
    // when it still does not fit does the bar take its room.
    ShowScrollBar(Handle(), SB_VERT, FALSE);
    RECT area{};
    SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const auto lines = static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    win32::WindowDc dc(Handle());
    TEXTMETRICW metrics{};
    const HGDIOBJ old = SelectObject(dc.get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc.get(), &metrics);
    SelectObject(dc.get(), old);
    const int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    if (lines * lineHeight > area.bottom - area.top) ShowScrollBar(Handle(), SB_VERT, TRUE);
}

std::wstring ReadOnlyTextBox::Text() const {
    if (!Handle()) return lines_.Text();
    const int length = GetWindowTextLengthW(Handle());
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    GetWindowTextW(Handle(), buffer.data(), length + 1);
    return std::wstring(buffer.data());
}

}  // namespace wingui
