// The rules of the stored category mask.
#include <gtest/gtest.h>

#include "cleaning/Categories.h"

TEST(Mask, OnlySevenCharacterTextsAreUsed) {
    EXPECT_EQ(NormalizeMask(L"1010101"), L"1010101");
    EXPECT_EQ(NormalizeMask(L"1x10101"), L"1x10101");  // characters are not validated
    for (const wchar_t* bad : {L"", L"10101", L"101010101", L"111111"})
        EXPECT_EQ(NormalizeMask(bad), L"1111111") << testing::PrintToString(std::wstring(bad));
}

TEST(Mask, OnlyTheCharacterOneEnablesACategory) {
    const std::wstring mask = L"1x01110";
    const bool expected[] = {true, false, false, true, true, true, false};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(CategoryEnabled(mask, k), expected[k - 1]) << k;
    EXPECT_FALSE(CategoryEnabled(mask, 0));
    EXPECT_FALSE(CategoryEnabled(mask, 8));
}
