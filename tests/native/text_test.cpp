/*
 * Checks the text helpers on short wide literals, and the string list on paths that differ only in
 * case. Each test builds its own data, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "base/StringList.h"
#include "base/Text.h"

using namespace base;

TEST(Text, TrimRemovesBlanksAndControlCharactersOnly) {
    EXPECT_EQ(Trim(L" \t\r\n1011011\x01 "), L"1011011");
    EXPECT_EQ(Trim(L"   "), L"");
    EXPECT_EQ(Trim(L"a b"), L"a b");
    EXPECT_EQ(Trim(L"\x00a0x\x00a0"), L"\x00a0x\x00a0");  // no-break space is above 32
}

TEST(Text, UpperAsciiChangesOnlyAToZ) {
    EXPECT_EQ(UpperAscii(L"/uninstall"), L"/UNINSTALL");
    EXPECT_EQ(UpperAscii(L"\x00e9t\x00e9"), L"\x00e9T\x00e9");
}

TEST(StringList, LookUpIgnoresCaseAndKeepsOrderAndDuplicates) {
    StringList list;
    list.Add(L"C:\\Windows\\");
    list.Add(L"C:\\A\\");
    list.Add(L"c:\\a\\");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(L"c:\\WINDOWS\\"), 0);
    // Entries 1 and 2 both match when case is ignored; the lower index is returned.
    EXPECT_EQ(list.IndexOf(L"C:\\a\\"), 1);
    EXPECT_EQ(list.IndexOf(L"C:\\B\\"), -1);
    // A line break follows the last entry too, while an empty list gives no text at all.
    EXPECT_EQ(list.Text(), L"C:\\Windows\\\r\nC:\\A\\\r\nc:\\a\\\r\n");

    StringList other;
    other.AddStrings(list);
    other.AddStrings(list);
    EXPECT_EQ(other.Count(), 6);
    EXPECT_EQ(other[3], L"C:\\Windows\\");
    other.Clear();
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(other.Text(), L"");
}
