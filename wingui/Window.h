// Base of the program's windows: registers the window class by name, creates
// the system window and routes its messages to the object.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "wingui/Controls.h"

namespace wingui {

// How a modal showing of a window stands: Pending while its loop runs; the
// windows have no OK of their own, every way out of them cancels.
enum class ModalOutcome { Pending, Cancelled };

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return handle_; }
    std::wstring Caption;

    // Shows the window and runs a message loop, through the application's
    // HandleMessage so that its message hook sees every message, until the
    // window is closed. Meanwhile the program's other visible windows take
    // no input, except those made enabledUnderModal (the tray icon's). A
    // terminated application ends the loop as if cancelled.
    ModalOutcome ShowModal();
    ModalOutcome Outcome() const { return outcome_; }
    // Ends a modal showing as cancelled, or hides a window shown otherwise.
    void Close();
    // Destroys the form once the messages already queued have been handled,
    // so that a handler of the form may release it.
    static void Release(std::unique_ptr<Window> form);
    // Shows a window made for this one showing modally, then releases it.
    static void ShowModalThenRelease(std::unique_ptr<Window> form);

    // Offers a key press taken from the queue to the program's window that
    // holds its target, before the focused control sees it: the dialog keys
    // (Esc, Enter, Tab, Space) go to DialogKey, Alt+F4 becomes a close
    // request (WM_CLOSE) of that window. True when the key was used: it is
    // then not dispatched.
    static bool PreviewKey(const MSG& msg);
    // The object behind a window of this class of objects, or null.
    static Window* FromHandle(HWND hwnd);
    // False for a window made to take input under a modal window.
    bool DisabledUnderModal() const { return !enabledUnderModal_; }

protected:
    // What the system window is made with.
    struct CreateOptions {
        const wchar_t* className = nullptr;
        DWORD style = 0;
        DWORD exStyle = 0;
        int left = 0, top = 0, width = 0, height = 0;
        HWND parent = nullptr;
        // Takes input while another window of the program is shown
        // modally (the tray icon's window, whose menu works meanwhile).
        bool enabledUnderModal = false;
    };
    // How ShowModal shows the window: restored, unless a window that keeps
    // its state asks otherwise.
    virtual int ShowCommand() const { return SW_SHOWNORMAL; }
    // Creates the system window of the given class; the object receives its
    // messages through WndProc from then on.
    bool CreateHandle(const CreateOptions& options);
    void DestroyHandle();

    // Every message of the window. The default cracks the parameters of the
    // messages below and calls their typed hooks; any other goes to OnMessage.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Typed hooks. Each default does what the system does with the message
    // (DefWindowProcW).
    virtual void OnPaint() { DefaultHandling(); }
    // True when the hook painted the background itself (or needs none).
    virtual bool OnEraseBackground() { return DefaultHandling() != 0; }
    // screen: the pointer in screen coordinates; returns the HT* code.
    virtual LRESULT OnNcHitTest(Point /*screen*/) { return DefaultHandling(); }
    // A close request: the close box, Alt+F4, another program's WM_CLOSE.
    // The system's default destroys the window.
    virtual void OnClose() { DefaultHandling(); }
    virtual void OnTimer(UINT_PTR /*id*/) { DefaultHandling(); }
    // Mouse input in client coordinates.
    virtual void OnMouseMove(Point /*client*/) { DefaultHandling(); }
    virtual void OnMouseLeave() { DefaultHandling(); }
    virtual void OnLeftButtonDown(Point /*client*/) { DefaultHandling(); }
    virtual void OnLeftButtonUp(Point /*client*/) { DefaultHandling(); }
    // The pointer moved over the window (over: the window under it, which
    // may be a child); true when the hook set the cursor.
    virtual bool OnSetCursor(HWND /*over*/, UINT /*hitTest*/) { return DefaultHandling() != 0; }
    virtual void OnSetFocus() { DefaultHandling(); }
    // A child's notification (WM_COMMAND from a control): true when handled.
    virtual bool OnCommand(UINT /*code*/, HWND /*control*/) { return false; }
    // A key pressed in a list box of the window that asks for its keys
    // (WM_VKEYTOITEM): true when the hook used it, false for the list's own
    // handling.
    virtual bool OnListBoxKey(UINT /*key*/, HWND /*list*/) { return false; }
    // A static control or button about to draw (WM_CTLCOLORSTATIC,
    // WM_CTLCOLORBTN): the brush of its background, or null for the default.
    virtual HBRUSH OnControlColor(HDC /*dc*/, HWND /*control*/) { return nullptr; }
    // A child control's notification (WM_NOTIFY): true when handled, with
    // the answer in result.
    virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // A context menu asked for over the window or a child of it (over): by
    // the mouse at a screen point, or by the keyboard (the Apps key,
    // Shift+F10: no point). True when the hook answered it.
    virtual bool OnContextMenu(HWND /*over*/, std::optional<Point> /*screen*/) { return false; }
    // The session asks to end, then ends (ending) or goes on.
    virtual bool OnQueryEndSession() { return DefaultHandling() != 0; }
    virtual void OnEndSession(bool /*ending*/) { DefaultHandling(); }
    // The system clock was set; the computer woke from sleep (told to a
    // top-level window).
    virtual void OnClockChanged() {}
    virtual void OnResumed() {}
    // A message registered by name (RegisterWindowMessageW, 0xC000 to
    // 0xFFFF) whose parameters carry nothing: true when the window knows it.
    virtual bool OnRegisteredMessage(UINT /*msg*/) { return false; }
    // Any message without a typed hook; the default passes it to DefWindowProcW.
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The system's handling of the message being handled now, with its own
    // parameters.
    LRESULT DefaultHandling();
    // The dialog keys of the window, Esc, Enter, Tab and Space, wherever the
    // focus is inside it; repeat: the key is held down. True when the key
    // was used.
    virtual bool DialogKey(WPARAM /*key*/, bool /*repeat*/) { return false; }

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    struct Message {
        UINT msg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    Message current_;  // the message the hooks are handling, for DefaultHandling
    HWND handle_ = nullptr;
    bool enabledUnderModal_ = false;
    bool modal_ = false;
    ModalOutcome outcome_ = ModalOutcome::Pending;
};

}  // namespace wingui
