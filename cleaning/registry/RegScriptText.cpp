#include "cleaning/registry/RegScriptText.h"

#include <algorithm>
#include <cstdio>

#include "base/CommandLine.h"
#include "base/ExternalNames.h"
#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/StampedFiles.h"

namespace {

constexpr uint32_t kRegSz = 1;  // REG_SZ, as the system numbers it

// The text of string data when the data is exactly that text and one
// terminating null, with nothing a quoted string cannot carry.
bool AsQuotableText(const std::vector<uint8_t>& data, std::wstring& text) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    text = base::Utf16LeUnits(base::ByteSpan(data).first(data.size() - 2));
    if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return false;
    return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring::npos;
}

std::wstring TypeTag(uint32_t type) {
    wchar_t tag[16];
    std::swprintf(tag, 16, L"hex(%x):", static_cast<unsigned>(type));
    return tag;
}

}  // namespace

std::wstring RegRootName(RegRoot root) {
    return root == RegRoot::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
}

bool BreaksScriptLine(std::wstring_view text) {
    return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) != std::wstring_view::npos;
}

std::wstring QuotedRegName(std::wstring_view name) {
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t ch : name) {
        if (ch == L'\\' || ch == L'"') out += L'\\';
        out += ch;
    }
    return out;
}

std::wstring RegKeyHeaderLine(RegRoot root, std::wstring_view keyPath) {
    return L"[" + RegRootName(root) + std::wstring(keyPath) + L"]";
}

std::wstring RegDeletionLine(std::wstring_view name) {
    if (name.empty()) return L"@=-";
    return L"\"" + QuotedRegName(name) + L"\"=-";
}

std::wstring RegDescriptionLine(RegRoot root, std::wstring_view keyPath, std::wstring_view name,
                                std::wstring_view path) {
    return L"Missing program: " + RegRootName(root) + std::wstring(keyPath) + std::wstring(name) + L" = " +
           std::wstring(path);
}

std::wstring RegRestoreLine(std::wstring_view name, uint32_t type, const std::vector<uint8_t>& data) {
    std::wstring line = name.empty() ? L"@=" : L"\"" + QuotedRegName(name) + L"\"=";
    std::wstring text;
    if (type == kRegSz && AsQuotableText(data, text)) return line + L"\"" + QuotedRegName(text) + L"\"";
    // REG_EXPAND_SZ (hex(2)) and everything else keep their bytes as they are.
    return line + TypeTag(type) + base::HexByteList(data);
}

RegImportWay RegImportWayFor(base::WindowsVersion version, bool systemHas64BitView) {
    if (!systemHas64BitView) return {};
    // A 32-bit process starts the 32-bit reg.exe from the system folder, which
    // imports into the 32-bit view unless told otherwise; where it cannot be
    // told, the 64-bit one is started, which imports into its own view.
    if (base::IsSevenOrLater(version)) return {.ViewSwitch = true};
    return {.NativeProgram = true};
}

std::wstring RegImportCommandLine(std::wstring_view regExePath, std::wstring_view scriptPath, RegImportWay way) {
    return QuoteCommandPath(regExePath) + L" import " + QuoteCommandPath(scriptPath) + (way.ViewSwitch ? L" /reg:64" : L"");
}

namespace {
constexpr StampedFileKind kRegBackupFiles{external::kBackupFilePrefix, external::kBackupFileExtension};
}  // namespace

std::wstring RegBackupFileName(int year, int month, int day, int hour, int minute, int second) {
    return StampedFileName(kRegBackupFiles, year, month, day, hour, minute, second);
}

bool IsRegBackupFileName(std::wstring_view name) { return IsStampedFileName(kRegBackupFiles, name); }

std::wstring RegBackupWildcard() { return StampedFileWildcard(kRegBackupFiles); }

std::vector<std::wstring> RegBackupsToPrune(std::vector<RecordedFile> files, size_t keep,
                                            std::wstring_view written) {
    return StampedFilesToPrune(kRegBackupFiles, std::move(files), keep, written);
}
