#include "cleaning/files/FolderScanRules.h"

#include "base/ExternalNames.h"

namespace {
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kReparsePoint = 0x400;
constexpr std::uint32_t kReadOnlyArchive = 0x21;
constexpr std::wstring_view kOwnScriptName = external::kRegScriptName;
constexpr std::wstring_view kExcludedExtensions = L".EXE.DLL.SYS.CAB.MSI.DAT.INF.TLB.BIN.OCX.INI.XML";
constexpr std::size_t kSubFolderPathLimit = 256;

wchar_t UpperAsciiChar(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Whether text, upper-cased in the ASCII letters only, equals upper. Enough
// for the ASCII extensions compared here: the system's table upper-cases no
// character beyond ASCII to an ASCII letter (the dotless i, the long s and
// the Kelvin sign stay themselves), so base::PathKey would answer the same.
bool EqualsUpperAscii(std::wstring_view upper, std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (UpperAsciiChar(text[i]) != upper[i]) return false;
    return true;
}

}  // namespace

std::uint64_t FileTimeHoursBefore(std::uint64_t now, int hours) {
    const std::uint64_t span = static_cast<std::uint64_t>(hours) * 3600 * 10'000'000;
    return now > span ? now - span : 0;
}

bool ChangedSince(std::uint64_t created, std::uint64_t written, std::uint64_t since) {
    return (created > written ? created : written) >= since;
}

EntryKind ClassifyEntry(std::wstring_view name, std::uint32_t attributes) {
    if (!(attributes & kDirectory)) return EntryKind::File;
    if (name == L"." || name == L"..") return EntryKind::Skip;
    if (attributes & kReparsePoint) return EntryKind::Skip;
    return EntryKind::SubFolder;
}

bool IsPassedOverAttributes(std::uint32_t attributes) { return attributes == kReadOnlyArchive; }

bool IsOwnScriptName(std::wstring_view name) { return name == kOwnScriptName; }

bool HasExcludedExtension(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return false;
    // A plain substring search on purpose: ".E", ".DL" or a lone "." are
    // pieces of the string and count as excluded as well. Upper-cased while
    // comparing: this runs for every file of a scan.
    const std::wstring_view extension = name.substr(dot);
    if (extension.size() > kExcludedExtensions.size()) return false;
    for (std::size_t at = 0; at + extension.size() <= kExcludedExtensions.size(); ++at)
        if (EqualsUpperAscii(kExcludedExtensions.substr(at, extension.size()), extension)) return true;
    return false;
}

bool IsShortcutName(std::wstring_view name) {
    constexpr std::wstring_view kShortcutExtension = L".LNK";
    return name.size() >= kShortcutExtension.size() &&
           EqualsUpperAscii(kShortcutExtension, name.substr(name.size() - kShortcutExtension.size()));
}

bool IsCollectable(std::wstring_view name, std::uint32_t attributes) {
    return !IsPassedOverAttributes(attributes) && !IsOwnScriptName(name) && !HasExcludedExtension(name);
}

bool SubFolderWithinLimit(std::size_t pathLength) { return pathLength < kSubFolderPathLimit; }
