/*
 * Looks up what the table says of a category number and decides from a saved mask whether that
 * category is on. The table lookups test the number before they read a row, so a number outside
 * the table gives an empty or false answer.
 */
#include "cleaning/Categories.h"

std::wstring NormalizeMask(std::wstring_view stored) {
    const auto count = static_cast<std::size_t>(kCategoryCount);
    if (stored.empty()) return std::wstring(count, L'1');
    // substr stops at the end of a short mask and resize fills the rest with '1': with seven
    // categories, "010" becomes "0101111".
    std::wstring mask(stored.substr(0, count));
    mask.resize(count, L'1');
    return mask;
}

namespace {

bool CategoryMarked(std::wstring_view mask, int category, wchar_t mark) {
    if (!categories::Exists(category)) return false;
    const auto position = static_cast<std::size_t>(categories::Of(category).maskPosition);
    return position <= mask.size() && mask[position - 1] == mark;
}

}  // namespace

bool CategoryEnabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'1'); }

bool CategoryDisabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'0'); }

namespace categories {

// Does no range check: 0 would wrap to a huge index, so callers test Exists first.
const Row& Of(int category) { return kTable[static_cast<std::size_t>(category - 1)]; }

bool HoldsFiles(int category) { return Exists(category) && !Of(category).registry; }

std::wstring Caption(int category) { return Exists(category) ? Of(category).caption : L""; }

std::wstring Explanation(int category) {
    if (!Exists(category)) return {};
    return std::wstring(Of(category).explanationLead) + Of(category).explanation;
}

std::wstring LinkText(int category) { return Exists(category) ? Of(category).linkText : L""; }

std::vector<std::wstring> FoldersOf(const Locations& where, int category) {
    if (!HoldsFiles(category)) return {};
    const Source& source = Of(category).where;
    // The header's static_assert gives a file row exactly one source, so without a list the folder
    // pointer is set.
    if (source.list) return (where.*source.list).Items();
    const std::wstring& folder = where.*source.folder;
    return folder.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{folder};
}

}  // namespace categories
