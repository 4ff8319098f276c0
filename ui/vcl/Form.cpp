/*
 * Ties a system window to a C++ object. CreateHandle passes the object as the creation parameter,
 * StaticWndProc stores it in the window's user data at WM_NCCREATE, and later messages go to the
 * virtual WndProc. DestroyHandle cuts that link before the window goes.
 */
#include "ui/vcl/Form.h"

#include "ui/vcl/Application.h"

namespace vcl {

TForm::~TForm() { DestroyHandle(); }

bool TForm::CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, int left, int top, int width,
                         int height, HWND parent) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A class name is registered once; later forms with the same name reuse it.
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TForm::StaticWndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc)) return false;
    }
    handle_ = CreateWindowExW(exStyle, className, Caption.c_str(), style, left, top, width, height, parent, nullptr,
                              instance, this);
    return handle_ != nullptr;
}

void TForm::DestroyHandle() {
    if (!handle_) return;
    HWND hwnd = handle_;
    // Destroying the window sends more messages. With the link cleared they get default handling
    // instead of reaching an object whose derived part may already be destroyed.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    handle_ = nullptr;
    DestroyWindow(hwnd);
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, msg, wParam, lParam);
}

LRESULT CALLBACK TForm::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TForm*>(create->lpCreateParams);
        // CreateWindowExW has not returned yet, and WndProc already needs handle_ for the messages
        // sent during creation.
        self->handle_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages such as WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no object is stored.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // No exception may unwind through the system's dispatcher.
    try {
        return self->WndProc(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vcl
