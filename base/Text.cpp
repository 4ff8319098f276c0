#include "base/Text.h"

#include <algorithm>

#include "base/TextCase.h"

namespace base {

std::wstring Trim(std::wstring_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] <= L' ') ++first;
    while (last > first && text[last - 1] <= L' ') --last;
    return std::wstring(text.substr(first, last - first));
}

std::wstring UpperAscii(std::wstring_view text) {
    std::wstring out(text);
    for (auto& ch : out)
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    return out;
}

std::wstring UpperCase(std::wstring_view text) {
    std::wstring out(text);
    // ASCII's invariant upper case is its own: most paths and names need no
    // call to the system, which a scan would pay for every file.
    if (std::all_of(out.begin(), out.end(), [](wchar_t c) { return c < 0x80; })) {
        for (wchar_t& c : out)
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        return out;
    }
    return platform::UpperCaseBeyondAscii(text);
}

bool SameText(std::wstring_view a, std::wstring_view b) { return platform::SameText(a, b); }

std::wstring WithoutTrailingSeparator(std::wstring_view path) {
    const size_t last = path.find_last_not_of(L"\\/");
    if (last == std::wstring_view::npos || path[last] == L':' || path[last] == L'?') return std::wstring(path);
    return std::wstring(path.substr(0, last + 1));
}

std::wstring IncludeTrailingBackslash(std::wstring_view text) {
    std::wstring out(text);
    if (out.empty() || out.back() != L'\\') out += L'\\';
    return out;
}

std::string Utf16LeTextFile(const std::vector<std::wstring>& lines) {
    std::string bytes = "\xFF\xFE";
    const auto put = [&](wchar_t ch) {
        const auto unit = static_cast<unsigned>(ch) & 0xFFFFu;
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    };
    for (const auto& line : lines) {
        for (wchar_t ch : line) put(ch);
        put(L'\r');
        put(L'\n');
    }
    return bytes;
}

}  // namespace base
