#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "cleaning/Locations.h"
#include "cleaning/LocationGuard.h"
#include "base/Text.h"

namespace {

// A machine described by hand: folders that exist, shell folders, variables.
class FakeSystem : public SystemView {
public:
    FakeSystem() {
        folders_ = {{kCsidlProgramFiles, L"C:\\Program Files (x86)"},
                    {kCsidlAppData, L"C:\\Users\\ann\\AppData\\Roaming"},
                    {kCsidlLocalAppData, L"C:\\Users\\ann\\AppData\\Local"},
                    {kCsidlRecent, L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Recent"},
                    {kCsidlInternetCache, L"C:\\Users\\ann\\AppData\\Local\\Microsoft\\Windows\\INetCache"},
                    {kCsidlHistory, L"C:\\Users\\ann\\AppData\\Local\\Microsoft\\Windows\\History"}};
        env[L"TEMP"] = L"C:\\Users\\ann\\AppData\\Local\\Temp";
        env[L"PATH"] = L"C:\\Windows\\system32;C:\\Windows";
        driveTypes[L'C'] = kDriveFixed;
    }

    std::wstring user = L"ann";
    std::wstring module = L"C:\\Program Files (x86)\\Vesperlock\\Vesperlock.exe";
    std::wstring windowsDir = L"C:\\Windows";
    std::map<std::wstring, std::wstring> env;
    std::map<wchar_t, unsigned> driveTypes;
    std::map<std::wstring, std::wstring> ini;  // "file|section|key" -> value
    std::map<int, std::wstring> folders_;

    void AddFolder(const std::wstring& path) { existing_.insert(base::UpperAscii(base::IncludeTrailingBackslash(path))); }

    std::wstring UserName() const override { return user; }
    std::wstring ModulePath() const override { return module; }
    std::wstring WindowsDir() const override { return windowsDir; }
    std::wstring SystemDir() const override { return windowsDir.empty() ? L"" : windowsDir + L"\\system32"; }
    std::wstring FolderPath(int csidl) const override {
        auto it = folders_.find(csidl);
        return it == folders_.end() ? L"" : it->second;
    }
    std::wstring Env(const std::wstring& name) const override {
        auto it = env.find(name);
        return it == env.end() ? L"" : it->second;
    }
    bool FolderExists(const std::wstring& path) const override {
        return existing_.count(base::UpperAscii(base::IncludeTrailingBackslash(path))) > 0;
    }
    uint32_t LogicalDrives() const override {
        uint32_t mask = 0;
        for (auto [letter, type] : driveTypes) mask |= 1u << (letter - L'A');
        return mask;
    }
    unsigned DriveType(const std::wstring& root) const override {
        auto it = driveTypes.find(root[0]);
        return it == driveTypes.end() ? 1 : it->second;
    }
    std::wstring IniRead(const std::wstring& file, const std::wstring& section,
                         const std::wstring& key) const override {
        auto it = ini.find(file + L"|" + section + L"|" + key);
        return it == ini.end() ? L"" : it->second;
    }
    bool IniHasSection(const std::wstring& file, const std::wstring& section) const override {
        const std::wstring prefix = file + L"|" + section + L"|";
        auto it = ini.lower_bound(prefix);
        return it != ini.end() && it->first.compare(0, prefix.size(), prefix) == 0;
    }
    // Short names as the file system would resolve them; upper-cased like the real one.
    std::map<std::wstring, std::wstring> longNames;
    std::wstring LongFullPath(const std::wstring& path) const override {
        std::wstring out = base::UpperAscii(path);
        for (const auto& [shortName, longName] : longNames) {
            const std::wstring key = base::UpperAscii(shortName);
            if (out.compare(0, key.size(), key) == 0) out = base::UpperAscii(longName) + out.substr(key.size());
        }
        return out;
    }
    std::wstring ExpandEnvironment(const std::wstring& text) const override {
        // Enough of the platform's expansion for these tests: known names only.
        std::wstring out = text;
        for (const auto& [name, value] : env) {
            const std::wstring token = L"%" + name + L"%";
            for (size_t at; (at = base::UpperAscii(out).find(base::UpperAscii(token))) != std::wstring::npos;)
                out.replace(at, token.size(), value);
        }
        return out;
    }

private:
    std::set<std::wstring> existing_;
};

std::vector<std::wstring> Items(const base::StringList& list) { return list.Items(); }

const std::wstring kLocal = L"C:\\Users\\ann\\AppData\\Local\\";

}  // namespace

TEST(Discovery, PathGlobals) {
    FakeSystem sys;
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(loc.AppDir, L"C:\\Program Files (x86)\\Vesperlock");
    EXPECT_EQ(loc.WinDir, L"C:\\Windows\\");
    EXPECT_EQ(loc.SysDir, L"C:\\Windows\\system32\\");
    EXPECT_EQ(loc.ProgramFilesDir, L"C:\\Program Files (x86)\\");
    EXPECT_TRUE(loc.Wow64Mode);
    EXPECT_EQ(loc.UserProfileDir, L"C:\\Users\\ann\\");
    EXPECT_EQ(loc.RecentDir, L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Recent\\");

    sys.folders_[kCsidlProgramFiles] = L"C:\\Program Files";
    sys.module = L"D:\\Vesperlock.exe";
    const Locations native = DiscoverLocationsIn(sys, 5);
    EXPECT_FALSE(native.Wow64Mode);
    EXPECT_EQ(native.AppDir, L"D:\\");
    EXPECT_EQ(native.UserProfileDir, L"C:\\Documents and Settings\\ann\\");
}

TEST(Discovery, ChromeProfilesStopAtTheFirstGap) {
    FakeSystem sys;
    const std::wstring base = kLocal + L"Google\\Chrome\\User Data\\";
    sys.AddFolder(base);
    sys.AddFolder(base + L"Default");
    sys.AddFolder(base + L"Profile 1");
    sys.AddFolder(base + L"Profile 3");
    const Locations loc = DiscoverLocationsIn(sys, 10);
    ASSERT_EQ(loc.ChromeCacheDirs.Count(), 12);
    const wchar_t* caches[] = {L"Cache\\",           L"Media Cache\\", L"Session Storage\\",
                               L"Extension State\\", L"GPUCache\\",    L"Code Cache\\"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loc.ChromeCacheDirs[i], base + L"Default\\" + caches[i]);
        EXPECT_EQ(loc.ChromeCacheDirs[6 + i], base + L"Profile 1\\" + caches[i]);
    }

    FakeSystem noDefault;
    noDefault.AddFolder(base);
    noDefault.AddFolder(base + L"Profile 1");
    EXPECT_EQ(DiscoverLocationsIn(noDefault, 10).ChromeCacheDirs.Count(), 0);
}

TEST(Discovery, FirefoxWalksEveryProfileUntilTheFirstMissingSection) {
    const std::wstring ini = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini|";
    const std::wstring local = kLocal + L"Mozilla\\Firefox\\Profiles\\";
    FakeSystem sys;
    sys.ini[ini + L"Profile0|Path"] = L"Profiles/abc.default";
    sys.ini[ini + L"Profile1|Path"] = L"Profiles/work";
    sys.ini[ini + L"Profile1|IsRelative"] = L"1";
    sys.ini[ini + L"Profile2|Path"] = L"D:\\Fx\\roaming";  // absolute, used as it stands
    sys.ini[ini + L"Profile2|IsRelative"] = L"0";
    sys.ini[ini + L"Profile3|Path"] = L"Profiles/abc.default";  // the first one again: no duplicates
    sys.ini[ini + L"Profile5|Path"] = L"Profiles/after-gap";    // Profile4 is missing: never read
    for (const std::wstring& folder :
         {local + L"abc.default\\Cache", local + L"abc.default\\Cache2", local + L"work\\Cache2",
          std::wstring(L"D:\\Fx\\roaming\\Cache2"), local + L"after-gap\\Cache2"})
        sys.AddFolder(folder);
    EXPECT_EQ(Items(DiscoverLocationsIn(sys, 10).FirefoxCacheDirs),
              (std::vector<std::wstring>{local + L"abc.default\\Cache\\", local + L"abc.default\\Cache2\\",
                                         local + L"work\\Cache2\\", L"D:\\Fx\\roaming\\Cache2\\"}));
}

TEST(Discovery, FirefoxAbsoluteProfileWithoutPathNeverNamesARoot) {
    const std::wstring ini = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini|";
    FakeSystem sys;
    sys.ini[ini + L"Profile0|IsRelative"] = L"0";
    sys.AddFolder(L"\\Cache");
    sys.AddFolder(L"\\Cache2");
    EXPECT_EQ(DiscoverLocationsIn(sys, 10).FirefoxCacheDirs.Count(), 0);
}

TEST(Discovery, SearchDirsSplitPathAndAddWindowsFoldersOnce) {
    struct Case {
        const wchar_t* path;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"C:\\A;C:\\B\\;;C:\\C", {L"C:\\A\\", L"C:\\B\\", L"C:\\C\\", L"C:\\Windows\\", L"C:\\Windows\\system32\\"}},
        {L"c:\\windows;C:\\A", {L"c:\\windows\\", L"C:\\A\\", L"C:\\Windows\\system32\\"}},
        {L"%SystemRoot%\\system32", {L"%SystemRoot%\\system32\\", L"C:\\Windows\\", L"C:\\Windows\\system32\\"}},
        {L"", {L"C:\\Windows\\", L"C:\\Windows\\system32\\"}},
        {L";\\;\" C:\\Q \";", {L"\" C:\\Q \"\\", L"C:\\Windows\\", L"C:\\Windows\\system32\\"}},
        {L"C:\\A;C:\\A", {L"C:\\A\\", L"C:\\A\\", L"C:\\Windows\\", L"C:\\Windows\\system32\\"}},
    };
    for (const auto& c : cases) {
        FakeSystem sys;
        sys.env[L"PATH"] = c.path;
        EXPECT_EQ(Items(DiscoverLocationsIn(sys, 10).SearchDirs), c.expected)
            << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(Discovery, TempFoldersDuplicatesAndRecycleBins) {
    FakeSystem sys;
    sys.env[L"TEMP"] = L"c:\\users\\ANN\\appdata\\local\\temp";
    sys.AddFolder(kLocal + L"Temp");
    sys.AddFolder(L"C:\\Windows\\Temp");
    sys.AddFolder(L"C:\\ProgramData\\Temp");
    sys.AddFolder(L"C:\\Users\\ann\\AppData\\LocalLow\\Temp");
    sys.driveTypes = {{L'A', kDriveFixed}, {L'C', kDriveFixed}, {L'D', 5 /* optical */}, {L'E', 2 /* removable */},
                      {L'F', kDriveFixed}, {L'G', 4 /* network */}};
    for (const wchar_t* bin : {L"A:\\$RECYCLE.BIN", L"C:\\$RECYCLE.BIN", L"E:\\$RECYCLE.BIN", L"F:\\$RECYCLE.BIN",
                               L"G:\\$RECYCLE.BIN", L"F:\\RECYCLER"})
        sys.AddFolder(bin);
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(Items(loc.TempDirs), (std::vector<std::wstring>{
                                       L"c:\\users\\ANN\\appdata\\local\\temp\\",
                                       L"C:\\Windows\\Temp\\",
                                       L"C:\\ProgramData\\Temp\\",
                                       L"C:\\Users\\ann\\AppData\\LocalLow\\Temp\\",
                                       L"C:\\$RECYCLE.BIN\\",
                                       L"F:\\$RECYCLE.BIN\\",
                                   }));
    EXPECT_EQ(loc.TempDir, L"c:\\users\\ANN\\appdata\\local\\temp");
    EXPECT_EQ(FixedDrivesIn(sys), L"ACF");

    // The same folder under a short name counts as another folder.
    sys.env[L"TEMP"] = L"C:\\Users\\ann\\APPDAT~1\\Local\\Temp";
    const Locations shortName = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(shortName.TempDirs[0], L"C:\\Users\\ann\\APPDAT~1\\Local\\Temp\\");
    EXPECT_EQ(shortName.TempDirs[1], kLocal + L"Temp\\");

    // Windows XP names its bins RECYCLER.
    const Locations xp = DiscoverLocationsIn(sys, 5);
    EXPECT_EQ(xp.TempDirs[xp.TempDirs.Count() - 1], L"F:\\RECYCLER\\");
}

TEST(Discovery, IECacheAndEdge) {
    FakeSystem sys;
    sys.AddFolder(kLocal + L"Microsoft\\Windows\\INetCache");
    const std::wstring edge = L"C:\\Users\\ann\\AppData\\Local\\Packages\\Microsoft.MicrosoftEdge_8wekyb3d8bbwe\\AC\\";
    sys.AddFolder(edge);
    const std::wstring chromium = kLocal + L"Microsoft\\Edge\\User Data\\";
    sys.AddFolder(chromium);
    sys.AddFolder(chromium + L"Default");
    sys.AddFolder(chromium + L"Profile 1");
    sys.AddFolder(chromium + L"Profile 3");  // after the gap: not walked
    const Locations loc = DiscoverLocationsIn(sys, 10);
    // The INetCache folder is the cache folder itself here: listed once.
    EXPECT_EQ(Items(loc.IECacheDirs), (std::vector<std::wstring>{kLocal + L"Microsoft\\Windows\\INetCache\\",
                                                                 kLocal + L"Microsoft\\Windows\\History\\"}));
    // The store app's folders first, then today's Edge, profile by profile.
    EXPECT_EQ(Items(loc.EdgeCacheDirs),
              (std::vector<std::wstring>{edge + L"MicrosoftEdge\\Cache\\", edge + L"#!001\\MicrosoftEdge\\Cache\\",
                                         edge + L"#!002\\MicrosoftEdge\\Cache\\",
                                         chromium + L"Default\\Cache\\", chromium + L"Default\\Code Cache\\",
                                         chromium + L"Default\\GPUCache\\", chromium + L"Profile 1\\Cache\\",
                                         chromium + L"Profile 1\\Code Cache\\", chromium + L"Profile 1\\GPUCache\\"}));

    FakeSystem chromiumOnly;
    chromiumOnly.AddFolder(chromium);
    chromiumOnly.AddFolder(chromium + L"Default");
    EXPECT_EQ(DiscoverLocationsIn(chromiumOnly, 10).EdgeCacheDirs[0], chromium + L"Default\\Cache\\");
    FakeSystem noDefault;
    noDefault.AddFolder(chromium);
    noDefault.AddFolder(chromium + L"Profile 1");
    EXPECT_EQ(DiscoverLocationsIn(noDefault, 10).EdgeCacheDirs.Count(), 0);
}

TEST(Discovery, FailedShellQueriesAndEmptyTextsNeverBecomeRootPaths) {
    FakeSystem sys;
    sys.folders_.clear();
    sys.env[L"TEMP"] = L"";
    sys.env[L"PATH"] = L"\\;;";
    sys.user = L"";
    sys.AddFolder(L"\\");
    sys.AddFolder(L"Temp");
    sys.AddFolder(L"Google\\Chrome\\User Data");
    sys.AddFolder(L"Google\\Chrome\\User Data\\Default");
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(loc.RecentDir, L"");
    EXPECT_EQ(loc.ProgramFilesDir, L"");
    EXPECT_EQ(loc.UserProfileDir, L"");
    EXPECT_EQ(loc.TempDir, L"");
    for (const base::StringList* list : {&loc.IECacheDirs, &loc.FirefoxCacheDirs, &loc.ChromeCacheDirs,
                                         &loc.EdgeCacheDirs, &loc.TempDirs, &loc.SearchDirs})
        for (const auto& entry : list->Items()) {
            EXPECT_GE(entry.size(), 3u) << testing::PrintToString(entry);
            EXPECT_EQ(entry.substr(1, 2), L":\\") << testing::PrintToString(entry);
        }
    EXPECT_EQ(loc.TempDirs.Count(), 0);
    EXPECT_EQ(Items(loc.SearchDirs), (std::vector<std::wstring>{L"C:\\Windows\\", L"C:\\Windows\\system32\\"}));
}

// Every file of a location is deleted: a TEMP (or any location) that is a
// drive root or that holds the system's or the user's own folders must never
// enter a list, while a normal temporary folder beside it still does.
TEST(LocationGuard, ProtectedFoldersNeverBecomeLocations) {
    FakeSystem sys;
    sys.folders_[kCsidlPersonal] = L"C:\\Users\\ann\\Documents";
    sys.folders_[kCsidlDesktopDirectory] = L"D:\\Desk";
    sys.folders_[kCsidlCommonAppData] = L"C:\\ProgramData";
    sys.longNames[L"C:\\PROGRA~1"] = L"C:\\Program Files";
    sys.longNames[L"C:\\PROGRA~2"] = L"C:\\Program Files (x86)";
    sys.AddFolder(kLocal + L"Temp");
    sys.AddFolder(L"C:\\Windows\\Temp");
    sys.AddFolder(L"C:\\$RECYCLE.BIN");
    const wchar_t* refused[] = {
        L"C:\\", L"C:", L"c:/", L"D:\\", L"\\\\server\\share", L"\\\\?\\C:\\", L"Temp", L"C:Temp",
        L"C:\\users\\ann", L"C:\\Users\\ann\\\\", L"C:\\Users", L"c:\\WINDOWS", L"C:\\Windows\\system32",
        L"C:\\PROGRA~1", L"C:\\progra~2\\", L"C:\\Program Files", L"C:\\Users\\ann\\AppData",
        L"C:\\Users\\ann\\AppData\\Roaming", L"C:\\Users\\ann\\AppData\\Local", L"C:\\ProgramData",
        L"C:\\Users\\ann\\Documents", L"D:\\Desk", L"C:\\Users\\ann\\AppData\\LocalLow",
    };
    for (const wchar_t* temp : refused) {
        sys.env[L"TEMP"] = temp;
        const Locations loc = DiscoverLocationsIn(sys, 10);
        EXPECT_EQ(Items(loc.TempDirs),
                  (std::vector<std::wstring>{kLocal + L"Temp\\", L"C:\\Windows\\Temp\\", L"C:\\$RECYCLE.BIN\\"}))
            << testing::PrintToString(std::wstring(temp));
    }
    const wchar_t* allowed[] = {L"C:\\Scratch", L"D:\\Desk\\tmp", L"C:\\PROGRA~1\\App\\Tmp", L"\\\\server\\share\\tmp"};
    for (const wchar_t* temp : allowed) {
        sys.env[L"TEMP"] = temp;
        const Locations loc = DiscoverLocationsIn(sys, 10);
        ASSERT_EQ(loc.TempDirs.Count(), 4) << testing::PrintToString(std::wstring(temp));
        EXPECT_EQ(loc.TempDirs[0], base::IncludeTrailingBackslash(std::wstring(temp)));
    }
}

TEST(LocationGuard, AppliesToEveryListAndToTheRecentFolder) {
    FakeSystem sys;
    sys.folders_[kCsidlInternetCache] = L"C:\\";
    sys.folders_[kCsidlHistory] = L"C:\\Users\\ann\\AppData\\Local";
    sys.folders_[kCsidlRecent] = L"C:\\Users\\ann";
    sys.env[L"PATH"] = L"C:\\";
    const std::wstring localAppDataAsChrome = kLocal + L"Google\\Chrome\\User Data\\";
    sys.AddFolder(localAppDataAsChrome);
    sys.AddFolder(localAppDataAsChrome + L"Default");
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(loc.IECacheDirs.Count(), 0);
    EXPECT_EQ(loc.RecentDir, L"");
    EXPECT_EQ(loc.ChromeCacheDirs.Count(), 6);  // below the application-data folder: allowed
    EXPECT_EQ(loc.SearchDirs[0], L"C:\\");     // the search path only looks, it is not cleaned
    EXPECT_EQ(loc.TempDirs[0], kLocal + L"Temp\\");
}

TEST(LocationGuard, CanonicalTextAndRoots) {
    EXPECT_EQ(CanonicalFolderText(L"c:/a//b"), L"C:\\A\\B\\");
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\UNC\\srv\\sh\\x"), L"\\\\SRV\\SH\\X\\");
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\c:\\x\\"), L"C:\\X\\");
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\UNC\\?\\UNC\\srv\\sh"), L"\\\\SRV\\SH\\");  // a doubled prefix goes too
    for (const wchar_t* root : {L"C:\\", L"\\\\SRV\\SH\\", L"\\\\SRV\\", L"\\", L"X\\", L"C:X\\", L"\\\\"})
        EXPECT_TRUE(IsRootOrNotFull(root)) << testing::PrintToString(std::wstring(root));
    for (const wchar_t* folder : {L"C:\\X\\", L"\\\\SRV\\SH\\X\\"})
        EXPECT_FALSE(IsRootOrNotFull(folder)) << testing::PrintToString(std::wstring(folder));
    const LocationGuard unresolvable({L"C:\\Windows"}, [](const std::wstring&) { return std::wstring(); });
    EXPECT_FALSE(unresolvable.Allows(L"C:\\Temp\\"));  // what cannot be worked out is not cleaned
}

TEST(ExpandPathVars, Wow64MarkersTakePrecedence) {
    FakeSystem sys;
    sys.env[L"ProgramFiles"] = L"C:\\Program Files (x86)";
    sys.env[L"SystemRoot"] = L"C:\\Windows";
    struct Case {
        const wchar_t* text;
        bool wow64;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"%ProgramFiles%\\App\\a.exe", false, L"C:\\Program Files (x86)\\App\\a.exe"},
        {L"%ProgramFiles%\\App\\a.exe", true, L"C:\\Program Files\\App\\a.exe"},
        {L"%programfiles%\\A\\b;%PROGRAMFILES%\\c", true, L"C:\\Program Files\\A\\b;C:\\Program Files\\c"},
        {L"%ProgramW6432%\\App\\a.exe", true, L"C:\\Program Files\\App\\a.exe"},
        {L"%ProgramFiles(x86)%\\App\\a.exe", true, L"C:\\Program Files (x86)\\App\\a.exe"},
        {L"%CommonProgramFiles%\\x.dll", true, L"C:\\Program Files\\Common Files\\x.dll"},
        {L"%CommonProgramFiles(x86)%\\x.dll", true, L"C:\\Program Files (x86)\\Common Files\\x.dll"},
        {L"%CommonProgramW6432%\\x.dll", true, L"C:\\Program Files\\Common Files\\x.dll"},
        {L"%ProgramFiles%\\A;%SystemRoot%\\B", true, L"C:\\Program Files\\A;%SystemRoot%\\B"},
        {L"%ProgramFiles%", true, L"C:\\Program Files (x86)"},
        {L"%ProgramFiles%\\a;%ProgramFiles(x86)%\\b", true, L"C:\\Program Files\\a;%ProgramFiles(x86)%\\b"},
        {L"%SystemRoot%\\x;%Undefined%\\y", true, L"C:\\Windows\\x;%Undefined%\\y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPathVarsIn(c.text, c.wow64, sys), c.expected)
            << testing::PrintToString(std::wstring(c.text)) << " wow64=" << c.wow64;
}

TEST(ExtractFileDir, KeepsTheRootBackslashOnly) {
    EXPECT_EQ(ExtractFileDir(L"C:\\x\\a.exe"), L"C:\\x");
    EXPECT_EQ(ExtractFileDir(L"C:\\a.exe"), L"C:\\");
    EXPECT_EQ(ExtractFileDir(L"\\\\srv\\share\\a.exe"), L"\\\\srv\\share");
    EXPECT_EQ(ExtractFileDir(L"a.exe"), L"");
}
