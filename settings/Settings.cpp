#include "settings/Settings.h"

std::wstring QuoteCommandPath(std::wstring_view path) {
    return L"\"" + std::wstring(path) + L"\"";
}
