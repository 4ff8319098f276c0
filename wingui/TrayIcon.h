// Notification-area icon with its own hidden message window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "wingui/TrayIconRules.h"
#include "wingui/Window.h"

namespace wingui {

class TrayIcon : private Window {
public:
    TrayIcon();
    ~TrayIcon() override;

    std::wstring Hint;
    HICON Icon = nullptr;  // not owned
    std::function<void()> OnClick;
    // Right click: the point is the cursor position in screen coordinates.
    std::function<void(POINT)> OnPopup;
    // A click on the balloon notice.
    std::function<void()> OnBalloonClick;

    // Adds the icon to the notification area, or removes it.
    // A failed addition is retried every second until it succeeds.
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    // Shows a balloon notice with an information icon at the tray icon.
    void ShowBalloon(const std::wstring& title, const std::wstring& text);
    HWND Window() const { return Handle(); }

private:
    // The icon's notifications (the mouse on the icon, a click on the balloon).
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnIconEvent(UINT event);
    // The retry of a failed addition.
    void OnTimer(UINT_PTR id) override;
    // The shell restarted (TaskbarCreated): the icon goes back.
    bool OnRegisteredMessage(UINT msg) override;
    bool Notify(DWORD action);

    const TrayIconRules rules_;  // what the running system's notification area accepts
    bool visible_ = false;  // the icon is in the notification area
    bool wanted_ = false;   // it should be
    bool swallowNextUp_ = false;
    UINT taskbarCreated_ = 0;
};

}  // namespace wingui
