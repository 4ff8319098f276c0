/*
 * Checks how a command line is split into arguments and how the first one after the program
 * becomes an upper-case switch. A table drives ParseCmdSwitch, ParamStr is then read by index, and
 * QuoteCommandPath's result goes back through ParamStr, so quoting and splitting have to agree.
 */
#include <gtest/gtest.h>

#include "base/CommandLine.h"

struct SwitchCase {
    const wchar_t* commandLine;
    const wchar_t* expectedSwitch;
    bool uninstall;
};

// An empty quoted argument still takes the first place, so in `"" /uninstall` the switch is empty
// and the later word is not looked at. Blanks and tabs are trimmed even where quotes kept them
// inside the argument.
TEST(CmdSwitch, OnlyTheTrimmedUpperCasedFirstArgumentCounts) {
    const SwitchCase cases[] = {
        {L"C:\\Vesperlock\\Vesperlock.exe", L"", false},
        {L"\"C:\\Program Files\\Vesperlock\\Vesperlock.exe\" /UNINSTALL", L"/UNINSTALL", true},
        {L"Vesperlock.exe /uninstall", L"/UNINSTALL", true},
        {L"Vesperlock.exe /UnInstall", L"/UNINSTALL", true},
        {L"Vesperlock.exe \"  /uninstall  \"", L"/UNINSTALL", true},
        {L"Vesperlock.exe \"/uninstall\t\"", L"/UNINSTALL", true},
        {L"Vesperlock.exe\t/uninstall\t", L"/UNINSTALL", true},
        {L"Vesperlock.exe /uninstallx", L"/UNINSTALLX", false},
        {L"Vesperlock.exe /other /uninstall", L"/OTHER", false},
        {L"Vesperlock.exe \"\" /uninstall", L"", false},
        {L"Vesperlock.exe    ", L"", false},
        {L"\"C:\\a b\\Vesperlock.exe\"", L"", false},
    };
    for (const auto& c : cases) {
        const std::wstring parsed = ParseCmdSwitch(c.commandLine);
        EXPECT_EQ(parsed, c.expectedSwitch) << testing::PrintToString(std::wstring(c.commandLine));
        // The whole switch is compared, so /UNINSTALLX, which merely begins with it, must not
        // count.
        EXPECT_EQ(parsed == L"/UNINSTALL", c.uninstall) << testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST(CmdSwitch, ParamStrGroupsQuotedBlanks) {
    EXPECT_EQ(ParamStr(L"\"C:\\a b\\x.exe\" one \"two three\"", 0), L"C:\\a b\\x.exe");
    EXPECT_EQ(ParamStr(L"\"C:\\a b\\x.exe\" one \"two three\"", 2), L"two three");
    EXPECT_EQ(ParamStr(L"x.exe one", 5), L"");
}

TEST(QuoteCommandPath, APathWithBlanksStaysOneArgument) {
    const std::wstring path = L"C:\\Program Files\\Vesperlock\\Vesperlock.exe";
    EXPECT_EQ(QuoteCommandPath(path), L"\"" + path + L"\"");
    EXPECT_EQ(ParamStr(QuoteCommandPath(path) + L" /AUTO", 0), path);
}
