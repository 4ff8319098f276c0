// The autostart entry at start-up after an uninstall that kept the settings.
#include <gtest/gtest.h>

#include "settings/AutostartRules.h"

using autostart::OnStart;

TEST(AutostartOnStart, OnlyTheUninstallersMarkBringsTheEntryBack) {
    struct Case {
        bool marked;
        bool entryExists;
        OnStart expected;
    };
    const Case cases[] = {
        // The user cleared "Start with Windows" or removed the entry by other
        // means: it is never written behind their back.
        {false, false, OnStart::Nothing},
        {false, true, OnStart::Nothing},
        // Reinstalled after an uninstall that took the entry away.
        {true, false, OnStart::WriteEntry},
        // The wizard already wrote it (or another copy did): only the mark goes.
        {true, true, OnStart::DropMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marked " << c.marked << ", entry " << c.entryExists);
        EXPECT_EQ(autostart::AutostartOnStart(c.marked, c.entryExists), c.expected);
    }
}
