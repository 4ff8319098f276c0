// Location discovery with a TEMP, a Recent folder and an Internet cache taken
// from the input: no entry of any cleaning list, nor the Recent folder, is a
// drive or share root or lies at or above a protected folder, and a folder
// below an allowed location is allowed too.
#include <map>

#include "cleaning/Locations.h"
#include "cleaning/LocationGuard.h"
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
};

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

void CheckSafe(const std::wstring& location, const std::vector<std::wstring>& protectedFolders) {
    const std::wstring canonical = CanonicalFolderText(location);
    FUZZ_CHECK(!IsRootOrNotFull(canonical));
    for (const auto& folder : protectedFolders)
        if (!folder.empty()) FUZZ_CHECK(!StartsWith(CanonicalFolderText(folder), canonical));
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
    const Locations loc = DiscoverLocationsIn(sys, 10);
    const std::vector<std::wstring> protectedFolders = ProtectedFoldersIn(loc, sys);
    for (const base::StringList* list : {&loc.IECacheDirs, &loc.FirefoxCacheDirs, &loc.ChromeCacheDirs,
                                         &loc.EdgeCacheDirs, &loc.TempDirs})
        for (const auto& entry : list->Items()) CheckSafe(entry, protectedFolders);
    if (!loc.RecentDir.empty()) CheckSafe(loc.RecentDir, protectedFolders);

    const LocationGuard guard(protectedFolders, [](const std::wstring& p) { return p; });
    if (guard.Allows(pieces[0])) FUZZ_CHECK(guard.Allows(base::IncludeTrailingBackslash(pieces[0]) + L"Sub"));
    FUZZ_CHECK(CanonicalFolderText(CanonicalFolderText(pieces[0])) == CanonicalFolderText(pieces[0]));
    return 0;
}
