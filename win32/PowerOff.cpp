#include "win32/PowerOff.h"

#include <string>

#include "win32/DebugLog.h"
#include "win32/Handles.h"

PowerOffCalls SystemPowerOffCalls() {
    PowerOffCalls calls{};
    calls.GetVersionEx = &::GetVersionExW;
    calls.GetCurrentProcess = &::GetCurrentProcess;
    calls.OpenProcessToken = &::OpenProcessToken;
    calls.LookupPrivilegeValue = &::LookupPrivilegeValueW;
    calls.AdjustTokenPrivileges = &::AdjustTokenPrivileges;
    calls.ExitWindowsEx = &::ExitWindowsEx;
    calls.GetActiveWindow = &::GetActiveWindow;
    calls.MessageBox = &::MessageBoxW;
    return calls;
}

namespace {

constexpr DWORD kPowerOffFlags = EWX_POWEROFF;  // no force: programs may still object
constexpr DWORD kReason = 1;                    // other, maintenance, not planned

// Tells the thread's last error, read before anything else can change it.
void TellError(const PowerOffCalls& calls, PowerOffErrors errors, const wchar_t* step) {
    const DWORD code = GetLastError();
    if (errors == PowerOffErrors::DebugLog) {
        win32::DebugLog(std::wstring(L"power-off: ") + step, code);
        return;
    }
    const std::wstring text = L"Error " + std::to_wstring(static_cast<unsigned long>(code));
    calls.MessageBox(calls.GetActiveWindow(), text.c_str(), L"Information", MB_ICONERROR);
}

// Enables the shutdown privilege in the process's token; false after a
// failing step was told.
bool EnableShutdownPrivilege(const PowerOffCalls& calls, PowerOffErrors errors) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 276
    calls.GetVersionEx(&version);                   // its result does not matter
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        TellError(calls, errors, L"the system is not Windows NT");
        return false;
    }
    win32::KernelHandle token;
    if (!calls.OpenProcessToken(calls.GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.put())) {
        TellError(calls, errors, L"opening the process token");
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    if (!calls.LookupPrivilegeValue(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        TellError(calls, errors, L"looking up the shutdown privilege");
        return false;
    }
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD returned = 0;
    // A refusal shows up as the power-off request's own error.
    calls.AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, &returned);
    return true;
}

}  // namespace

bool PowerOff(const PowerOffCalls& calls, PowerOffErrors errors) {
    EnableShutdownPrivilege(calls, errors);
    if (calls.ExitWindowsEx(kPowerOffFlags, kReason)) return true;
    TellError(calls, errors, L"requesting the power-off");
    return false;
}
