#include "win32/KnownFolders.h"

#include <windows.h>
#include <shlobj.h>

namespace win32 {

std::wstring ModuleFilePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A full buffer may hold a cut path: try again with a larger one.
        if (length < buffer.size()) return buffer.substr(0, length);
        if (buffer.size() >= 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ShellFolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::wstring();
    return buffer;
}

std::wstring LocalAppDataPath(const std::wstring& relative) {
    std::wstring local = ShellFolderPath(CSIDL_LOCAL_APPDATA);
    if (local.empty()) return {};
    if (local.back() == L'\\') local.pop_back();
    return local + L"\\" + relative;
}

}  // namespace win32
