// The Details window's kept size: its settings value read and written, and
// the size it opens at on a screen of a given work area.
#include <gtest/gtest.h>

#include "ui/DetailsSize.h"

// The accepted form is width, height and a flag of 0 or 1, with no sign, leading blank, or missing
// or extra field. 6400000 is refused although it would fit an int, while 0,0,0 is read: raising a
// size that is too small is left to FitDetailsSize.
TEST(DetailsSize, ReadsOnlyItsOwnForm) {
    struct Case {
        const wchar_t* text;
        std::optional<DetailsSize> size;
    };
    const Case cases[] = {
        {L"640,720,0", DetailsSize{640, 720, false}},
        {L"1920,1040,1", DetailsSize{1920, 1040, true}},
        {L"0,0,0", DetailsSize{0, 0, false}},
        {L"", std::nullopt},
        {L"640,720", std::nullopt},
        {L"640,720,2", std::nullopt},
        {L"640,720,0,", std::nullopt},
        {L"-640,720,0", std::nullopt},
        {L" 640,720,0", std::nullopt},
        {L"6400000,720,0", std::nullopt},
        {L"99999999999999999999,720,0", std::nullopt},
    };
    // The message holds just the code of the text's first character, so rows that start with 6 all
    // report 54; the empty text reports 0, its terminator.
    for (const Case& c : cases) EXPECT_EQ(ReadDetailsSize(c.text), c.size) << static_cast<int>(c.text[0]);
    const DetailsSize size{812, 455, true};
    EXPECT_EQ(DetailsSizeText(size), L"812,455,1");
    EXPECT_EQ(ReadDetailsSize(DetailsSizeText(size)), size);
}

// Width and height are limited separately and the flag passes through unchanged: 2560 by 1400
// shrinks to 1024 by 738, and 10 by 0 grows to the two minimums.
TEST(DetailsSize, OpensWithinTheWorkAreaAndNeverBelowTheSmallest) {
    struct Case {
        const char* what;
        DetailsSize saved;
        int areaWidth, areaHeight;
        DetailsSize opened;
    };
    const Case cases[] = {
        {"as saved", {700, 500, false}, 1024, 738, {700, 500, false}},
        {"saved on a larger screen", {2560, 1400, true}, 1024, 738, {1024, 738, true}},
        {"too small", {10, 0, false}, 1024, 738, {kDetailsMinWidth, kDetailsMinHeight, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitDetailsSize(c.saved, c.areaWidth, c.areaHeight), c.opened) << c.what;
}
