// The integer the string list keeps with each entry.
#include <gtest/gtest.h>

#include "ui/vcl/StringList.h"

TEST(StringListObjects, StayWithTheirEntriesThroughAddStringsAndClear) {
    vcl::TStringList list;
    list.Add(L"plain");
    list.AddObject(L"C:\\T\\a.tmp", 5);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Objects(0), 0);
    EXPECT_EQ(list.Objects(1), 5);

    vcl::TStringList other;
    other.AddObject(L"C:\\U\\b.tmp", 5);
    other.AddObject(L"C:\\T\\sub\\c.tmp", 4);
    list.AddStrings(other);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], L"C:\\T\\sub\\c.tmp");
    EXPECT_EQ(list.Objects(2), 5);
    EXPECT_EQ(list.Objects(3), 4);

    list.Clear();
    list.Add(L"again");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Objects(0), 0);
}

TEST(StringListSizes, SixtyFourBitSizesStayWithTheirEntries) {
    vcl::TStringList list;
    list.Add(L"unsized");
    list.AddObject(L"big", 3, 5ull * 1024 * 1024 * 1024);
    vcl::TStringList more;
    more.Add(L"plain");
    more.AddObject(L"small", 0, 7);
    list.AddStrings(more);
    EXPECT_EQ(list.Size(0), 0u);
    EXPECT_EQ(list.Size(1), 5ull * 1024 * 1024 * 1024);
    EXPECT_EQ(list.Objects(1), 3);
    EXPECT_EQ(list.Size(2), 0u);
    EXPECT_EQ(list.Size(3), 7u);
    list.Clear();
    list.Add(L"again");
    EXPECT_EQ(list.Size(0), 0u);
}
