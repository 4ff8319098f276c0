// Which paths a folder listing may answer for.
#include <gtest/gtest.h>

#include <string>

#include "cleaning/registry/CachedPath.h"

// A path is split only if its last part can be looked up in a listing of its folder just as
// written. Where Windows might read the text differently, the result is empty and the caller has
// to ask the system.
TEST(CacheablePath, SplitsPlainPathsAndLeavesTheRestToTheSystem) {
    struct Case {
        std::wstring path;
        bool cacheable;
        // The folder keeps its closing backslash and both parts keep their case, so folder and
        // name joined give the path again.
        std::wstring folder, name;
    };
    // The two long rows sit on either side of the limit: 3 + 253 + 4 characters make 260 and are
    // refused, while 3 + 252 + 4 make 259 and pass, since MAX_PATH also counts the closing null.
    const Case cases[] = {
        {L"C:\\Gone\\app.exe", true, L"C:\\Gone\\", L"app.exe"},
        {L"d:\\a\\b c\\Tool.DLL", true, L"d:\\a\\b c\\", L"Tool.DLL"},
        {L"C:\\app.exe", true, L"C:\\", L"app.exe"},
        {L"C:\\Program Files\\PROGRA~1.EXE", false, L"", L""},  // a short name
        {L"C:\\PROGRA~1\\app.exe", true, L"C:\\PROGRA~1\\", L"app.exe"},  // the folder is listed as the system finds it
        {L"C:\\Gone\\app.exe.", false, L"", L""},               // the system drops a trailing dot
        {L"C:\\Gone\\app.exe ", false, L"", L""},
        {L"C:\\Gone.\\app.exe", false, L"", L""},
        {L"C:\\Gone\\..\\app.exe", false, L"", L""},
        {L"C:\\Gone\\.\\app.exe", false, L"", L""},
        {L"C:\\Gone\\\\app.exe", false, L"", L""},
        {L"C:\\Gone\\", false, L"", L""},
        {L"C:\\Gone\\a?p.exe", false, L"", L""},
        {L"C:\\Gone\\a*.exe", false, L"", L""},
        {L"C:\\Gone\\app.exe:stream", false, L"", L""},
        {L"C:\\Gone/app.exe", false, L"", L""},
        {L"C:\\Gone\\a\"b.exe", false, L"", L""},
        {L"C:\\Gone\\a\tb.exe", false, L"", L""},
        {L"C:\\$Extend\\app.exe", true, L"C:\\$Extend\\", L"app.exe"},
        {L"C:\\$MFT", false, L"", L""},
        {L"C:\\Gone\\nul.exe", false, L"", L""},  // device names
        {L"C:\\Gone\\CON", false, L"", L""},
        {L"C:\\Gone\\com1.txt", false, L"", L""},
        {L"C:\\Gone\\Lpt9.log", false, L"", L""},
        {L"C:\\Gone\\aux", false, L"", L""},
        {L"C:\\Gone\\clock$", false, L"", L""},
        {L"C:\\Gone\\comet.exe", false, L"", L""},  // left to the system as well: it starts like COM
        {L"C:\\Gone\\no.exe", true, L"C:\\Gone\\", L"no.exe"},
        {L"app.exe", false, L"", L""},            // relative
        {L"C:app.exe", false, L"", L""},
        {L"\\\\server\\share\\app.exe", false, L"", L""},
        {L"\\\\?\\C:\\app.exe", false, L"", L""},
        {L"1:\\app.exe", false, L"", L""},
        {L"", false, L"", L""},
        {L"C:\\" + std::wstring(253, L'a') + L".exe", false, L"", L""},  // 260 characters: MAX_PATH
        {L"C:\\" + std::wstring(252, L'a') + L".exe", true, L"C:\\", std::wstring(252, L'a') + L".exe"},
    };
    for (const auto& c : cases) {
        const auto parts = CacheablePath(c.path);
        // A wrong verdict ends the whole test, so later rows are not tried. PrintToString puts the
        // path in quotes, which makes a trailing space visible.
        ASSERT_EQ(parts.has_value(), c.cacheable) << testing::PrintToString(c.path);
        if (!parts) continue;
        EXPECT_EQ(parts->Folder, c.folder);
        EXPECT_EQ(parts->Name, c.name);
    }
}
