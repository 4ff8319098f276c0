// Test-only look into the program's windows from another process of the
// same prefix, for the end-to-end scripts:
//   peek rect <class>    left top right bottom of the visible window of that class
//   peek memo            the lines of the item-list window's text box
//   peek text <class>    the caption of the visible window of that class
// Exit code 1 when no such window is visible.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND VisibleWindow(const wchar_t* className) {
    for (HWND hwnd = FindWindowW(className, nullptr); hwnd; hwnd = FindWindowExW(nullptr, hwnd, className, nullptr))
        if (IsWindowVisible(hwnd)) return hwnd;
    return nullptr;
}

void PrintUtf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring WindowText(HWND hwnd) {
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    if (command == L"memo") {
        HWND list = VisibleWindow(L"TForm2b");
        HWND edit = list ? FindWindowExW(list, nullptr, L"Edit", nullptr) : nullptr;
        if (!edit) return 1;
        PrintUtf8(WindowText(edit));
        return 0;
    }
    if (argc < 3) return 2;
    HWND hwnd = VisibleWindow(argv[2]);
    if (!hwnd) return 1;
    if (command == L"rect") {
        RECT r;
        GetWindowRect(hwnd, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == L"text") {
        PrintUtf8(WindowText(hwnd) + L"\n");
        return 0;
    }
    return 2;
}
