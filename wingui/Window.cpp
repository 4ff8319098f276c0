#include "wingui/Window.h"

#include "wingui/MessageLoop.h"
#include "win32/DebugLog.h"

#include <vector>

namespace wingui {

namespace {

// Posted to a released form's window; its handling destroys the form.
constexpr UINT kReleaseMessage = WM_APP + 0x3F00;

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM param) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(param);
    if (hwnd != list->front() && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        list->push_back(hwnd);
    }
    return TRUE;
}

// Disables the visible, enabled top-level windows of this thread but the
// modal one; hidden ones (the main window, the tray icon's) stay usable.
std::vector<HWND> DisableTaskWindows(HWND modal) {
    std::vector<HWND> list{modal};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&list));
    list.erase(list.begin());
    return list;
}

void EnableTaskWindows(const std::vector<HWND>& list) {
    for (HWND hwnd : list)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

}  // namespace

Window::~Window() { DestroyHandle(); }

int Window::ShowModal() {
    ModalResult = mrNone;
    modal_ = true;
    std::vector<HWND> disabled = DisableTaskWindows(handle_);
    ShowWindow(handle_, SW_SHOWNORMAL);
    SetForegroundWindow(handle_);
    while (ModalResult == mrNone) {
        Application.HandleMessage();
        if (Application.Terminated()) ModalResult = mrCancel;
    }
    // The others first, so that activation can return to the opener.
    EnableTaskWindows(disabled);
    if (handle_) ShowWindow(handle_, SW_HIDE);
    modal_ = false;
    return ModalResult;
}

void Window::Close() {
    if (modal_) ModalResult = mrCancel;
    else if (handle_) ShowWindow(handle_, SW_HIDE);
}

void Window::Release(std::unique_ptr<Window> form) {
    if (!form) return;
    HWND hwnd = form->Handle();
    if (hwnd && PostMessageW(hwnd, kReleaseMessage, 0, 0)) {
        form.release();  // owned by the posted message from here on
        return;
    }
}

namespace {

bool IsDialogKey(const MSG& msg) {
    if (msg.message == WM_SYSKEYDOWN) return msg.wParam == VK_F4;
    if (msg.message != WM_KEYDOWN) return false;
    return msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN || msg.wParam == VK_TAB || msg.wParam == VK_SPACE;
}

}  // namespace

bool Window::PreviewKey(const MSG& msg) {
    if (!msg.hwnd || !IsDialogKey(msg)) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    // Only windows of this class of objects carry a form pointer.
    if (!root || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(root, GWLP_WNDPROC)) != &Window::StaticWndProc)
        return false;
    auto* form = reinterpret_cast<Window*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    if (!form || !IsWindowEnabled(root)) return false;
    if (msg.message == WM_SYSKEYDOWN) {
        // Alt+F4: the window's own close request, which each window answers
        // as its close button does, or refuses where closing is not allowed.
        SendMessageW(root, WM_CLOSE, 0, 0);
        return true;
    }
    const bool repeat = (msg.lParam & (1L << 30)) != 0;
    try {
        return form->DialogKey(msg.wParam, repeat);
    } catch (...) {
        win32::DebugLogCaughtException(L"a dialog key");
        return true;
    }
}

bool Window::CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, int left, int top, int width,
                         int height, HWND parent) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Window::StaticWndProc;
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

void Window::DestroyHandle() {
    if (!handle_) return;
    HWND hwnd = handle_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    handle_ = nullptr;
    DestroyWindow(hwnd);
}

LRESULT Window::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->handle_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == kReleaseMessage) {
        delete self;
        return 0;
    }
    // No exception may unwind through the system's dispatcher.
    try {
        return self->WndProc(msg, wParam, lParam);
    } catch (...) {
        win32::DebugLogCaughtException(L"a window procedure");
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace wingui
