/*
 * Trims, folds and compares names and adjusts their trailing separators. PathKey and SamePath
 * share one fold, so two names are the same path exactly when their keys are equal, and a name all
 * in ASCII is folded here without the platform call.
 */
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

namespace {

wchar_t UpperAsciiUnit(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

}  // namespace

std::wstring PathKey(std::wstring_view name) {
    std::wstring key(name);
    // ASCII folds to itself in every table: most names need no call to the
    // system, which a scan would pay for every file.
    if (std::all_of(key.begin(), key.end(), [](wchar_t c) { return c < 0x80; })) {
        for (wchar_t& c : key) c = UpperAsciiUnit(c);
        return key;
    }
    platform::UpperCaseUnits(key.data(), key.size());
    return key;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    // The fold gives one unit for one, so names of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // What lies before i has already matched, so the rest alone is keyed: with the first unit
        // beyond ASCII at index 7 of ten, three units are folded again.
        if (a[i] >= 0x80 || b[i] >= 0x80) return PathKey(a.substr(i)) == PathKey(b.substr(i));
        if (UpperAsciiUnit(a[i]) != UpperAsciiUnit(b[i])) return false;
    }
    return true;
}

std::wstring WithoutTrailingSeparator(std::wstring_view path) {
    const size_t last = path.find_last_not_of(L"\\/");
    // npos means an empty text or separators only. "C:\\" stops at the colon and stays whole;
    // "C:\\Temp\\\\" stops at index 6 and is cut to seven characters.
    if (last == std::wstring_view::npos || path[last] == L':' || path[last] == L'?') return std::wstring(path);
    return std::wstring(path.substr(0, last + 1));
}

std::wstring IncludeTrailingBackslash(std::wstring_view text) {
    std::wstring out(text);
    if (out.empty() || out.back() != L'\\') out += L'\\';
    return out;
}

}  // namespace base
