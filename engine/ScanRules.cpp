/*
 * Decides from an entry's name and attribute bits alone, without touching the disk, whether it is
 * a folder to enter, something to skip or a file that may be collected.
 */
#include "engine/ScanRules.h"

#include <string>

#include "ui/vcl/Text.h"

namespace {
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kReparsePoint = 0x400;
constexpr std::uint32_t kReadOnlyArchive = 0x21;
constexpr std::wstring_view kOwnScriptName = L"Dusklatch.reg";
constexpr std::wstring_view kExcludedExtensions = L".EXE.DLL.SYS.CAB.MSI.DAT.INF.TLB.BIN.OCX.INI.XML";
constexpr std::size_t kSubFolderPathLimit = 256;
}  // namespace

EntryKind ClassifyEntry(std::wstring_view name, std::uint32_t attributes) {
    if (!(attributes & kDirectory)) return EntryKind::File;
    if (name == L"." || name == L"..") return EntryKind::Skip;
    // Entering a junction or folder link could leave the scanned tree or loop back into it. Only
    // folders get this far; a file with this bit has already been returned as File.
    if (attributes & kReparsePoint) return EntryKind::Skip;
    return EntryKind::SubFolder;
}

// Equality, not a mask: 0x21 matches, 0x20 or 0x23 does not.
bool IsPassedOverAttributes(std::uint32_t attributes) { return attributes == kReadOnlyArchive; }

bool IsOwnScriptName(std::wstring_view name) { return name == kOwnScriptName; }

bool HasExcludedExtension(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return false;
    // A plain substring search on purpose: ".E", ".DL" or a lone "." are
    // pieces of the string and count as excluded as well.
    const std::wstring extension = vcl::UpperAscii(name.substr(dot));
    // Only the last extension counts, in any ASCII case: "a.dll" is excluded, "a.dll.tmp" is not.
    return kExcludedExtensions.find(extension) != std::wstring_view::npos;
}

bool IsCollectable(std::wstring_view name, std::uint32_t attributes) {
    return !IsPassedOverAttributes(attributes) && !IsOwnScriptName(name) && !HasExcludedExtension(name);
}

bool SubFolderWithinLimit(std::size_t pathLength) { return pathLength < kSubFolderPathLimit; }
