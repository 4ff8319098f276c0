#include "wingui/TrayIconRules.h"

namespace wingui {

namespace {
// XP's shortest balloon: the closest it comes to the 5 seconds that later
// systems show one for by default.
constexpr unsigned kXpBalloonTimeoutMs = 10000;
}  // namespace

TrayIconRules TrayIconRulesFor(base::WindowsVersion version) {
    if (base::IsVistaOrLater(version)) return {NotifyIconSize::Full, 0};
    return {NotifyIconSize::UpToInfoFlags, kXpBalloonTimeoutMs};
}

}  // namespace wingui
