/*
 * Splits a path into folder and name when a listing of that folder can answer for the name, and
 * refuses the rest, which FileCheckPass then looks up singly. The tests run from the whole path
 * inward: length, drive root, characters, folder parts, then the stricter ones for the name.
 * Nothing is copied: both views point into the caller's text, which must outlive them.
 */
#include "cleaning/registry/CachedPath.h"

namespace {

constexpr size_t kMaxPath = 260;

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

bool IsPlainPart(std::wstring_view part) {
    if (part.empty() || part == L"." || part == L"..") return false;
    const wchar_t last = part.back();
    return last != L'.' && last != L' ';
}

bool HoldsOnlyNameCharacters(std::wstring_view text) {
    for (wchar_t c : text)
        if (c < 0x20 || std::wstring_view(L"<>:\"/|?*").find(c) != std::wstring_view::npos) return false;
    return true;
}

// CON, PRN, AUX, NUL, COM1 ... LPT9 and the like, with any extension: what
// starts with such a word is left to the system.
bool MayNameDevice(std::wstring_view name) {
    // Only the first three letters before the first dot count, so Common.dll is refused like
    // com1.txt and merely gets a look-up of its own.
    const std::wstring_view base = name.substr(0, name.find(L'.'));
    if (base.size() < 3) return false;
    wchar_t head[3] = {AsciiUpper(base[0]), AsciiUpper(base[1]), AsciiUpper(base[2])};
    const std::wstring_view start(head, 3);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"COM", L"LPT", L"CLO"})
        if (start == device) return true;
    return false;
}

}  // namespace

std::optional<FolderAndName> CacheablePath(std::wstring_view path) {
    if (path.size() < 4 || path.size() >= kMaxPath) return std::nullopt;
    if (!IsAsciiLetter(path[0]) || path[1] != L':' || path[2] != L'\\') return std::nullopt;
    const std::wstring_view rest = path.substr(3);
    if (!HoldsOnlyNameCharacters(rest)) return std::nullopt;
    size_t start = 0;
    for (size_t at = rest.find(L'\\'); at != std::wstring_view::npos; at = rest.find(L'\\', start)) {
        if (!IsPlainPart(rest.substr(start, at - start))) return std::nullopt;
        start = at + 1;
    }
    const std::wstring_view name = rest.substr(start);
    if (!IsPlainPart(name) || name.find_first_of(L"~$") != std::wstring_view::npos || MayNameDevice(name))
        return std::nullopt;
    // For C:\Tools\a.exe, start is 6: the folder is the first 9 characters, C:\Tools\, and the
    // name is a.exe.
    return FolderAndName{path.substr(0, 3 + start), name};
}
