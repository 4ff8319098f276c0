/*
 * Gives C++ objects their system windows and turns window messages into virtual calls.
 * CreateHandle passes the object to the system, StaticWndProc ties it to its window at
 * WM_NCCREATE, and later messages go through WndProc to the typed hooks or to OnMessage. Dialog
 * keys take another path: PreviewKey offers them to the form before they are dispatched. A modal
 * showing pumps messages until outcome_ leaves Pending, with the thread's other windows disabled
 * meanwhile. UI-thread state such as current_ and outcome_ has no lock.
 */
#include "wingui/Window.h"

#include "wingui/MessageLoop.h"
#include "win32/DebugLog.h"

#include <vector>

namespace wingui {

namespace {

// Posted to a released form's window; its handling destroys the form.
constexpr UINT kReleaseMessage = WM_APP + 0x3F00;

// The list doubles as input and output: its front is the modal window to spare, and each window
// disabled here is appended. A window that was already disabled is not listed, so when modal
// showings nest, the inner one ends without enabling what the outer one disabled.
BOOL CALLBACK DisableOne(HWND hwnd, LPARAM param) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(param);
    const Window* window = Window::FromHandle(hwnd);
    if (hwnd != list->front() && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
        (!window || window->DisabledUnderModal())) {
        EnableWindow(hwnd, FALSE);
        list->push_back(hwnd);
    }
    // TRUE keeps the enumeration going.
    return TRUE;
}

// Disables the visible, enabled top-level windows of this thread but the
// modal one and those made to stay enabled: the tray icon's window, a
// visible popup of no size, keeps its menu working. Hidden ones (the main
// window) are left alone.
std::vector<HWND> DisableTaskWindows(HWND modal) {
    std::vector<HWND> list{modal};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&list));
    // The modal window was only there for DisableOne to compare with; left in, it would be among
    // the windows to enable again.
    list.erase(list.begin());
    return list;
}

// A listed window may have been destroyed while the modal loop ran, hence the IsWindow test.
void EnableTaskWindows(const std::vector<HWND>& list) {
    for (HWND hwnd : list)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

}  // namespace

Window::~Window() { DestroyHandle(); }

ModalOutcome Window::ShowModal() {
    // Reset first, since an outcome left from an earlier showing would end the loop before its
    // first message.
    outcome_ = ModalOutcome::Pending;
    modal_ = true;
    std::vector<HWND> disabled = DisableTaskWindows(handle_);
    ShowWindow(handle_, ShowCommand());
    SetForegroundWindow(handle_);
    while (outcome_ == ModalOutcome::Pending) {
        Application.HandleMessage();
        // Without this test the loop would go on waiting after the application has been told to
        // end.
        if (Application.Terminated()) outcome_ = ModalOutcome::Cancelled;
    }
    // The others first, so that activation can return to the opener.
    EnableTaskWindows(disabled);
    // The handle is null if DestroyHandle ran during the loop.
    if (handle_) ShowWindow(handle_, SW_HIDE);
    modal_ = false;
    return outcome_;
}

void Window::Close() {
    // Only the outcome is set here; ShowModal sees it once the current message has been handled,
    // then enables the other windows and hides this one.
    if (modal_) outcome_ = ModalOutcome::Cancelled;
    else if (handle_) ShowWindow(handle_, SW_HIDE);
}

// Ownership passes to the queue only if the post succeeds. With no window, or when the post fails,
// the unique_ptr still owns the form and destroys it on return.
void Window::Release(std::unique_ptr<Window> form) {
    if (!form) return;
    HWND hwnd = form->Handle();
    if (hwnd && PostMessageW(hwnd, kReleaseMessage, 0, 0)) {
        form.release();  // owned by the posted message from here on
        return;
    }
}

void Window::ShowModalThenRelease(std::unique_ptr<Window> form) {
    form->ShowModal();
    Release(std::move(form));
}

namespace {

// With Alt held a key arrives as WM_SYSKEYDOWN, so Alt+F4 is looked for there and the plain keys
// under WM_KEYDOWN.
bool IsDialogKey(const MSG& msg) {
    if (msg.message == WM_SYSKEYDOWN) return msg.wParam == VK_F4;
    if (msg.message != WM_KEYDOWN) return false;
    return msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN || msg.wParam == VK_TAB || msg.wParam == VK_SPACE;
}

}  // namespace

// A window whose procedure has been replaced by subclassing also yields null, and so does one
// whose pointer DestroyHandle has cleared.
Window* Window::FromHandle(HWND hwnd) {
    // Only windows of this class of objects carry a form pointer.
    if (!hwnd || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &Window::StaticWndProc)
        return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool Window::PreviewKey(const MSG& msg) {
    if (!msg.hwnd || !IsDialogKey(msg)) return false;
    // The key's target is usually a child control; the form is found at the top of its parent
    // chain.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    Window* form = FromHandle(root);
    if (!form || !IsWindowEnabled(root)) return false;
    if (msg.message == WM_SYSKEYDOWN) {
        // Alt+F4: the window's own close request, which each window answers
        // as its close button does, or refuses where closing is not allowed.
        SendMessageW(root, WM_CLOSE, 0, 0);
        return true;
    }
    // Bit 30 tells whether the key was already down: an lParam of 0x00010001 is a first press,
    // 0x40010001 a repeat.
    const bool repeat = (msg.lParam & (1L << 30)) != 0;
    try {
        return form->DialogKey(msg.wParam, repeat);
    } catch (...) {
        win32::DebugLogCaughtException(L"a dialog key");
        // A key whose handler threw counts as used, so the focused control does not act on it as
        // well.
        return true;
    }
}

bool Window::CreateHandle(const CreateOptions& options) {
    const wchar_t* className = options.className;
    enabledUnderModal_ = options.enabledUnderModal;
    Application.SetKeyPreview(&Window::PreviewKey);
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // The class is registered by the first window of its name; later ones find it and share it.
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Window::StaticWndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The system takes a colour index plus one in place of a brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc)) return false;
    }
    // The last argument comes back in WM_NCCREATE, so handle_ is set and hooks already run before
    // this call returns.
    handle_ = CreateWindowExW(options.exStyle, className, Caption.c_str(), options.style, options.left, options.top,
                              options.width, options.height, options.parent, nullptr, instance, this);
    return handle_ != nullptr;
}

// The pointer is cleared before DestroyWindow, whose messages then get the default handling
// instead of reaching an object that may be half destroyed.
void Window::DestroyHandle() {
    if (!handle_) return;
    HWND hwnd = handle_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    handle_ = nullptr;
    DestroyWindow(hwnd);
}

LRESULT Window::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A hook can cause another message to be sent to this window before it returns. The outer
    // message is saved and put back, on an exception too, so that DefaultHandling afterwards still
    // passes on the right one.
    const Message outer = current_;
    current_ = {msg, wParam, lParam};
    struct Restore {
        Message& slot;
        Message saved;
        ~Restore() { slot = saved; }
    } restore{current_, outer};

    const Point point = PointFromLParam(static_cast<std::uint32_t>(lParam));
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBackground() ? 1 : 0;
    case WM_NCHITTEST:
        return OnNcHitTest(point);
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(point);
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(point);
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)) ? TRUE : FALSE;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_COMMAND:
        // A zero lParam means a menu or accelerator, not a control.
        if (lParam != 0 && OnCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        return DefaultHandling();
    case WM_VKEYTOITEM:
        // -2 tells the list box that the key is dealt with, -1 asks for its default action.
        return OnListBoxKey(LOWORD(wParam), reinterpret_cast<HWND>(lParam)) ? -2 : -1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (HBRUSH brush = OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        return DefaultHandling();
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (lParam != 0 && OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
        return DefaultHandling();
    }
    case WM_CONTEXTMENU: {
        // (-1, -1): asked from the keyboard.
        std::optional<Point> screen;
        // The cast drops the upper half of a 64-bit lParam, so that -1 compares equal.
        if (static_cast<DWORD>(lParam) != 0xFFFFFFFFu) screen = point;
        if (OnContextMenu(reinterpret_cast<HWND>(wParam), screen)) return 0;
        return DefaultHandling();
    }
    case WM_QUERYENDSESSION:
        return OnQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        OnEndSession(wParam != 0);
        return 0;
    case WM_TIMECHANGE:
        OnClockChanged();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) OnResumed();
        return TRUE;
    default:
        // The range of RegisterWindowMessageW; a message the hook does not know still reaches
        // OnMessage.
        if (msg >= 0xC000 && msg <= 0xFFFF && OnRegisteredMessage(msg)) return 0;
        return OnMessage(msg, wParam, lParam);
    }
}

LRESULT Window::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, msg, wParam, lParam);
}

LRESULT Window::DefaultHandling() { return DefWindowProcW(handle_, current_.msg, current_.wParam, current_.lParam); }

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->handle_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE, when no object is attached yet.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == kReleaseMessage) {
        // The destructor destroys the window too, so nothing may touch self after this.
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
