// What the notification area of each Windows accepts from the tray icon.
#pragma once

#include "base/WindowsVersion.h"

namespace wingui {

// The size the icon's structure (NOTIFYICONDATAW) is handed over with. The
// shell refuses a size it does not know: XP's knows none of Vista's.
enum class NotifyIconSize {
    UpToInfoFlags,  // NOTIFYICONDATAW_V2_SIZE: tip, balloon texts, timeout and flags; Windows 2000 and XP
    Full,           // with the item's GUID and the balloon's own icon: Vista and later
};

struct TrayIconRules {
    NotifyIconSize Size = NotifyIconSize::Full;
    // How long a balloon stays up, in milliseconds. XP reads the field and
    // holds a balloon for 10 to 30 seconds; Vista and later ignore it and
    // take the time from the user's accessibility settings (0 here).
    unsigned BalloonTimeoutMs = 0;
};

// A version that could not be read gets XP's rules: every later system
// accepts XP's size as well.
TrayIconRules TrayIconRulesFor(base::WindowsVersion version);

}  // namespace wingui
