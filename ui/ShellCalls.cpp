#include "ui/ShellCalls.h"

#include "win32/DebugLog.h"
#include "win32/Handles.h"

ShellCalls SystemShellCalls() {
    ShellCalls calls{};
    calls.ShellExecute = &::ShellExecuteW;
    calls.ShellExecuteEx = &::ShellExecuteExW;
    // The real walk starts the editor through the real shell.
    calls.OpenRegeditAt = [](const std::wstring& keyPath) { ::OpenRegeditAt(keyPath); };
    return calls;
}

namespace {

HWND FindRegedit() { return FindWindowW(L"RegEdit_RegEdit", nullptr); }

// Starts the editor from the Windows folder, never through the search path,
// and waits briefly until it takes input.
void StartRegedit(const ShellCalls& shell) {
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    std::wstring path(windows, length);
    if (path.back() != L'\\') path += L'\\';
    path += L"regedit.exe";

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!shell.ShellExecuteEx(&info)) {
        win32::DebugLog(L"starting " + path, GetLastError());
        return;
    }
    win32::KernelHandle process(info.hProcess);
    if (process) WaitForInputIdle(process.get(), 200);
}

void SendKey(HWND tree, UINT msg, WPARAM key) { SendMessageW(tree, msg, key, 0); }

}  // namespace

void OpenRegeditAt(const std::wstring& keyPath, const ShellCalls& shell) {
    HWND editor = FindRegedit();
    if (!editor) {
        StartRegedit(shell);
        editor = FindRegedit();
    }
    // Without the editor there is nothing to walk; a search below a null
    // window would look among every top-level window instead.
    if (!editor) return;
    ShowWindow(editor, SW_SHOWNORMAL);
    HWND tree = FindWindowExW(editor, nullptr, L"SysTreeView32", nullptr);
    if (!tree) return;
    SetForegroundWindow(tree);
    // Up to the root item, then open it.
    for (int i = 0; i < 30; ++i) SendKey(tree, WM_KEYDOWN, VK_LEFT);
    Sleep(100);
    SendKey(tree, WM_KEYDOWN, VK_RIGHT);
    Sleep(100);
    // Type-ahead selects each part; a backslash opens the part selected so far.
    for (wchar_t c : keyPath) {
        if (c == L'\\') {
            SendKey(tree, WM_KEYDOWN, VK_RIGHT);
            Sleep(100);
        } else {
            SendKey(tree, WM_CHAR, c);
        }
    }
}
