#include "base/TextCase.h"

#include <windows.h>

#include <cwctype>

namespace base::platform {

std::wstring UpperCaseBeyondAscii(std::wstring_view text) {
    std::wstring out(text);
    // The invariant mapping, not the user's: a name matches the same way in
    // every language (no dotted capital I in Turkish, say).
    const int length = static_cast<int>(out.size());
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), length, out.data(), length) == length)
        return out;
    out.assign(text);
    for (auto& ch : out) ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return out;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
    if (a.empty() || b.empty()) return a.size() == b.size();
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace base::platform
