#include "settings/Settings.h"

std::wstring NormalizeMask(std::wstring_view stored) {
    return stored.size() == 7 ? std::wstring(stored) : std::wstring(L"1111111");
}

bool CategoryEnabled(std::wstring_view mask, int category) {
    return category >= 1 && static_cast<size_t>(category) <= mask.size() && mask[category - 1] == L'1';
}

std::wstring QuoteCommandPath(std::wstring_view path) {
    return L"\"" + std::wstring(path) + L"\"";
}
