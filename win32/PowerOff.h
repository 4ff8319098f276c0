// Asks Windows to power the computer off: the last step of "Shutdown".
#pragma once

#include <windows.h>

// The system calls PowerOff makes, handed to it so that tests can watch the
// requests and make steps fail without any request reaching the system.
struct PowerOffCalls {
    decltype(&::GetVersionExW) GetVersionEx;
    decltype(&::GetCurrentProcess) GetCurrentProcess;
    decltype(&::OpenProcessToken) OpenProcessToken;
    decltype(&::LookupPrivilegeValueW) LookupPrivilegeValue;
    decltype(&::AdjustTokenPrivileges) AdjustTokenPrivileges;
    decltype(&::ExitWindowsEx) ExitWindowsEx;
    decltype(&::GetActiveWindow) GetActiveWindow;
    decltype(&::MessageBoxW) MessageBox;
};

// The real calls.
PowerOffCalls SystemPowerOffCalls();

// Enables the shutdown privilege, then requests a power-off. Each failing
// step shows "Error <code>"; the power-off is requested in any case.
void PowerOff(const PowerOffCalls& calls = SystemPowerOffCalls());
