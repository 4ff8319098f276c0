#include "win32/DebugLog.h"

#include <exception>

namespace win32 {

void DebugLog(const std::wstring& what, DWORD error) {
    const std::wstring line = L"Vesperlock: " + what + L" failed, error " + std::to_wstring(error) + L"\n";
    OutputDebugStringW(line.c_str());
}

void DebugLogText(const std::wstring& text) {
    const std::wstring line = L"Vesperlock: " + text + L"\n";
    OutputDebugStringW(line.c_str());
}

void DebugLogRegistryOpen(const std::wstring& keyPath, LSTATUS status) {
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return;
    DebugLog(L"opening registry key " + keyPath, static_cast<DWORD>(status));
}

void DebugLogCaughtException(const wchar_t* where) {
    // Called inside a catch at a window procedure: nothing may leave it.
    try {
        std::wstring what = L"not a standard exception";
        try {
            throw;
        } catch (const std::exception& e) {
            const std::string text = e.what();
            what.assign(text.begin(), text.end());  // the runtime's texts are ASCII
        } catch (...) {
        }
        const std::wstring line = L"Vesperlock: " + std::wstring(where) + L" stopped an exception: " + what + L"\n";
        OutputDebugStringW(line.c_str());
    } catch (...) {
    }
}

void DebugLogShellExecute(const std::wstring& target, HINSTANCE result) {
    // ShellExecuteW returns a pseudo-handle: 32 or less is its error code.
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code > 32) return;
    DebugLog(L"opening " + target, static_cast<DWORD>(code));
}

}  // namespace win32
