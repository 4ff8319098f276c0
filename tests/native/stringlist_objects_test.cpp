// The integer the string list keeps with each entry.
#include <gtest/gtest.h>

#include "base/StringList.h"

TEST(StringListObjects, StayWithTheirEntriesThroughAddStringsAndClear) {
    base::StringList list;
    list.Add(L"plain");
    list.AddObject(L"C:\\T\\a.tmp", 5);
    ASSERT_EQ(list.Count(), 2);
    // An entry added without a number reports 0.
    EXPECT_EQ(list.Objects(0), 0);
    EXPECT_EQ(list.Objects(1), 5);

    base::StringList other;
    other.AddObject(L"C:\\U\\b.tmp", 5);
    other.AddObject(L"C:\\T\\sub\\c.tmp", 4);
    // Appending puts other's two entries at indexes 2 and 3. The number 5 occurs in both lists, so
    // the 4 at index 3 shows that each number travels with its own path.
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
