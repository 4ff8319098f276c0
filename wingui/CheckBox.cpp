#include "wingui/CheckBox.h"

#include "wingui/MessageLoop.h"

namespace wingui {

CheckBox::~CheckBox() {
    // A window that no longer carries this object (its parent took it down and
    // the number went to another window) is not this owner's to destroy.
    if (Handle() && IsWindow(Handle()) && FromHandle(Handle()) == this)
        SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
    else
        window_.release();
}

bool CheckBox::Create(const CreateOptions& options) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    // A plain (not automatic) check box: the object decides the state, so
    // that a click and a change by code take the same road.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
    window_.reset(CreateWindowExW(0, L"BUTTON", options.caption.c_str(), style, options.left, options.top,
                                  options.width, options.height, options.parent, nullptr, instance, nullptr));
    if (!window_) return false;
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(options.font), FALSE);
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void CheckBox::WidenToCaption() {
    if (!Handle()) return;
    const int length = GetWindowTextLengthW(Handle());
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(Handle(), caption.data(), length + 1);
    caption.resize(static_cast<size_t>(length));
    SIZE text{};
    {
        const win32::WindowDc dc(Handle());
        SelectGuard font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc.get(), caption.c_str(), length, &text);
    }
    // The box glyph, the gap after it, the focus frame and the margin some
    // systems keep at the right end of the text.
    const int needed = text.cx + GetSystemMetrics(SM_CXMENUCHECK) + 18;
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    if (needed <= bounds.right - bounds.left) return;
    SetWindowPos(Handle(), nullptr, 0, 0, needed, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (Handle()) SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Clicked() {
    SetChecked(!checked_);
    if (OnClick) OnClick(*this);
}

HBRUSH CheckBox::BackgroundBrush() {
    if (!brush_ || brushColor_ != Color) {
        brush_.reset(CreateSolidBrush(ResolveColor(Color)));
        brushColor_ = Color;
    }
    return brush_.get();
}

CheckBox* CheckBox::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    wchar_t className[16] = {};
    // Only our own check boxes carry the pointer; other buttons carry nothing.
    if (!GetClassNameW(hwnd, className, 16) || lstrcmpiW(className, L"BUTTON") != 0) return nullptr;
    return reinterpret_cast<CheckBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace wingui
