// The version of the running Windows, for the few places where the program
// must speak to each system in its own terms.
#pragma once

namespace base {

// As the system reports it: 5.0 Windows 2000, 5.1 XP, 5.2 XP x64 and Server
// 2003, 6.0 Vista, 6.1 7, 6.2 8, 6.3 8.1, 10.0 Windows 10 and 11 (the program's
// manifest names them all; without it 8.1 and later would report 6.2).
struct WindowsVersion {
    unsigned Major = 0;
    unsigned Minor = 0;
};

// Vista (6.0) brought the notification-area structure of today.
constexpr bool IsVistaOrLater(WindowsVersion version) { return version.Major >= 6; }

// Windows 7 (6.1) is the first whose reg.exe takes the registry view switches
// as it comes; earlier 64-bit systems got them only with a later update.
constexpr bool IsSevenOrLater(WindowsVersion version) {
    return version.Major > 6 || (version.Major == 6 && version.Minor >= 1);
}

}  // namespace base
