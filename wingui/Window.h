// Base of the program's windows: registers the window class by name, creates
// the system window and routes its messages to the object.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace wingui {

// Results of a modal showing.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return handle_; }
    std::wstring Caption;

    // Shows the window and runs a message loop, through the application's
    // HandleMessage so that its message hook sees every message, until
    // ModalResult is set; the program's other visible windows take no input
    // meanwhile. A terminated application ends the loop as if cancelled.
    int ShowModal();
    int ModalResult = mrNone;
    // Ends a modal showing as cancelled, or hides a window shown otherwise.
    void Close();
    // Destroys the form once the messages already queued have been handled,
    // so that a handler of the form may release it.
    static void Release(std::unique_ptr<Window> form);

    // Offers a key press taken from the queue to the program's window that
    // holds its target, before the focused control sees it: the dialog keys
    // (Esc, Enter, Tab, Space) go to DialogKey, Alt+F4 becomes a close
    // request (WM_CLOSE) of that window. True when the key was used: it is
    // then not dispatched.
    static bool PreviewKey(const MSG& msg);

protected:
    // Creates the system window of the given class; the object receives its
    // messages through WndProc from then on.
    bool CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, int left, int top, int width,
                      int height, HWND parent = nullptr);
    void DestroyHandle();

    // Messages of the window; the default passes them to DefWindowProcW.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The dialog keys of the window, Esc, Enter, Tab and Space, wherever the
    // focus is inside it; repeat: the key is held down. True when the key
    // was used.
    virtual bool DialogKey(WPARAM /*key*/, bool /*repeat*/) { return false; }

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND handle_ = nullptr;
    bool modal_ = false;
};

}  // namespace wingui
