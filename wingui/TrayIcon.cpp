#include "wingui/TrayIcon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstddef>

#include "win32/DebugLog.h"
#include "win32/SystemVersion.h"

namespace wingui {

namespace {
constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 1000;

// The structure as Vista and later read it. The program is built with XP's
// headers, whose structure ends at the item's GUID; the balloon's own icon
// follows it there.
struct NotifyIconDataVista {
    NOTIFYICONDATAW data;
    HICON balloonIcon;
};
static_assert(sizeof(NOTIFYICONDATAW) == offsetof(NOTIFYICONDATAW, guidItem) + sizeof(GUID),
              "XP's structure ends at the GUID");
static_assert(offsetof(NotifyIconDataVista, balloonIcon) == sizeof(NOTIFYICONDATAW),
              "the balloon icon follows the GUID");

DWORD StructureSize(NotifyIconSize size) {
    return size == NotifyIconSize::Full ? static_cast<DWORD>(sizeof(NotifyIconDataVista))
                                        : static_cast<DWORD>(NOTIFYICONDATAW_V2_SIZE);
}
}  // namespace

TrayIcon::TrayIcon() : rules_(TrayIconRulesFor(win32::RunningWindowsVersion())) {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A visible window of no size, like an application window: the icon's
    // menu needs a window that can come to the foreground to take the keyboard.
    if (CreateHandle({.className = L"VesperlockTrayWindow",
                      .style = WS_POPUP,
                      .exStyle = WS_EX_TOOLWINDOW,
                      .enabledUnderModal = true}))
        ShowWindow(Handle(), SW_SHOWNA);
}

TrayIcon::~TrayIcon() { SetVisible(false); }

bool TrayIcon::Notify(DWORD action) {
    NotifyIconDataVista full{};
    NOTIFYICONDATAW& data = full.data;
    data.cbSize = StructureSize(rules_.Size);
    data.hWnd = Handle();
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = Icon;
    const size_t tipLength = std::min(Hint.size(), sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    std::copy_n(Hint.c_str(), tipLength, data.szTip);
    if (Shell_NotifyIconW(action, &data)) return true;
    win32::DebugLog(action == NIM_ADD ? L"adding the tray icon" : action == NIM_DELETE ? L"removing the tray icon"
                                                                                : L"changing the tray icon",
             GetLastError());
    return false;
}

void TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    if (!visible_) return;
    NotifyIconDataVista full{};
    NOTIFYICONDATAW& data = full.data;
    data.cbSize = StructureSize(rules_.Size);
    data.hWnd = Handle();
    data.uID = kIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    data.uTimeout = rules_.BalloonTimeoutMs;
    const auto copy = [](const std::wstring& from, wchar_t* to, size_t capacity) {
        std::copy_n(from.c_str(), std::min(from.size(), capacity - 1), to);
    };
    copy(title, data.szInfoTitle, sizeof(data.szInfoTitle) / sizeof(data.szInfoTitle[0]));
    copy(text, data.szInfo, sizeof(data.szInfo) / sizeof(data.szInfo[0]));
    if (!Shell_NotifyIconW(NIM_MODIFY, &data)) win32::DebugLog(L"showing the tray balloon", GetLastError());
}

void TrayIcon::SetVisible(bool visible) {
    if (!Handle() || (visible == wanted_ && visible == visible_)) return;
    wanted_ = visible;
    if (visible) {
        visible_ = Notify(NIM_ADD);
        // The taskbar may not be up yet (early autostart): try again later.
        if (!visible_) SetTimer(Handle(), kRetryTimer, kRetryMs, nullptr);
    } else {
        KillTimer(Handle(), kRetryTimer);
        Notify(NIM_DELETE);
        visible_ = false;
    }
}

LRESULT TrayIcon::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kCallbackMessage) return Window::OnMessage(msg, wParam, lParam);
    // The icon's callback carries the mouse or balloon event in its low word.
    OnIconEvent(LOWORD(lParam));
    return 0;
}

void TrayIcon::OnIconEvent(UINT event) {
    switch (event) {
    case WM_LBUTTONDBLCLK:
        // A double click is one click: its second button release is not another.
        swallowNextUp_ = true;
        break;
    case WM_LBUTTONUP:
        if (swallowNextUp_)
            swallowNextUp_ = false;
        else if (OnClick)
            OnClick();
        break;
    case NIN_BALLOONUSERCLICK:
        if (OnBalloonClick) OnBalloonClick();
        break;
    case WM_RBUTTONUP:
        if (OnPopup) {
            POINT pt{};
            GetCursorPos(&pt);
            OnPopup(pt);
        }
        break;
    default:
        break;
    }
}

void TrayIcon::OnTimer(UINT_PTR id) {
    if (id != kRetryTimer) return Window::OnTimer(id);
    if (wanted_ && !visible_) visible_ = Notify(NIM_ADD);
    if (visible_ || !wanted_) KillTimer(Handle(), kRetryTimer);
}

bool TrayIcon::OnRegisteredMessage(UINT msg) {
    if (msg != taskbarCreated_ || taskbarCreated_ == 0) return false;
    if (wanted_) {
        visible_ = Notify(NIM_ADD);
        if (!visible_) SetTimer(Handle(), kRetryTimer, kRetryMs, nullptr);
    }
    return true;
}

}  // namespace wingui
