#include "cleaning/locations/Locations.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/Text.h"

using base::IncludeTrailingBackslash;
using base::StringList;

namespace {

// A folder text with its trailing backslash, or empty when there is no
// folder: an empty text must never become "\", the root of the current drive.
std::wstring FolderOrEmpty(const std::wstring& text) {
    return text.empty() ? std::wstring() : IncludeTrailingBackslash(text);
}

// A lone backslash names the root of whatever drive is current.
bool IsLoneBackslash(const std::wstring& folder) { return folder == L"\\"; }

void AddIfExists(StringList& list, const SystemView& sys, const std::wstring& path) {
    if (sys.FolderExists(path)) list.Add(path);
}

void AddIfExistsAndNew(StringList& list, const SystemView& sys, const std::wstring& path) {
    if (sys.FolderExists(path) && !list.Contains(path)) list.Add(path);
}

bool IsFirefoxProfile(const SystemView& sys, const LocationRules& rules, const std::wstring& folder) {
    if (folder.empty() || !rules.Allows(folder)) return false;
    const std::wstring base = IncludeTrailingBackslash(folder);
    return sys.FileExists(base + L"prefs.js") || sys.FileExists(base + L"times.json");
}

void DiscoverIECache(Locations& loc, const SystemView& sys, const std::wstring& localAppData) {
    for (int csidl : {kCsidlInternetCache, kCsidlHistory}) {
        const std::wstring folder = FolderOrEmpty(sys.FolderPath(csidl));
        if (!folder.empty()) loc.IECacheDirs.Add(folder);
    }
    if (!localAppData.empty())
        AddIfExistsAndNew(loc.IECacheDirs, sys, localAppData + L"Microsoft\\Windows\\INetCache\\");
}

// Every profile of profiles.ini, [Profile0] on until the first missing
// section. A relative path names a folder beside profiles.ini, and its caches
// are looked for under the local folder, where Firefox keeps them; an
// absolute one stands as written. A profile counts only when its folder may
// be cleaned and holds the files every Firefox profile has: a path that
// names anything else (a drive root, the user's profile) gives nothing.
void DiscoverFirefox(Locations& loc, const SystemView& sys, const LocationRules& rules, const std::wstring& appData,
                     const std::wstring& localAppData) {
    if (localAppData.empty()) return;
    const std::wstring ini = appData.empty() ? std::wstring() : appData + L"Mozilla\\Firefox\\profiles.ini";
    auto addCaches = [&](const std::wstring& base, bool relative) {
        for (const wchar_t* cache : {L"\\Cache\\", L"\\Cache2\\"}) {
            // An absolute path may already end with its separator.
            const std::wstring folder = !relative && base.back() == L'\\' ? base + (cache + 1) : base + cache;
            AddIfExistsAndNew(loc.FirefoxCacheDirs, sys, folder);
        }
    };
    if (ini.empty() || !sys.IniHasSection(ini, L"Profile0")) {
        // No profile list: the candidates with an empty profile part, as ever.
        addCaches(localAppData + L"Mozilla\\Firefox\\", true);
        return;
    }
    for (int n = 0;; ++n) {
        const std::wstring section = L"Profile" + std::to_wstring(n);
        if (!sys.IniHasSection(ini, section)) break;
        std::wstring path = sys.IniRead(ini, section, L"Path");
        for (auto& ch : path)
            if (ch == L'/') ch = L'\\';
        const bool relative = sys.IniRead(ini, section, L"IsRelative") != L"0";
        if (!relative && path.empty()) continue;  // "\Cache\" would be the root of the current drive
        const std::wstring profile = relative ? appData + L"Mozilla\\Firefox\\" + path : path;
        if (!IsFirefoxProfile(sys, rules, profile)) continue;
        addCaches(relative ? localAppData + L"Mozilla\\Firefox\\" + path : path, relative);
    }
}

// The profiles of a Chromium browser: "Default\", then "Profile 1\",
// "Profile 2\", ... until the first that does not exist; each gives the
// cache folders in the order listed.
template <size_t N>
void AddChromiumProfiles(StringList& list, const SystemView& sys, const std::wstring& base,
                         const std::array<const wchar_t*, N>& caches) {
    if (!sys.FolderExists(base)) return;
    for (int n = 0;; ++n) {
        const std::wstring profile =
            base + (n == 0 ? std::wstring(L"Default\\") : L"Profile " + std::to_wstring(n) + L"\\");
        if (!sys.FolderExists(profile)) break;
        for (const wchar_t* cache : caches) list.Add(profile + cache);
    }
}

void DiscoverChrome(Locations& loc, const SystemView& sys, const std::wstring& localAppData) {
    if (localAppData.empty()) return;
    static constexpr std::array<const wchar_t*, 6> kCaches = {L"Cache\\",           L"Media Cache\\",
                                                               L"Session Storage\\", L"Extension State\\",
                                                               L"GPUCache\\",        L"Code Cache\\"};
    AddChromiumProfiles(loc.ChromeCacheDirs, sys, localAppData + L"Google\\Chrome\\User Data\\", kCaches);
}

// The Edge of Windows 10's first years (a store app), then today's Edge,
// built on Chromium, of which only the pure cache folders are taken.
void DiscoverEdge(Locations& loc, const SystemView& sys, const std::wstring& localAppData) {
    if (!loc.UserProfileDir.empty()) {
        const std::wstring base =
            loc.UserProfileDir + L"AppData\\Local\\Packages\\Microsoft.MicrosoftEdge_8wekyb3d8bbwe\\AC\\";
        if (sys.FolderExists(base)) {
            loc.EdgeCacheDirs.Add(base + L"MicrosoftEdge\\Cache\\");
            loc.EdgeCacheDirs.Add(base + L"#!001\\MicrosoftEdge\\Cache\\");
            loc.EdgeCacheDirs.Add(base + L"#!002\\MicrosoftEdge\\Cache\\");
        }
    }
    if (localAppData.empty()) return;
    static constexpr std::array<const wchar_t*, 3> kCaches = {L"Cache\\", L"Code Cache\\", L"GPUCache\\"};
    AddChromiumProfiles(loc.EdgeCacheDirs, sys, localAppData + L"Microsoft\\Edge\\User Data\\", kCaches);
}

void DiscoverTemp(Locations& loc, const SystemView& sys, const std::wstring& localAppData, int winMajorVersion) {
    loc.TempDir = ExpandPathVarsIn(sys.Env(L"TEMP"), loc.Wow64Mode, sys);
    const std::wstring temp = FolderOrEmpty(loc.TempDir);
    if (!temp.empty() && !IsLoneBackslash(temp)) loc.TempDirs.Add(temp);
    if (!localAppData.empty()) AddIfExistsAndNew(loc.TempDirs, sys, localAppData + L"Temp\\");
    if (!loc.WinDir.empty()) AddIfExistsAndNew(loc.TempDirs, sys, loc.WinDir + L"Temp\\");
    AddIfExists(loc.TempDirs, sys, L"C:\\ProgramData\\Temp\\");
    if (!loc.UserProfileDir.empty()) AddIfExists(loc.TempDirs, sys, loc.UserProfileDir + L"AppData\\LocalLow\\Temp\\");

    // Only the user's own recycle bin: a bin holds one folder per user,
    // named by the user's security identifier, and the others are not ours.
    const std::wstring sid = sys.UserSid();
    if (sid.empty() || sid.find_first_of(L"\\/:.") != std::wstring::npos) return;
    const uint32_t drives = sys.LogicalDrives();
    const wchar_t* bin = winMajorVersion == 5 ? L":\\RECYCLER\\" : L":\\$RECYCLE.BIN\\";
    for (wchar_t letter = L'B'; letter <= L'Z'; ++letter) {
        if (!(drives & (1u << (letter - L'A')))) continue;
        const std::wstring drive(1, letter);
        if (sys.DriveType(drive + L":\\") != kDriveFixed) continue;
        AddIfExists(loc.TempDirs, sys, drive + bin + sid + L"\\");
    }
}

void DiscoverSearchDirs(Locations& loc, const SystemView& sys) {
    loc.SearchDirs = SplitSearchPath(sys.Env(L"PATH"));
    for (const std::wstring* dir : {&loc.WinDir, &loc.SysDir})
        if (!dir->empty() && !loc.SearchDirs.Contains(*dir)) loc.SearchDirs.Add(*dir);
}

}  // namespace

std::wstring ExtractFileDir(const std::wstring& path) {
    const size_t last = path.find_last_of(L"\\:");
    if (last == std::wstring::npos) return std::wstring();
    size_t length = last + 1;
    // Drop the separator unless it follows the drive colon or another separator.
    if (length > 1 && path[last] == L'\\' && path[last - 1] != L'\\' && path[last - 1] != L':') --length;
    return path.substr(0, length);
}

StringList SplitSearchPath(const std::wstring& value) {
    StringList pieces;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(L';', start);
        if (end == std::wstring::npos) end = value.size();
        if (end > start) {
            std::wstring piece = IncludeTrailingBackslash(std::wstring_view(value).substr(start, end - start));
            if (!IsLoneBackslash(piece)) pieces.Add(piece);
        }
        start = end + 1;
    }
    return pieces;
}

std::wstring ExpandPathVarsIn(const std::wstring& text, bool wow64, const SystemView& sys) {
    if (wow64) {
        static constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 6> kMarkers = {{
            {L"%PROGRAMFILES%\\", L"C:\\Program Files\\"},
            {L"%PROGRAMFILES(X86)%\\", L"C:\\Program Files (x86)\\"},
            {L"%PROGRAMW6432%\\", L"C:\\Program Files\\"},
            {L"%COMMONPROGRAMFILES%\\", L"C:\\Program Files\\Common Files\\"},
            {L"%COMMONPROGRAMFILES(X86)%\\", L"C:\\Program Files (x86)\\Common Files\\"},
            {L"%COMMONPROGRAMW6432%\\", L"C:\\Program Files\\Common Files\\"},
        }};
        const std::wstring upper = base::UpperAscii(text);
        for (const auto& [marker, folder] : kMarkers) {
            if (upper.find(marker) == std::wstring::npos) continue;
            // Replace every occurrence in any case; the upper-cased copy keeps
            // positions, since only ASCII letters change.
            std::wstring out;
            size_t from = 0;
            for (size_t at = upper.find(marker); at != std::wstring::npos; at = upper.find(marker, from)) {
                out.append(text, from, at - from);
                out += folder;
                from = at + marker.size();
            }
            out.append(text, from, std::wstring::npos);
            return out;
        }
    }
    return sys.ExpandEnvironment(text);
}

std::wstring FixedDrivesIn(const SystemView& sys) {
    std::wstring letters;
    const uint32_t drives = sys.LogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        if ((drives & (1u << (letter - L'A'))) && sys.DriveType(std::wstring(1, letter) + L":\\") == kDriveFixed)
            letters += letter;
    return letters;
}

Locations DiscoverLocationsIn(const SystemView& sys, int winMajorVersion) {
    Locations loc;
    loc.WinMajorVersion = winMajorVersion;
    const std::wstring user = sys.UserName();
    loc.AppDir = ExtractFileDir(sys.ModulePath());
    loc.WinDir = FolderOrEmpty(sys.WindowsDir());
    const std::wstring systemDrive = loc.WinDir.size() >= 2 && loc.WinDir[1] == L':' ? loc.WinDir.substr(0, 2) : L"";
    loc.SysDir = FolderOrEmpty(sys.SystemDir());
    loc.ProgramFilesDir = FolderOrEmpty(sys.FolderPath(kCsidlProgramFiles));
    loc.Wow64Mode = base::UpperAscii(loc.ProgramFilesDir).find(L"(X86)") != std::wstring::npos;
    const std::wstring appData = FolderOrEmpty(sys.FolderPath(kCsidlAppData));
    const std::wstring localAppData = FolderOrEmpty(sys.FolderPath(kCsidlLocalAppData));
    if (!systemDrive.empty() && !user.empty())
        loc.UserProfileDir =
            systemDrive + (winMajorVersion == 5 ? L"\\Documents and Settings\\" : L"\\Users\\") + user + L"\\";
    loc.RecentDir = FolderOrEmpty(sys.FolderPath(kCsidlRecent));

    const LocationRules rules(loc, sys);
    DiscoverIECache(loc, sys, localAppData);
    DiscoverFirefox(loc, sys, rules, appData, localAppData);
    DiscoverChrome(loc, sys, localAppData);
    DiscoverEdge(loc, sys, localAppData);
    DiscoverTemp(loc, sys, localAppData, winMajorVersion);
    DiscoverSearchDirs(loc, sys);
    KeepAllowedLocations(loc, rules);
    return loc;
}

std::vector<ProtectedFolder> ProtectedFoldersIn(const Locations& loc, const SystemView& sys) {
    std::vector<std::wstring> named = {loc.WinDir, loc.SysDir, loc.ProgramFilesDir, loc.UserProfileDir};
    for (int csidl : std::initializer_list<int>{kCsidlProgramFilesX86, kCsidlSystemX86, kCsidlProfile, kCsidlPersonal,
                      kCsidlDesktopDirectory, kCsidlAppData, kCsidlLocalAppData, kCsidlCommonAppData})
        named.push_back(sys.FolderPath(csidl));
    // The native Program Files folders, which a 32-bit process is not told
    // of, and the cloud and public folders as the environment names them.
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"USERPROFILE", L"PUBLIC",
                                L"OneDrive", L"OneDriveConsumer", L"OneDriveCommercial"})
        named.push_back(sys.Env(name));
    if (loc.Wow64Mode)
        for (const wchar_t* folder : {L"C:\\Program Files", L"C:\\Program Files (x86)"}) named.push_back(folder);
    if (!loc.UserProfileDir.empty()) named.push_back(loc.UserProfileDir + L"AppData\\LocalLow");
    for (std::wstring& folder : sys.KnownUserFolders()) named.push_back(std::move(folder));
    // A folder moved elsewhere through a link is protected where it really is
    // too, and a location whose text names its inside may lead there.
    // The same folder comes by several names spelled alike (the profile as
    // the shell, the environment and the discovery name it; the documents as
    // a shell folder and a known folder): the system is asked once per
    // spelling, and a second entry would refuse nothing the first does not.
    std::vector<ProtectedFolder> folders;
    for (std::wstring& folder : named) {
        if (folder.empty() || std::any_of(folders.begin(), folders.end(),
                                          [&](const ProtectedFolder& known) { return known.named == folder; }))
            continue;
        std::wstring real = sys.FinalPath(folder);
        folders.push_back({std::move(folder), std::move(real)});
    }
    return folders;
}

LocationRules::LocationRules(const Locations& loc, const SystemView& sys)
    : sys_(sys), guard_(ProtectedFoldersIn(loc, sys), [&sys](const std::wstring& p) { return sys.LongFullPath(p); }) {}

bool LocationRules::Allows(const std::wstring& folder) const {
    if (!guard_.Allows(folder)) return false;
    // Asked by the folder's bare name: Wine follows a link whose name ends
    // with a separator, and every location's does.
    switch (sys_.KindOf(base::WithoutTrailingSeparator(folder))) {
    case FolderKind::Absent:
        return true;  // nothing to clean yet
    case FolderKind::Folder:
        return guard_.AllowsLeadingTo(folder, sys_.FinalPath(folder));
    default:
        return false;  // a link, a file, or a folder that cannot be looked at
    }
}

bool LocationRules::AllowsReaching(const std::wstring& folder, const std::wstring& real) const {
    return guard_.AllowsLeadingTo(folder, real);
}

void KeepAllowedLocations(Locations& loc, const LocationRules& rules) {
    for (const CleanedPlace& place : kCleanedPlaces) {
        if (place.list) {
            StringList& list = loc.*place.list;
            StringList kept;
            for (int i = 0; i < list.Count(); ++i)
                if (rules.Allows(list[i])) kept.Add(list[i]);
            list = std::move(kept);
        }
        if (place.folder) {
            std::wstring& folder = loc.*place.folder;
            if (!folder.empty() && !rules.Allows(folder)) folder.clear();
        }
    }
}
