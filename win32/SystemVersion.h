// What the running system is: its version and whether it is 64-bit.
#pragma once

#include "base/WindowsVersion.h"

namespace win32 {

// The running Windows' version, read once. GetVersionExW tells the truth up to
// Windows 10 and 11 (10.0) because the program's manifest names those
// systems; without it Windows 8.1 and later would say 6.2, which the rules,
// split at Vista and at 7, would not mind.
base::WindowsVersion RunningWindowsVersion();

// True on 64-bit Windows, which keeps a 64-bit registry view (and system
// folder) beside the 32-bit one. A 32-bit process asks IsWow64Process, looked
// up because XP before its second service pack lacks it; without the call
// the system is 32-bit.
bool SystemHas64BitView();

}  // namespace win32
