/*
 * Asks Windows for its version and, in a 32-bit build, whether the system beneath is 64-bit, and
 * keeps each answer in a function-local static after the first call.
 */
#include "win32/SystemVersion.h"

#include <windows.h>

namespace win32 {

base::WindowsVersion RunningWindowsVersion() {
    static const base::WindowsVersion version = [] {
        OSVERSIONINFOW info{};
        // GetVersionExW fails unless the size is set beforehand.
        info.dwOSVersionInfoSize = sizeof(info);
        if (!GetVersionExW(&info)) return base::WindowsVersion{};
        return base::WindowsVersion{static_cast<unsigned>(info.dwMajorVersion), static_cast<unsigned>(info.dwMinorVersion)};
    }();
    return version;
}

bool SystemHas64BitView() {
    if constexpr (sizeof(void*) == 8) {
        // A 64-bit process can only run on 64-bit Windows.
        return true;
    } else {
        static const bool wow64 = [] {
            using Call = BOOL(WINAPI*)(HANDLE, PBOOL);
            const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
            const Call isWow64Process =
                kernel ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                       : nullptr;
            BOOL result = FALSE;
            // A missing or failed call counts as 32-bit.
            return isWow64Process && isWow64Process(GetCurrentProcess(), &result) && result;
        }();
        return wow64;
    }
}

}  // namespace win32
