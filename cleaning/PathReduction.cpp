#include "cleaning/PathReduction.h"

#include <array>
#include <string_view>

#include "base/Text.h"

namespace {

constexpr size_t npos = std::wstring::npos;

// 1-based position of the first occurrence, 0 when there is none.
size_t Pos(std::wstring_view needle, std::wstring_view text) {
    const size_t at = text.find(needle);
    return at == npos ? 0 : at + 1;
}

std::wstring Left(const std::wstring& s, size_t count) { return s.substr(0, count); }

// An extension ends a name only where the text ends or an argument, an
// index or an option begins: App.DLLs, Some.Exec and old.dllcache are
// folder names, not program files.
bool EndsAName(const std::wstring& s, size_t after) {
    return after >= s.size() || s[after] <= L' ' || s[after] == L',' || s[after] == L'/';
}

// 1-based position of the first occurrence of extension that ends a name, 0 when there is none.
size_t PosOfExtension(std::wstring_view extension, const std::wstring& upper) {
    for (size_t at = upper.find(extension); at != npos; at = upper.find(extension, at + 1))
        if (EndsAName(upper, at + extension.size())) return at + 1;
    return 0;
}

}  // namespace

std::wstring ReduceToTargetPath(const std::wstring& text,
                                const std::function<std::wstring(const std::wstring&)>& expand) {
    std::wstring s = base::Trim(text);
    if (s.empty()) return s;
    if (s.find(L'%') != npos) s = expand(s);

    std::erase(s, L'"');

    // Start at the drive letter of the first full path.
    const size_t a = Pos(L":\\", s);
    if (a > 2) s.erase(0, a - 2);

    // Cut before the drive letter of a second path.
    if (s.size() > 2) {
        const size_t b = Pos(L":\\", std::wstring_view(s).substr(2));
        if (b > 2) s = Left(s, b);
    }

    static constexpr std::array<std::wstring_view, 8> kExtensions = {L".EXE", L".DLL", L".BAT", L".CMD",
                                                                     L".CPL", L".APL", L".BPL", L".OCX"};
    for (const auto extension : kExtensions) {
        const size_t p = PosOfExtension(extension, base::UpperAscii(s));
        if (p > 0) s = Left(s, p + 3);
    }

    if (base::UpperAscii(Left(s, 6)) == L"START ") s.erase(0, 6);

    const size_t pipeComma = s.find(L"|,");
    if (pipeComma != npos) s = Left(s, pipeComma);

    // A resource index or entry point after a comma.
    const size_t r = Pos(L",", s);
    if (r > 0) {
        if (r < Pos(L":", s)) s.erase(0, r);
        const size_t lastDot = s.rfind(L'.');
        const size_t dotPos = lastDot == npos ? 0 : lastDot + 1;
        if (dotPos < r) s = Left(s, dotPos + 3);
    }
    return s;
}
