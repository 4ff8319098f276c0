// A path too wide for its column, shortened in its middle: whole folder
// names at both ends while they fit, characters from the middle when not.
#include <gtest/gtest.h>

#include <string>

#include "wingui/MiddleEllipsis.h"

using wingui::ShortenInMiddle;

TEST(MiddleEllipsis, KeepsBothEndsOfAPath) {
    // One unit of width a character, the ellipsis too.
    const auto width = [](std::wstring_view text) { return static_cast<int>(text.size()); };
    const std::wstring path = L"C:\\users\\me\\AppData\\Local\\Temp\\cache\\chunk10";
    struct Case {
        const char* what;
        std::wstring text;
        int room;
        std::wstring shown;
    };
    const Case cases[] = {
        {"fits: whole", path, static_cast<int>(path.size()), path},
        {"folders from both ends, the last ones first", path, 27, L"C:\\users\\me\\\x2026\\cache\\chunk10"},
        {"a folder less at the beginning when the next does not fit", path, 26, L"C:\\users\\\x2026\\cache\\chunk10"},
        {"the drive and the name at the least", path, 12, L"C:\\\x2026\\chunk10"},
        {"characters from the middle when not even those fit", path, 10, L"C:\\\x2026" L"hunk10"},
        {"a long name in a short path", L"C:\\Temp\\a-very-long-file-name.tmp", 13, L"C:\\T\x2026" L"name.tmp"},
        {"no folders at all", L"abcdefghij", 5, L"a\x2026hij"},
        {"no room: the ellipsis alone", path, 0, L"\x2026"},
        {"nothing to shorten", L"", 0, L""},
    };
    for (const Case& c : cases) {
        const std::wstring shown = ShortenInMiddle(c.text, c.room, width);
        EXPECT_EQ(shown, c.shown) << c.what;
        if (c.room > 0) EXPECT_LE(width(shown), c.room) << c.what;
    }
}
