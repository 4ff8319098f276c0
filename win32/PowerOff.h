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

// How a failing step is told.
enum class PowerOffErrors : unsigned char {
    Box,       // "Error <code>" in a box owned by the active window: someone is there to read it
    DebugLog,  // a debug-log line with the step and the code: a run nobody watches
};

// Enables the shutdown privilege, then requests a power-off. Each failing
// step is told as errors says; the power-off is requested in any case.
// True when Windows took the request.
bool PowerOff(const PowerOffCalls& calls = SystemPowerOffCalls(), PowerOffErrors errors = PowerOffErrors::Box);
