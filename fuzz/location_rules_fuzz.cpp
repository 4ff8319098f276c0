// Location discovery with a TEMP, a Recent folder, an Internet cache, a
// folder link (its text and where it leads) and a user folder taken from the
// input: no entry of any cleaning list, nor the Recent folder, is a link, and
// neither its text nor the final path it leads to is a drive or share root
// or lies at or above a protected folder; a folder below an allowed location
// is allowed too.
#include <map>

#include "cleaning/Categories.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/locations/LocationGuard.h"
#include "fuzz/FuzzInput.h"
#include "base/Text.h"

namespace {

class FuzzSystem : public SystemView {
public:
    std::map<std::wstring, std::wstring> env;
    std::map<int, std::wstring> folders;
    std::wstring UserName() const override { return L"ann"; }
    std::wstring ModulePath() const override { return L"C:\\Program Files (x86)\\Vesperlock\\Vesperlock.exe"; }
    std::wstring WindowsDir() const override { return L"C:\\Windows"; }
    std::wstring SystemDir() const override { return L"C:\\Windows\\system32"; }
    std::wstring FolderPath(int csidl) const override {
        auto it = folders.find(csidl);
        return it == folders.end() ? L"" : it->second;
    }
    std::wstring Env(const std::wstring& name) const override {
        auto it = env.find(name);
        return it == env.end() ? L"" : it->second;
    }
    // Everything exists, but for numbered browser profiles (whose walk would never end).
    bool FolderExists(const std::wstring& path) const override { return path.find(L"Profile ") == std::wstring::npos; }
    uint32_t LogicalDrives() const override { return 0x4 | 0x8; }  // C and D
    unsigned DriveType(const std::wstring&) const override { return kDriveFixed; }
    std::wstring IniRead(const std::wstring&, const std::wstring&, const std::wstring&) const override { return L""; }
    bool IniHasSection(const std::wstring&, const std::wstring&) const override { return false; }
    std::wstring ExpandEnvironment(const std::wstring& text) const override { return text; }

    // One folder link: every path at or below linkText leads below linkTarget.
    std::wstring linkText, linkTarget, userFolder;
    FolderKind KindOf(const std::wstring& path) const override {
        return !linkText.empty() && CanonicalFolderText(path) == CanonicalFolderText(linkText) ? FolderKind::Link
                                                                                                : FolderKind::Folder;
    }
    std::wstring FinalPath(const std::wstring& folder) const override {
        const std::wstring canonical = CanonicalFolderText(folder);
        const std::wstring link = CanonicalFolderText(linkText);
        if (linkText.empty() || canonical.compare(0, link.size(), link) != 0) return L"\\\\?\\" + canonical;
        return L"\\\\?\\" + base::IncludeTrailingBackslash(linkTarget) + canonical.substr(link.size());
    }
    bool FileExists(const std::wstring&) const override { return true; }
    std::wstring UserSid() const override { return L"S-1-5-21-1-2-3-1001"; }
    std::vector<std::wstring> KnownUserFolders() const override { return {userFolder}; }
};

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

void CheckText(const std::wstring& location, const std::vector<std::wstring>& protectedFolders) {
    const std::wstring canonical = CanonicalFolderText(location);
    FUZZ_CHECK(!IsRootOrNotFull(canonical));
    for (const auto& folder : protectedFolders)
        if (!folder.empty()) FUZZ_CHECK(!StartsWith(CanonicalFolderText(folder), canonical));
}

// The location's text and the place it really leads to.
void CheckSafe(const std::wstring& location, const FuzzSystem& sys, const std::vector<std::wstring>& protectedFolders) {
    FUZZ_CHECK(sys.KindOf(location) != FolderKind::Link);
    CheckText(location, protectedFolders);
    CheckText(sys.FinalPath(location), protectedFolders);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::wstring> pieces = fuzz::Pieces(data, size);
    FuzzSystem sys;
    sys.folders = {{kCsidlProgramFiles, L"C:\\Program Files (x86)"},
                   {kCsidlAppData, L"C:\\Users\\ann\\AppData\\Roaming"},
                   {kCsidlLocalAppData, L"C:\\Users\\ann\\AppData\\Local"},
                   {kCsidlPersonal, L"D:\\Docs"},
                   {kCsidlRecent, pieces.size() > 1 ? pieces[1] : L""},
                   {kCsidlInternetCache, pieces.size() > 2 ? pieces[2] : L""}};
    sys.env[L"TEMP"] = pieces[0];
    sys.linkText = pieces.size() > 3 ? pieces[3] : L"";
    sys.linkTarget = pieces.size() > 4 ? pieces[4] : L"";
    sys.userFolder = pieces.size() > 5 ? pieces[5] : L"";
    const Locations loc = DiscoverLocationsIn(sys, 10);
    std::vector<std::wstring> protectedFolders;
    for (const ProtectedFolder& folder : ProtectedFoldersIn(loc, sys)) {
        protectedFolders.push_back(folder.named);
        protectedFolders.push_back(folder.real);
    }
    for (int k = 1; k <= kCategoryCount; ++k)
        for (const auto& entry : categories::FoldersOf(loc, k)) CheckSafe(entry, sys, protectedFolders);

    const LocationGuard guard(protectedFolders, [](const std::wstring& p) { return p; });
    if (guard.Allows(pieces[0])) FUZZ_CHECK(guard.Allows(base::IncludeTrailingBackslash(pieces[0]) + L"Sub"));
    FUZZ_CHECK(CanonicalFolderText(CanonicalFolderText(pieces[0])) == CanonicalFolderText(pieces[0]));
    return 0;
}
