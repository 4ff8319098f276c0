#include "cleaning/Categories.h"

std::wstring NormalizeMask(std::wstring_view stored) {
    return stored.size() == kCategoryCount ? std::wstring(stored) : std::wstring(kCategoryCount, L'1');
}

namespace {

bool CategoryMarked(std::wstring_view mask, int category, wchar_t mark) {
    return category >= 1 && static_cast<size_t>(category) <= mask.size() && mask[category - 1] == mark;
}

const wchar_t* const kCaptions[kCategoryCount] = {
    L"Files in temporary folders", L"Internet Explorer cache", L"Firefox cache", L"Chrome cache",
    L"Edge cache", L"Opened documents history", L"Temporary registry values",
};

}  // namespace

bool CategoryEnabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'1'); }

bool CategoryDisabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'0'); }

namespace categories {

std::wstring Caption(int category) {
    if (category < 1 || category > kCategoryCount) return {};
    return kCaptions[category - 1];
}

}  // namespace categories
