#include "settings/Settings.h"

std::wstring NormalizeMask(std::wstring_view stored) {
    return stored.size() == kCategoryCount ? std::wstring(stored) : std::wstring(kCategoryCount, L'1');
}

namespace {

bool CategoryMarked(std::wstring_view mask, int category, wchar_t mark) {
    return category >= 1 && static_cast<size_t>(category) <= mask.size() && mask[category - 1] == mark;
}

}  // namespace

bool CategoryEnabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'1'); }

bool CategoryDisabled(std::wstring_view mask, int category) { return CategoryMarked(mask, category, L'0'); }

std::wstring QuoteCommandPath(std::wstring_view path) {
    return L"\"" + std::wstring(path) + L"\"";
}
