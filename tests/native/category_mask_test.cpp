// The rules of the stored category mask.
#include <gtest/gtest.h>

#include "cleaning/Categories.h"

namespace {

// A negative count would turn into a huge size, so the rows below need kCategoryCount to be at
// least 5.
std::wstring Ones(int n) { return std::wstring(static_cast<size_t>(n), L'1'); }
std::wstring Zeros(int n) { return std::wstring(static_cast<size_t>(n), L'0'); }

}  // namespace

// The stored mask is fitted to the current number of categories: a short one is filled up with 1,
// a long one is cut at the end, and the characters it keeps are not changed.
TEST(Mask, KnownPositionsKeepTheChoiceAndNewOnesStartOn) {
    struct Case {
        const char* what;
        std::wstring stored;
        std::wstring used;
    };
    const Case cases[] = {
        {"missing or empty", L"", Ones(kCategoryCount)},
        {"one per category", Zeros(kCategoryCount), Zeros(kCategoryCount)},
        {"characters are not validated", L"1x" + Zeros(kCategoryCount - 2), L"1x" + Zeros(kCategoryCount - 2)},
        // Saved when there were fewer categories: the ones added since are on.
        {"one category fewer", Zeros(kCategoryCount - 1), Zeros(kCategoryCount - 1) + L"1"},
        {"five categories", L"01010", L"01010" + Ones(kCategoryCount - 5)},
        {"one category", L"0", L"0" + Ones(kCategoryCount - 1)},
        // Saved by a later version with more categories: the known ones are read.
        {"two categories more", Zeros(kCategoryCount) + L"11", Zeros(kCategoryCount)},
        {"one more, its character odd", L"01" + Ones(kCategoryCount - 2) + L"x", L"01" + Ones(kCategoryCount - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NormalizeMask(c.stored), c.used) << testing::PrintToString(c.stored);
    }
}

// Written out for seven categories, unlike the table above: five characters gain "11" and nine
// lose their last two. A change in the number of categories means new texts here.
TEST(Mask, TheMasksOfThisVersion) {
    EXPECT_EQ(NormalizeMask(L"1010101"), L"1010101");
    EXPECT_EQ(NormalizeMask(L"10101"), L"1010111");
    EXPECT_EQ(NormalizeMask(L"101010101"), L"1010101");
}

TEST(Mask, OnlyTheCharacterOneEnablesACategory) {
    const std::wstring mask = L"1x01110";
    const bool expected[] = {true, false, false, true, true, true, false};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(CategoryEnabled(mask, k), expected[k - 1]) << k;
    // Categories count from 1. A number outside the range is simply not enabled, rather than read
    // from outside the mask.
    EXPECT_FALSE(CategoryEnabled(mask, 0));
    EXPECT_FALSE(CategoryEnabled(mask, kCategoryCount + 1));
}
