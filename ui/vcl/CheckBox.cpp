#include "ui/vcl/CheckBox.h"

#include "ui/vcl/Application.h"

namespace vcl {

TCheckBox::~TCheckBox() {
    if (handle_ && IsWindow(handle_) && FromHandle(handle_) == this) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

bool TCheckBox::Create(HWND parent, int left, int top, int width, int height, const std::wstring& caption,
                       HFONT font) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    // A plain (not automatic) check box: the object decides the state, so
    // that a click and a change by code take the same road.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
    handle_ = CreateWindowExW(0, L"BUTTON", caption.c_str(), style, left, top, width, height, parent, nullptr,
                              instance, nullptr);
    if (!handle_) return false;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void TCheckBox::WidenToCaption() {
    if (!handle_) return;
    const int length = GetWindowTextLengthW(handle_);
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(handle_, caption.data(), length + 1);
    caption.resize(static_cast<size_t>(length));
    SIZE text{};
    HDC dc = GetDC(handle_);
    {
        SelectGuard font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(handle_, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc, caption.c_str(), length, &text);
    }
    ReleaseDC(handle_, dc);
    // The box glyph, the gap after it, the focus frame and the margin some
    // systems keep at the right end of the text.
    const int needed = text.cx + GetSystemMetrics(SM_CXMENUCHECK) + 18;
    RECT bounds;
    GetWindowRect(handle_, &bounds);
    if (needed <= bounds.right - bounds.left) return;
    SetWindowPos(handle_, nullptr, 0, 0, needed, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (handle_) SendMessageW(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick) OnClick(*this);
}

HBRUSH TCheckBox::BackgroundBrush() {
    if (!brush_ || brushColor_ != Color) {
        brush_.reset(CreateSolidBrush(ResolveColor(Color)));
        brushColor_ = Color;
    }
    return brush_.get();
}

TCheckBox* TCheckBox::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    wchar_t className[16] = {};
    // Only our own check boxes carry the pointer; other buttons carry nothing.
    if (!GetClassNameW(hwnd, className, 16) || lstrcmpiW(className, L"BUTTON") != 0) return nullptr;
    return reinterpret_cast<TCheckBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace vcl
