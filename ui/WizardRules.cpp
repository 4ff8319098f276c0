/*
 * Decides what the wizard should do and returns it as plain values, leaving the windows, the
 * saving and the autostart entry to the caller.
 */
#include "ui/WizardRules.h"

namespace wizard {

Boxes BoxesFromMask(std::wstring_view mask) {
    Boxes boxes{};
    for (int k = 1; k <= kCategoryCount; ++k) boxes[static_cast<std::size_t>(k - 1)] = CategoryEnabled(mask, k);
    return boxes;
}

std::wstring MaskFromBoxes(const Boxes& boxes) {
    std::wstring mask(boxes.size(), L'0');
    // Boxes go by category number, characters by maskPosition, which counts from 1: a category
    // with maskPosition 3 sets mask[2]. Positions must stay within 1 to kCategoryCount, or the
    // write would miss the string.
    for (int k = 1; k <= kCategoryCount; ++k)
        if (boxes[static_cast<std::size_t>(k - 1)])
            mask[static_cast<std::size_t>(categories::Of(k).maskPosition - 1)] = L'1';
    return mask;
}

std::optional<Step> Navigate(Page from, Move move) {
    struct Row {
        Page from;
        Move move;
        Step step;
    };
    // Coming back to page 2 from page 3 reloads the boxes: changes that were
    // not applied are dropped. Going back to page 1 keeps them.
    static constexpr Row kTable[] = {
        {Page::Welcome, Move::Next, {Page::Categories, true, false}},
        {Page::Categories, Move::Back, {Page::Welcome, false, false}},
        {Page::Categories, Move::Forward, {Page::Startup, false, true}},
        {Page::Startup, Move::Back, {Page::Categories, true, false}},
    };
    for (const Row& row : kTable)
        if (row.from == from && row.move == move) return row.step;
    // Pairs outside the table, such as Startup with Forward, end here.
    return std::nullopt;
}

AutostartChange AutostartFor(bool ticked, bool entryExists) {
    if (ticked) return AutostartChange::Write;
    return entryExists ? AutostartChange::Remove : AutostartChange::Keep;
}

std::optional<std::wstring> SavingMessage(bool saved, bool reported) {
    // Tested first, so a failure is told even when the page would otherwise stay silent.
    if (!saved) return L"The options could not be saved.";
    if (reported) return L"Options are saved!";
    return std::nullopt;
}

}  // namespace wizard
