/*
 * Runs TrayIconRulesFor over a table of Windows versions and compares the structure size and
 * balloon timeout it returns. Versions before 6.0 expect the size up to the info flags and 10000
 * ms; later ones expect the full size and 0. A version of 0.0 is expected to follow the older
 * rules.
 */
#include <gtest/gtest.h>

#include "wingui/TrayIconRules.h"

using wingui::NotifyIconSize;

TEST(TrayIconRules, StructureSizeAndBalloonByVersion) {
    const struct {
        const char* what;
        base::WindowsVersion version;
        NotifyIconSize size;
        unsigned balloonTimeoutMs;
    } cases[] = {
        {"2000", {5, 0}, NotifyIconSize::UpToInfoFlags, 10000},
        {"XP", {5, 1}, NotifyIconSize::UpToInfoFlags, 10000},
        {"XP x64, Server 2003", {5, 2}, NotifyIconSize::UpToInfoFlags, 10000},
        {"Vista", {6, 0}, NotifyIconSize::Full, 0},
        {"7", {6, 1}, NotifyIconSize::Full, 0},
        {"8.1", {6, 3}, NotifyIconSize::Full, 0},
        {"10 and 11", {10, 0}, NotifyIconSize::Full, 0},
        {"unknown (the version could not be read)", {0, 0}, NotifyIconSize::UpToInfoFlags, 10000},
    };
    for (const auto& c : cases) {
        const wingui::TrayIconRules rules = wingui::TrayIconRulesFor(c.version);
        EXPECT_EQ(rules.Size, c.size) << c.what;
        EXPECT_EQ(rules.BalloonTimeoutMs, c.balloonTimeoutMs) << c.what;
    }
}
