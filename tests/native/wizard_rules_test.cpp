// The setup wizard's rules without a window: boxes and mask, the moves
// between the pages, and page 3's effect on the autostart entry.
#include <gtest/gtest.h>

#include <string>

#include "ui/WizardRules.h"

using wizard::AutostartChange;
using wizard::Boxes;
using wizard::Move;
using wizard::Page;
using wizard::Step;

TEST(WizardBoxes, OnlyTheCharacterOneTicksABox) {
    struct Case {
        const wchar_t* mask;
        Boxes boxes;
        const wchar_t* saved;  // what saving those boxes stores
    };
    const Case cases[] = {
        {L"1111111", {true, true, true, true, true, true, true}, L"1111111"},
        {L"0000000", {}, L"0000000"},
        {L"1010101", {true, false, true, false, true, false, true}, L"1010101"},
        // Characters other than '0' and '1' clear their box; saving then stores '0'.
        {L"1x0111?", {true, false, false, true, true, true, false}, L"1001110"},
        // A short mask clears the missing boxes (in use it has one character per category).
        {L"11", {true, true, false, false, false, false, false}, L"1100000"},
        {L"", {}, L"0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.mask)));
        EXPECT_EQ(wizard::BoxesFromMask(c.mask), c.boxes);
        EXPECT_EQ(wizard::MaskFromBoxes(wizard::BoxesFromMask(c.mask)), std::wstring(c.saved));
    }
}

TEST(WizardBoxes, EveryBoxSavesItsOwnCharacter) {
    for (int k = 0; k < kCategoryCount; ++k) {
        Boxes boxes{};
        boxes[k] = true;
        std::wstring expected(kCategoryCount, L'0');
        expected[static_cast<size_t>(categories::Of(k + 1).maskPosition - 1)] = L'1';
        EXPECT_EQ(wizard::MaskFromBoxes(boxes), expected) << "box " << k + 1;
        EXPECT_EQ(wizard::BoxesFromMask(expected), boxes) << "box " << k + 1;
    }
}

TEST(WizardNavigation, EveryPageAndMove) {
    struct Case {
        Page from;
        Move move;
        std::optional<Step> step;
    };
    const Case cases[] = {
        // "Next" loads the boxes from the mask.
        {Page::Welcome, Move::Next, Step{Page::Categories, true, false}},
        {Page::Welcome, Move::Forward, std::nullopt},
        {Page::Welcome, Move::Back, std::nullopt},
        // Back to page 1 keeps unsaved boxes; forward presets the startup box.
        {Page::Categories, Move::Back, Step{Page::Welcome, false, false}},
        {Page::Categories, Move::Forward, Step{Page::Startup, false, true}},
        {Page::Categories, Move::Next, std::nullopt},
        // Back from page 3 replaces unsaved boxes by the mask in memory.
        {Page::Startup, Move::Back, Step{Page::Categories, true, false}},
        {Page::Startup, Move::Forward, std::nullopt},
        {Page::Startup, Move::Next, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from page " << static_cast<int>(c.from) << ", move "
                                        << static_cast<int>(c.move));
        EXPECT_EQ(wizard::Navigate(c.from, c.move), c.step);
    }
}

TEST(WizardAutostart, ATickedBoxAlwaysWritesAClearedOneRemovesOnlyWhatExists) {
    EXPECT_EQ(wizard::AutostartFor(true, false), AutostartChange::Write);
    EXPECT_EQ(wizard::AutostartFor(true, true), AutostartChange::Write) << "rewritten with the current path";
    EXPECT_EQ(wizard::AutostartFor(false, true), AutostartChange::Remove);
    EXPECT_EQ(wizard::AutostartFor(false, false), AutostartChange::Keep);
}

TEST(WizardSaving, AFailedWriteIsAlwaysToldASavingOnlyWhenReported) {
    const std::optional<std::wstring> saved = L"Options are saved!";
    const std::optional<std::wstring> failed = L"The options could not be saved.";
    EXPECT_EQ(wizard::SavingMessage(true, true), saved);
    EXPECT_EQ(wizard::SavingMessage(true, false), std::nullopt) << "page 3 saves silently when untouched";
    EXPECT_EQ(wizard::SavingMessage(false, true), failed);
    EXPECT_EQ(wizard::SavingMessage(false, false), failed);
}
