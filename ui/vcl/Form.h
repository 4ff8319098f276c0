// Base of the program's windows: registers the window class by name, creates
// the system window and routes its messages to the object.
#pragma once

#include <windows.h>

#include <string>

namespace vcl {

class TForm {
public:
    TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    HWND Handle() const { return handle_; }
    std::wstring Caption;

protected:
    // Creates the system window of the given class; the object receives its
    // messages through WndProc from then on.
    bool CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, int left, int top, int width,
                      int height, HWND parent = nullptr);
    void DestroyHandle();

    // Messages of the window; the default passes them to DefWindowProcW.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND handle_ = nullptr;
};

}  // namespace vcl
