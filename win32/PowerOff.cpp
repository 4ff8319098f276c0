#include "win32/PowerOff.h"

#include <string>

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

PowerOffCalls PowerOffApi = SystemPowerOffCalls();

namespace {

constexpr DWORD kPowerOffFlags = EWX_POWEROFF;  // no force: programs may still object
constexpr DWORD kReason = 1;                    // other, maintenance, not planned

// Reports the thread's last error, read before anything else can change it.
void ShowError() {
    const DWORD code = GetLastError();
    const std::wstring text = L"Error " + std::to_wstring(static_cast<unsigned long>(code));
    PowerOffApi.MessageBox(PowerOffApi.GetActiveWindow(), text.c_str(), L"Information", MB_ICONERROR);
}

// Enables the shutdown privilege in the process's token; false after an
// error box.
bool EnableShutdownPrivilege() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 276
    PowerOffApi.GetVersionEx(&version);              // its result does not matter
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        ShowError();
        return false;
    }
    win32::KernelHandle token;
    if (!PowerOffApi.OpenProcessToken(PowerOffApi.GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.put())) {
        ShowError();
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    if (!PowerOffApi.LookupPrivilegeValue(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        ShowError();
        return false;
    }
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD returned = 0;
    // A refusal shows up as the power-off request's own error.
    PowerOffApi.AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, &returned);
    return true;
}

}  // namespace

void PowerOff() {
    EnableShutdownPrivilege();
    if (!PowerOffApi.ExitWindowsEx(kPowerOffFlags, kReason)) ShowError();
}
