/*
 * Runs folder discovery and its guard against an in-memory machine and checks which folders end up
 * in the lists that get cleaned. A test fills a FakeSystem, hands it to DiscoverLocationsIn with a
 * Windows version number and compares the returned Locations, so the fake has to be complete
 * before that call. The guard is also tested alone: LocationGuard gets its protected folders and a
 * path resolver directly, while LocationRules judges an earlier result again against the machine
 * as it is now. Many rows create the folder that must stay out of a list, so that its absence
 * comes from a refusal and not from a missing folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "cleaning/locations/Locations.h"
#include "cleaning/locations/LocationGuard.h"
#include "base/Text.h"

namespace {

// A machine described by hand: folders that exist, shell folders, variables.
class FakeSystem : public SystemView {
public:
    // These defaults describe a 32-bit program on 64-bit Windows, but no folder is registered as
    // existing. A test has to add each folder whose existence matters, C:\Windows\Temp and the
    // local Temp included.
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

    // The path is stored as written and not followed through links, while FolderExists looks up
    // the resolved path. A folder below a link must therefore be added under the link's target to
    // be seen. Folders above it are not added either.
    void AddFolder(const std::wstring& path) { existing_.insert(Key(path)); }
    // A folder that is a link to another (made, if missing, too).
    void AddLink(const std::wstring& link, const std::wstring& target) {
        // Both ends are stored as keys with a closing backslash, so Resolved can swap one prefix
        // for the other without mending separators.
        links_[Key(link)] = Key(target);
        AddFolder(target);
    }
    // Files are matched by their literal text, ignoring case, and links are not followed. A file
    // below a link has to be added under each name it may be asked by.
    void AddFile(const std::wstring& path) { files_.insert(base::UpperAscii(path)); }

    std::wstring UserName() const override { return user; }
    std::wstring ModulePath() const override { return module; }
    std::wstring WindowsDir() const override { return windowsDir; }
    // An unknown Windows folder gives an empty system folder too; joining the two blindly would
    // give "\system32", a path on whatever drive is current.
    std::wstring SystemDir() const override { return windowsDir.empty() ? L"" : windowsDir + L"\\system32"; }
    std::wstring FolderPath(int csidl) const override {
        auto it = folders_.find(csidl);
        return it == folders_.end() ? L"" : it->second;
    }
    // The lookup is exact about case, unlike ExpandEnvironment, which finds names in any case.
    // Tests must set a variable under the spelling that discovery asks for.
    std::wstring Env(const std::wstring& name) const override {
        auto it = env.find(name);
        return it == env.end() ? L"" : it->second;
    }
    bool FolderExists(const std::wstring& path) const override { return existing_.count(Resolved(path)) > 0; }
    // As Wine answers: a link asked by a name that ends with a separator is
    // followed, and reads as the folder it leads to.
    bool followsLinkNamedWithSeparator = false;
    // The link table is asked first, because FolderExists follows links and would report a link as
    // a plain folder. Key adds the closing separator itself, so whether the caller wrote one must
    // be read from the raw path. A link higher up does not make the path a link: it is resolved on
    // the way, and the folder at the end is reported.
    FolderKind KindOf(const std::wstring& path) const override {
        const bool followed = followsLinkNamedWithSeparator && !path.empty() && path.back() == L'\\';
        if (links_.count(Key(path)) && !followed) return FolderKind::Link;
        return FolderExists(path) ? FolderKind::Folder : FolderKind::Absent;
    }
    // As the system gives it: the long-path prefix, no trailing backslash.
    std::wstring FinalPath(const std::wstring& folder) const override {
        if (!FolderExists(folder)) return L"";
        // The answer is built from the resolved key, so it comes back in capitals: with C:\Jump
        // linked to C:\Users, asking for C:\Jump\ann gives \\?\C:\USERS\ANN. Callers have to
        // compare it without regard to case and to the prefix.
        const std::wstring real = Resolved(folder);
        return L"\\\\?\\" + real.substr(0, real.size() - 1);
    }
    bool FileExists(const std::wstring& path) const override { return files_.count(base::UpperAscii(path)) > 0; }
    std::wstring sid = L"S-1-5-21-7-7-7-1001";
    std::wstring UserSid() const override { return sid; }
    std::vector<std::wstring> knownFolders;
    std::vector<std::wstring> KnownUserFolders() const override { return knownFolders; }
    uint32_t LogicalDrives() const override {
        uint32_t mask = 0;
        // Bit 0 stands for A, so drives A, C and F give 1 + 4 + 32 = 37. The letters in driveTypes
        // must be capitals, or the shift leaves the range of the mask.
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
        // The map is sorted, so the first key not below "file|section|" belongs to the section if
        // any key does. The closing bar keeps Profile1 from matching the keys of Profile10.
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
            // A plain prefix swap that keeps the rest of the path: with C:\PROGRA~1 known as
            // C:\Program Files, C:\PROGRA~1\App\Tmp becomes C:\PROGRAM FILES\APP\TMP. The parts
            // "." and ".." are not folded here, so a test that needs that enters the whole
            // climbing path in longNames.
            if (out.compare(0, key.size(), key) == 0) out = base::UpperAscii(longName) + out.substr(key.size());
        }
        return out;
    }
    std::wstring ExpandEnvironment(const std::wstring& text) const override {
        // Enough of the platform's expansion for these tests: known names only.
        std::wstring out = text;
        for (const auto& [name, value] : env) {
            const std::wstring token = L"%" + name + L"%";
            // The search runs on a capitalised copy and the replacement on the text itself, so a
            // name matches in any case while the rest keeps its spelling. It starts over after
            // each replacement, which handles repeated names; a name missing from env stays in the
            // text as it was.
            for (size_t at; (at = base::UpperAscii(out).find(base::UpperAscii(token))) != std::wstring::npos;)
                out.replace(at, token.size(), value);
        }
        return out;
    }

private:
    static std::wstring Key(const std::wstring& path) { return base::UpperAscii(base::IncludeTrailingBackslash(path)); }
    // The path with every link on the way followed (links to links too).
    std::wstring Resolved(const std::wstring& path) const {
        std::wstring key = Key(path);
        // Each hop replaces one link and then searches again from the start, since the new path
        // may itself pass through a link. The limit of eight ends the loop when links lead round
        // in a circle.
        for (int hop = 0; hop < 8; ++hop) {
            bool followed = false;
            for (const auto& [link, target] : links_)
                if (key.compare(0, link.size(), link) == 0) {
                    key = target + key.substr(link.size());
                    followed = true;
                    break;
                }
            if (!followed) break;
        }
        return key;
    }

    std::set<std::wstring> existing_, files_;
    std::map<std::wstring, std::wstring> links_;
};

std::vector<std::wstring> Items(const base::StringList& list) { return list.Items(); }

// Ends with a backslash, so folder names can be appended directly.
const std::wstring kLocal = L"C:\\Users\\ann\\AppData\\Local\\";

}  // namespace

// AppDir carries no closing backslash unless it is a drive root, while the other folders checked
// here do. Code that joins names to these paths depends on that difference.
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

    // Three inputs change together: the program files folder, the program's own path and the
    // Windows version. "Documents and Settings" appears nowhere in the fake, so discovery has to
    // supply it itself for version 5.
    sys.folders_[kCsidlProgramFiles] = L"C:\\Program Files";
    sys.module = L"D:\\Vesperlock.exe";
    const Locations native = DiscoverLocationsIn(sys, 5);
    EXPECT_FALSE(native.Wow64Mode);
    EXPECT_EQ(native.AppDir, L"D:\\");
    EXPECT_EQ(native.UserProfileDir, L"C:\\Documents and Settings\\ann\\");
}

// Default is taken first, then Profile 1, Profile 2 and so on until one is missing. Here Profile 2
// is absent, so Profile 3 is not reached and two profiles with six caches each give 12 entries.
// The cache folders are never created, so they are listed without having to exist.
TEST(Discovery, ChromeProfilesStopAtTheFirstGap) {
    FakeSystem sys;
    const std::wstring base = kLocal + L"Google\\Chrome\\User Data\\";
    sys.AddFolder(base);
    sys.AddFolder(base + L"Default");
    sys.AddFolder(base + L"Profile 1");
    sys.AddFolder(base + L"Profile 3");
    const Locations loc = DiscoverLocationsIn(sys, 10);
    // This has to stop the test on a mismatch, because the loop below reads entries up to index
    // 11.
    ASSERT_EQ(loc.ChromeCacheDirs.Count(), 12);
    const wchar_t* caches[] = {L"Cache\\",           L"Media Cache\\", L"Session Storage\\",
                               L"Extension State\\", L"GPUCache\\",    L"Code Cache\\"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loc.ChromeCacheDirs[i], base + L"Default\\" + caches[i]);
        EXPECT_EQ(loc.ChromeCacheDirs[6 + i], base + L"Profile 1\\" + caches[i]);
    }

    // Without Default the walk does not start, so an existing Profile 1 adds nothing.
    FakeSystem noDefault;
    noDefault.AddFolder(base);
    noDefault.AddFolder(base + L"Profile 1");
    EXPECT_EQ(DiscoverLocationsIn(noDefault, 10).ChromeCacheDirs.Count(), 0);
}

TEST(Discovery, FirefoxWalksEveryProfileUntilTheFirstMissingSection) {
    const std::wstring ini = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini|";
    const std::wstring local = kLocal + L"Mozilla\\Firefox\\Profiles\\";
    FakeSystem sys;
    // No IsRelative key is given for this profile, and it is still resolved below the Firefox
    // folder. The forward slash of the file becomes a backslash in the listed path.
    sys.ini[ini + L"Profile0|Path"] = L"Profiles/abc.default";
    sys.ini[ini + L"Profile1|Path"] = L"Profiles/work";
    sys.ini[ini + L"Profile1|IsRelative"] = L"1";
    sys.ini[ini + L"Profile2|Path"] = L"D:\\Fx\\roaming";  // absolute, used as it stands
    sys.ini[ini + L"Profile2|IsRelative"] = L"0";
    sys.ini[ini + L"Profile3|Path"] = L"Profiles/abc.default";  // the first one again: no duplicates
    sys.ini[ini + L"Profile5|Path"] = L"Profiles/after-gap";    // Profile4 is missing: never read
    // A relative profile keeps its caches under the local application data, not beside its
    // settings. Cache exists for the first profile only, so "work" contributes just its Cache2.
    for (const std::wstring& folder :
         {local + L"abc.default\\Cache", local + L"abc.default\\Cache2", local + L"work\\Cache2",
          std::wstring(L"D:\\Fx\\roaming\\Cache2"), local + L"after-gap\\Cache2"})
        sys.AddFolder(folder);
    const std::wstring roaming = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";
    // The profile folders themselves need to exist with a prefs.js to be accepted. The one after
    // the gap is made just as complete, so only the missing Profile4 can keep it out.
    for (const std::wstring& profile : {roaming + L"abc.default", roaming + L"work", std::wstring(L"D:\\Fx\\roaming"),
                                        roaming + L"after-gap"}) {
        sys.AddFolder(profile);
        sys.AddFile(profile + L"\\prefs.js");
    }
    EXPECT_EQ(Items(DiscoverLocationsIn(sys, 10).FirefoxCacheDirs),
              (std::vector<std::wstring>{local + L"abc.default\\Cache\\", local + L"abc.default\\Cache2\\",
                                         local + L"work\\Cache2\\", L"D:\\Fx\\roaming\\Cache2\\"}));
}

// An empty profile path joined with a cache name would read "\Cache", a folder at the root of the
// current drive. Both such folders exist in the fake, so a wrongly built name would be found and
// counted.
TEST(Discovery, FirefoxAbsoluteProfileWithoutPathNeverNamesARoot) {
    const std::wstring ini = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini|";
    FakeSystem sys;
    sys.ini[ini + L"Profile0|IsRelative"] = L"0";
    sys.AddFolder(L"\\Cache");
    sys.AddFolder(L"\\Cache2");
    EXPECT_EQ(DiscoverLocationsIn(sys, 10).FirefoxCacheDirs.Count(), 0);
}

// PATH is cut at semicolons, each entry gets a closing backslash, and the Windows and system
// folders are appended if they are not there yet. None of these folders exists in the fake, so
// existence plays no part in this list.
TEST(Discovery, SearchDirsSplitPathAndAddWindowsFoldersOnce) {
    struct Case {
        const wchar_t* path;
        std::vector<std::wstring> expected;
    };
    // Entries are compared as text without regard to case: c:\windows makes a second C:\Windows
    // unnecessary, but %SystemRoot%\system32 is not expanded and so does not stand in for
    // C:\Windows\system32. Empty entries and a lone backslash are dropped, while quotes and blanks
    // are kept. Repeats within PATH itself stay, as the last row shows.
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

// TEMP comes first and keeps its own spelling; the local Temp is the same folder in other case and
// is not added again. The other fixed temporary folders follow, then one recycle bin folder for
// each accepted drive.
TEST(Discovery, TempFoldersDuplicatesAndRecycleBins) {
    FakeSystem sys;
    sys.env[L"TEMP"] = L"c:\\users\\ANN\\appdata\\local\\temp";
    sys.AddFolder(kLocal + L"Temp");
    sys.AddFolder(L"C:\\Windows\\Temp");
    sys.AddFolder(L"C:\\ProgramData\\Temp");
    sys.AddFolder(L"C:\\Users\\ann\\AppData\\LocalLow\\Temp");
    sys.driveTypes = {{L'A', kDriveFixed}, {L'C', kDriveFixed}, {L'D', 5 /* optical */}, {L'E', 2 /* removable */},
                      {L'F', kDriveFixed}, {L'G', 4 /* network */}};
    // Every drive but the optical one gets a bin, so the choice rests on the drive. E: and G: drop
    // out as not fixed, and A: drops out although it is marked fixed. F: has both bin names to
    // show that the version picks between them.
    for (const wchar_t* bin : {L"A:\\$RECYCLE.BIN", L"C:\\$RECYCLE.BIN", L"E:\\$RECYCLE.BIN", L"F:\\$RECYCLE.BIN",
                               L"G:\\$RECYCLE.BIN", L"F:\\RECYCLER"})
        sys.AddFolder(std::wstring(bin) + L"\\" + sys.sid);
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(Items(loc.TempDirs), (std::vector<std::wstring>{
                                       L"c:\\users\\ANN\\appdata\\local\\temp\\",
                                       L"C:\\Windows\\Temp\\",
                                       L"C:\\ProgramData\\Temp\\",
                                       L"C:\\Users\\ann\\AppData\\LocalLow\\Temp\\",
                                       L"C:\\$RECYCLE.BIN\\S-1-5-21-7-7-7-1001\\",
                                       L"F:\\$RECYCLE.BIN\\S-1-5-21-7-7-7-1001\\",
                                   }));
    EXPECT_EQ(loc.TempDir, L"c:\\users\\ANN\\appdata\\local\\temp");
    // Drive A: is still reported here, so leaving it out happens where the bins are collected, not
    // where the drives are counted.
    EXPECT_EQ(FixedDrivesIn(sys), L"ACF");

    // The same folder under a short name counts as another folder.
    sys.env[L"TEMP"] = L"C:\\Users\\ann\\APPDAT~1\\Local\\Temp";
    // The fake knows no long name for APPDAT~1, so nothing ties the two spellings together and
    // both are listed. It also shows that the folder named by TEMP needs no existence to be
    // listed.
    const Locations shortName = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(shortName.TempDirs[0], L"C:\\Users\\ann\\APPDAT~1\\Local\\Temp\\");
    EXPECT_EQ(shortName.TempDirs[1], kLocal + L"Temp\\");

    // Windows XP names its bins RECYCLER.
    const Locations xp = DiscoverLocationsIn(sys, 5);
    EXPECT_EQ(xp.TempDirs[xp.TempDirs.Count() - 1], L"F:\\RECYCLER\\S-1-5-21-7-7-7-1001\\");
}

// The History folder is listed without having been created. For Edge, the old store app's folder
// adds three fixed paths once its AC folder exists, and the newer browser adds three caches for
// each profile under the same rule as Chrome: Default first, then numbers up to the first gap.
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

    // With no store app folder its three paths are left out, so the first entry already belongs to
    // the newer browser.
    FakeSystem chromiumOnly;
    chromiumOnly.AddFolder(chromium);
    chromiumOnly.AddFolder(chromium + L"Default");
    EXPECT_EQ(DiscoverLocationsIn(chromiumOnly, 10).EdgeCacheDirs[0], chromium + L"Default\\Cache\\");
    FakeSystem noDefault;
    noDefault.AddFolder(chromium);
    noDefault.AddFolder(chromium + L"Profile 1");
    EXPECT_EQ(DiscoverLocationsIn(noDefault, 10).EdgeCacheDirs.Count(), 0);
}

// When the shell gives nothing, joining an empty folder with "\", "Temp" or "Google\Chrome\User
// Data" would leave a root or a relative path. Exactly those names are created in the fake, so a
// careless join would find them and show up in a list.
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
    // Every entry of every list has to begin with a drive letter, a colon and a backslash; the
    // shortest path that does so has three characters.
    for (const base::StringList* list : {&loc.IECacheDirs, &loc.FirefoxCacheDirs, &loc.ChromeCacheDirs,
                                         &loc.EdgeCacheDirs, &loc.TempDirs, &loc.SearchDirs})
        for (const auto& entry : list->Items()) {
            EXPECT_GE(entry.size(), 3u) << testing::PrintToString(entry);
            EXPECT_EQ(entry.substr(1, 2), L":\\") << testing::PrintToString(entry);
        }
    // C:\Windows is still known, yet its Temp is not listed because that folder was not created:
    // the fixed temporary folders have to exist, unlike the one TEMP names.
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
    sys.AddFolder(L"C:\\$RECYCLE.BIN\\" + sys.sid);
    // Covers drive and share roots in several spellings, paths that are relative or relative to a
    // drive, protected folders in other case, with extra backslashes or under short names, and
    // C:\Users, which is refused because it holds a protected folder.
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
        // A refused TEMP costs one entry and no more: the local Temp, the Windows Temp and the
        // user's bin still follow.
        EXPECT_EQ(Items(loc.TempDirs),
                  (std::vector<std::wstring>{kLocal + L"Temp\\", L"C:\\Windows\\Temp\\", L"C:\\$RECYCLE.BIN\\" + sys.sid + L"\\"}))
            << testing::PrintToString(std::wstring(temp));
    }
    // A folder below a protected one is allowed, as D:\Desk\tmp below the desktop shows, and so is
    // a folder below a share. The entry keeps the spelling of TEMP: C:\PROGRA~1\App\Tmp is judged
    // by its long name but listed under the short one.
    const wchar_t* allowed[] = {L"C:\\Scratch", L"D:\\Desk\\tmp", L"C:\\PROGRA~1\\App\\Tmp", L"\\\\server\\share\\tmp"};
    for (const wchar_t* temp : allowed) {
        sys.env[L"TEMP"] = temp;
        const Locations loc = DiscoverLocationsIn(sys, 10);
        ASSERT_EQ(loc.TempDirs.Count(), 4) << testing::PrintToString(std::wstring(temp));
        EXPECT_EQ(loc.TempDirs[0], base::IncludeTrailingBackslash(std::wstring(temp)));
    }
}

// The shell's answers are replaced by a drive root, the local application data and the profile.
// All three are refused, which leaves the cache list empty and the Recent folder blank instead of
// stopping discovery.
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

// The canonical form is in capitals, uses single backslashes, has no long-path prefix and ends
// with a backslash. IsRootOrNotFull is given texts in that form, and besides roots it also reports
// paths that do not start from a full drive or share.
TEST(LocationGuard, CanonicalTextAndRoots) {
    EXPECT_EQ(CanonicalFolderText(L"c:/a//b"), L"C:\\A\\B\\");
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\UNC\\srv\\sh\\x"), L"\\\\SRV\\SH\\X\\");
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\c:\\x\\"), L"C:\\X\\");
    // Replacing the first prefix by two backslashes leaves \\?\UNC\srv\sh, which is a prefixed
    // path again, so a single pass would not be enough.
    EXPECT_EQ(CanonicalFolderText(L"\\\\?\\UNC\\?\\UNC\\srv\\sh"), L"\\\\SRV\\SH\\");  // a doubled prefix goes too
    for (const wchar_t* root : {L"C:\\", L"\\\\SRV\\SH\\", L"\\\\SRV\\", L"\\", L"X\\", L"C:X\\", L"\\\\"})
        EXPECT_TRUE(IsRootOrNotFull(root)) << testing::PrintToString(std::wstring(root));
    for (const wchar_t* folder : {L"C:\\X\\", L"\\\\SRV\\SH\\X\\"})
        EXPECT_FALSE(IsRootOrNotFull(folder)) << testing::PrintToString(std::wstring(folder));
    // The resolver fails by returning an empty text. C:\Temp is not the protected folder, so the
    // refusal comes from the failed lookup alone.
    const LocationGuard unresolvable({L"C:\\Windows"}, [](const std::wstring&) { return std::wstring(); });
    EXPECT_FALSE(unresolvable.Allows(L"C:\\Temp\\"));  // what cannot be worked out is not cleaned
}

TEST(ExpandPathVars, Wow64MarkersTakePrecedence) {
    FakeSystem sys;
    // A 32-bit program on 64-bit Windows sees the (x86) folder under this name, so plain expansion
    // gives the wrong place for a path written by a 64-bit program. The wow64 flag is what
    // corrects that.
    sys.env[L"ProgramFiles"] = L"C:\\Program Files (x86)";
    sys.env[L"SystemRoot"] = L"C:\\Windows";
    struct Case {
        const wchar_t* text;
        bool wow64;
        const wchar_t* expected;
    };
    // With wow64 set, one kind of marker is replaced wherever it occurs, in any case, and the rest
    // of the text is then left alone: %SystemRoot% and a second kind of marker stay unexpanded. A
    // marker counts only with a backslash after it, so a bare %ProgramFiles% goes through ordinary
    // expansion and yields the (x86) folder. Text without a marker is expanded as usual, and
    // unknown names stay.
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

// The backslash has to stay on a drive root, because "C:" alone means the current folder of that
// drive. A bare file name has no folder and gives an empty text.
TEST(ExtractFileDir, KeepsTheRootBackslashOnly) {
    EXPECT_EQ(ExtractFileDir(L"C:\\x\\a.exe"), L"C:\\x");
    EXPECT_EQ(ExtractFileDir(L"C:\\a.exe"), L"C:\\");
    EXPECT_EQ(ExtractFileDir(L"\\\\srv\\share\\a.exe"), L"\\\\srv\\share");
    EXPECT_EQ(ExtractFileDir(L"a.exe"), L"");
}

namespace {

const std::wstring kHome = L"C:\\Users\\ann\\";

// A machine whose user folders all exist, with the known folders the shell names.
FakeSystem MachineWithUserFolders() {
    FakeSystem sys;
    sys.folders_[kCsidlPersonal] = kHome + L"Documents";
    sys.folders_[kCsidlDesktopDirectory] = kHome + L"Desktop";
    sys.knownFolders = {kHome + L"Pictures",  kHome + L"Music",          kHome + L"Videos",
                        kHome + L"Downloads", kHome + L"Favorites",      kHome + L"Links",
                        kHome + L"Contacts",  kHome + L"Searches",       kHome + L"Saved Games",
                        kHome + L"3D Objects", L"E:\\Photos",            L"C:\\Users\\Public",
                        L"C:\\Users\\Public\\Documents", L"C:\\Users\\Public\\Music"};
    sys.env[L"OneDrive"] = kHome + L"OneDrive";
    sys.AddFolder(kHome);
    // Favorites, Links, Contacts, Searches and Saved Games are named by the shell above but not
    // created here; a protected folder is recognised by its path whether it exists or not.
    for (const wchar_t* folder : {L"Documents", L"Desktop", L"Pictures", L"Music", L"Videos", L"Downloads", L"OneDrive",
                                  L"AppData\\Local\\Temp", L"AppData\\Roaming"})
        sys.AddFolder(kHome + folder);
    // An ordinary location that must survive, so tests can tell one refusal from an empty result.
    sys.AddFolder(L"C:\\Windows\\Temp");
    return sys;
}

}  // namespace

// A location that is a link, or that leads through one to a folder the guard
// refuses, is never listed; a folder reached through a link higher up (a
// moved AppData) still is when the place it leads to is allowed.
TEST(LocationRules, LinksAreJudgedByWhereTheyLead) {
    struct Case {
        const wchar_t* what;
        std::vector<std::pair<std::wstring, std::wstring>> links;  // link -> target
        std::wstring temp;
        bool listed;
    };
    // With C:\Jump linked to C:\Users, the text C:\Jump\ann names nothing protected but leads to
    // C:\Users\ann and is refused. Moving AppData works both ways: AppData\Local\Tmp2 stays
    // allowed because its text still names the folder it lies in, while D:\Moved\AppData\Local is
    // now the real place of a protected folder and D:\Moved lies above it.
    const Case cases[] = {
        {L"a plain folder", {}, L"C:\\Scratch", true},
        {L"the folder itself is a link, even to a harmless place", {{L"C:\\Scratch", L"C:\\Elsewhere"}}, L"C:\\Scratch",
         false},
        {L"a link higher up leads to the profile", {{L"C:\\Jump", L"C:\\Users"}}, L"C:\\Jump\\ann", false},
        {L"a link higher up leads to the documents", {{L"C:\\Jump", L"C:\\Users"}}, L"C:\\Jump\\ann\\Documents", false},
        {L"a link higher up leads to an application-data folder", {{L"C:\\Jump", kHome + L"AppData"}},
         L"C:\\Jump\\Roaming", false},
        {L"AppData moved to D: with a junction", {{kHome + L"AppData", L"D:\\Moved\\AppData"}},
         kHome + L"AppData\\Local\\Tmp2", true},
        {L"the moved AppData's real place", {{kHome + L"AppData", L"D:\\Moved\\AppData"}}, L"D:\\Moved\\AppData\\Local",
         false},
        {L"above the moved AppData's real place", {{kHome + L"AppData", L"D:\\Moved\\AppData"}}, L"D:\\Moved", false},
    };
    for (const Case& c : cases) {
        FakeSystem sys = MachineWithUserFolders();
        // The moved tree is created for every row, because the fake looks for a folder at the
        // place a link leads to.
        for (const wchar_t* folder : {L"Local", L"Local\\Tmp2", L"Local\\Temp", L"Roaming"})
            sys.AddFolder(std::wstring(L"D:\\Moved\\AppData\\") + folder);
        sys.AddFolder(L"D:\\Moved\\AppData\\Local\\Temp");
        sys.AddFolder(L"C:\\Scratch");
        for (const auto& [link, target] : c.links) sys.AddLink(link, target);
        sys.env[L"TEMP"] = c.temp;
        const Locations loc = DiscoverLocationsIn(sys, 10);
        EXPECT_EQ(loc.TempDirs.Contains(base::IncludeTrailingBackslash(c.temp)), c.listed) << testing::PrintToString(
            std::wstring(c.what));
        EXPECT_TRUE(loc.TempDirs.Contains(L"C:\\Windows\\Temp\\")) << testing::PrintToString(std::wstring(c.what));
    }
}

// Links the way a standard user could plant them: the fixed temporary
// folder linked to the profile, the local Temp to the documents, a Chrome
// cache to the music and the user's own recycle bin to the documents.
TEST(LocationRules, PlantedLinksInEveryListAreRefused) {
    FakeSystem sys = MachineWithUserFolders();
    const std::wstring chrome = kLocal + L"Google\\Chrome\\User Data\\Default\\";
    sys.AddFolder(kLocal + L"Google\\Chrome\\User Data");
    sys.AddFolder(chrome);
    // A real folder beside the linked Cache, to show that one refused cache does not cost the
    // profile its others.
    sys.AddFolder(chrome + L"GPUCache");
    sys.AddLink(L"C:\\ProgramData\\Temp", kHome);
    sys.AddLink(kLocal + L"Temp", kHome + L"Documents");
    sys.AddLink(chrome + L"Cache", kHome + L"Music");
    sys.AddLink(L"C:\\$RECYCLE.BIN\\" + sys.sid, kHome + L"Documents");
    sys.AddLink(kLocal + L"Microsoft\\Windows\\History", kHome + L"Pictures");
    sys.folders_[kCsidlRecent] = kHome + L"AppData\\Roaming\\Microsoft\\Windows\\Recent";
    sys.AddLink(kHome + L"AppData\\Roaming\\Microsoft\\Windows\\Recent", kHome + L"Downloads");
    // TEMP names a plain folder that is also one of the fixed temporary folders, so the expected
    // list has a single entry: the linked ones are refused and this one is not listed twice.
    sys.env[L"TEMP"] = L"C:\\Windows\\Temp";
    sys.driveTypes = {{L'C', kDriveFixed}};
    const Locations loc = DiscoverLocationsIn(sys, 10);
    EXPECT_EQ(Items(loc.TempDirs), std::vector<std::wstring>{L"C:\\Windows\\Temp\\"});
    EXPECT_FALSE(loc.ChromeCacheDirs.Contains(chrome + L"Cache\\"));
    EXPECT_TRUE(loc.ChromeCacheDirs.Contains(chrome + L"GPUCache\\")) << "the profile's other caches stay";
    EXPECT_FALSE(loc.IECacheDirs.Contains(kLocal + L"Microsoft\\Windows\\History\\"));
    EXPECT_TRUE(loc.IECacheDirs.Contains(kLocal + L"Microsoft\\Windows\\INetCache\\"));
    EXPECT_EQ(loc.RecentDir, L"");
}

// Discovery's verdict is given again when a pass begins: a folder that has
// become a link since is refused then.
TEST(LocationRules, AFolderThatBecomesALinkAfterDiscoveryIsRefusedWhenThePassBegins) {
    FakeSystem sys = MachineWithUserFolders();
    sys.AddFolder(L"C:\\ProgramData\\Temp");
    // This result is kept for the whole test and does not change when the machine does. Each
    // LocationRules below is built anew from it, so only the state of the fake can change the
    // verdict.
    const Locations loc = DiscoverLocationsIn(sys, 10);
    ASSERT_TRUE(loc.TempDirs.Contains(L"C:\\ProgramData\\Temp\\"));
    EXPECT_TRUE(LocationRules(loc, sys).Allows(L"C:\\ProgramData\\Temp\\"));
    // The folder stays registered as existing too, but KindOf asks the link table first, so it now
    // reads as a link.
    sys.AddLink(L"C:\\ProgramData\\Temp", kHome);
    EXPECT_FALSE(LocationRules(loc, sys).Allows(L"C:\\ProgramData\\Temp\\"));
    EXPECT_TRUE(LocationRules(loc, sys).Allows(L"C:\\Windows\\Temp\\"));
}

// Every folder of the user's documents and media, the public ones and
// OneDrive, wherever they were moved, and everything above them: never a
// location, whether TEMP, a shell folder or the Recent folder names it.
TEST(LocationRules, UserAndPublicFoldersAreProtected) {
    const std::wstring refused[] = {
        kHome + L"Pictures",   kHome + L"music\\",     kHome + L"Videos",   kHome + L"Downloads",
        kHome + L"Favorites",  kHome + L"Links",       kHome + L"Contacts", kHome + L"Searches",
        kHome + L"Saved Games", kHome + L"3D Objects", L"E:\\Photos",       L"E:\\",
        kHome + L"OneDrive",   L"C:\\Users\\Public",   L"C:\\Users\\Public\\Documents", L"C:\\Users\\Public\\Music"};
    for (const std::wstring& folder : refused) {
        FakeSystem sys = MachineWithUserFolders();
        // One folder is offered through three inputs at once, so each row proves the refusal for
        // the temporary list, the cache list and the Recent folder.
        sys.env[L"TEMP"] = folder;
        sys.folders_[kCsidlInternetCache] = folder;
        sys.folders_[kCsidlRecent] = folder;
        const Locations loc = DiscoverLocationsIn(sys, 10);
        EXPECT_EQ(Items(loc.TempDirs), (std::vector<std::wstring>{kLocal + L"Temp\\", L"C:\\Windows\\Temp\\"}))
            << testing::PrintToString(folder);
        EXPECT_FALSE(loc.IECacheDirs.Contains(base::IncludeTrailingBackslash(folder))) << testing::PrintToString(folder);
        EXPECT_EQ(loc.RecentDir, L"") << testing::PrintToString(folder);
    }
    // Below a user folder is not the folder itself.
    FakeSystem sys = MachineWithUserFolders();
    // Protection covers a folder and what lies above it, not what lies below, so a TEMP inside
    // Downloads stays first in the list.
    sys.env[L"TEMP"] = kHome + L"Downloads\\tmp";
    EXPECT_EQ(DiscoverLocationsIn(sys, 10).TempDirs[0], kHome + L"Downloads\\tmp\\");
}

// The recycle bins: on each fixed drive the user's own folder only, never
// the bin itself nor another user's folder.
TEST(Discovery, RecycleBinsAreTheUsersOwnOnly) {
    const std::wstring own = L"S-1-5-21-7-7-7-1001", other = L"S-1-5-21-7-7-7-1002";
    struct Case {
        int version;
        std::wstring sid;
        std::vector<std::wstring> bins;
    };
    // Version 5 looks for RECYCLER, which exists on C: alone here, so F: adds nothing. An empty
    // identifier would name the shared bin itself, and ".." would lead from C:\$RECYCLE.BIN back
    // to C:\, so neither may produce an entry.
    const Case cases[] = {
        {10, own, {L"C:\\$RECYCLE.BIN\\" + own + L"\\", L"F:\\$RECYCLE.BIN\\" + own + L"\\"}},
        {5, own, {L"C:\\RECYCLER\\" + own + L"\\"}},
        {10, L"", {}},  // no identifier, no bin: never the shared root
        {10, L"..", {}},
    };
    for (const Case& c : cases) {
        FakeSystem sys;
        sys.sid = c.sid;
        // An empty TEMP and no created temporary folders leave the bins as the only possible
        // entries, so the whole list can be compared.
        sys.env[L"TEMP"] = L"";
        sys.driveTypes = {{L'C', kDriveFixed}, {L'F', kDriveFixed}};
        for (const std::wstring& bin : {std::wstring(L"C:\\$RECYCLE.BIN"), std::wstring(L"F:\\$RECYCLE.BIN"),
                                        std::wstring(L"C:\\RECYCLER")}) {
            // The bins and another user's folder exist as well, so their absence from the list is
            // a choice and not a failed existence check.
            sys.AddFolder(bin);
            sys.AddFolder(bin + L"\\" + other);
        }
        for (const wchar_t* bin : {L"C:\\$RECYCLE.BIN\\", L"F:\\$RECYCLE.BIN\\", L"C:\\RECYCLER\\"})
            sys.AddFolder(bin + own);
        EXPECT_EQ(Items(DiscoverLocationsIn(sys, c.version).TempDirs), c.bins)
            << "version " << c.version << " sid " << testing::PrintToString(c.sid);
    }
}

// A Firefox profile counts only when its folder may be cleaned and holds
// prefs.js or times.json: a profile path of C:\ or of the user's profile
// gives no cache folder, however the folders below it look.
TEST(Discovery, FirefoxProfilesMustBeRealProfilesInAllowedFolders) {
    const std::wstring ini = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini|";
    const std::wstring roaming = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";
    const std::wstring local = kLocal + L"Mozilla\\Firefox\\Profiles\\";
    // Four steps up from ...\ann\AppData\Roaming\Mozilla\Firefox pass Mozilla, Roaming and AppData
    // and end at C:\Users\ann, the profile itself.
    const std::wstring kUp = L"..\\..\\..\\..";
    const std::wstring kClimb = L"C:\\Users\\ann\\AppData\\Roaming\\Mozilla\\Firefox\\" + kUp;
    struct Case {
        const wchar_t* what;
        std::wstring path;
        const wchar_t* isRelative;
        std::wstring profileFolder, cacheFolder;
        std::vector<std::wstring> files;  // in the profile folder
        bool linked;                       // the profile folder is a link
        bool listed;
    };
    const Case cases[] = {
        {L"a relative profile with prefs.js", L"Profiles/a", L"1", roaming + L"a", local + L"a\\cache2", {L"prefs.js"},
         false, true},
        {L"a relative profile with times.json", L"Profiles/b", L"1", roaming + L"b", local + L"b\\cache2",
         {L"times.json"}, false, true},
        {L"a profile folder without either file", L"Profiles/c", L"1", roaming + L"c", local + L"c\\cache2",
         {L"places.sqlite"}, false, false},
        {L"an absolute profile", L"D:\\Fx\\p", L"0", L"D:\\Fx\\p", L"D:\\Fx\\p\\cache2", {L"prefs.js"}, false, true},
        {L"the drive root", L"C:\\", L"0", L"C:\\", L"C:\\cache2", {L"prefs.js"}, false, false},
        {L"the user's profile", L"C:\\Users\\ann", L"0", L"C:\\Users\\ann", L"C:\\Users\\ann\\Cache", {L"times.json"},
         false, false},
        {L"the documents", L"C:/Users/ann/Documents", L"0", L"C:\\Users\\ann\\Documents",
         L"C:\\Users\\ann\\Documents\\cache2", {L"prefs.js"}, false, false},
        {L"a profile folder that is a link", L"Profiles/d", L"1", roaming + L"d", local + L"d\\cache2", {L"prefs.js"},
         true, false},
        {L"a relative path climbing to the profile", L"../../../..", L"1", kClimb, kLocal + L"Mozilla\\Firefox\\" + kUp + L"\\Cache2",
         {L"prefs.js"}, false, false},
    };
    for (const Case& c : cases) {
        FakeSystem sys = MachineWithUserFolders();
        sys.longNames[kClimb] = kHome;  // what the full-path rules make of it
        sys.ini[ini + L"Profile0|Path"] = c.path;
        sys.ini[ini + L"Profile0|IsRelative"] = c.isRelative;
        if (c.linked)
            sys.AddLink(c.profileFolder, L"D:\\Elsewhere");
        else
            sys.AddFolder(c.profileFolder);
        // The fake does not follow links when it looks for files, so the marker files are added
        // under the link's target and under its own name. The linked row then fails because of the
        // link, not because prefs.js cannot be found.
        const std::wstring profileFiles = c.linked ? L"D:\\Elsewhere\\" : base::IncludeTrailingBackslash(c.profileFolder);
        for (const std::wstring& file : c.files) {
            sys.AddFile(profileFiles + file);
            sys.AddFile(base::IncludeTrailingBackslash(c.profileFolder) + file);
        }
        // Created in every row, so an unlisted cache was refused and did not merely fail to exist.
        sys.AddFolder(c.cacheFolder);
        const Locations loc = DiscoverLocationsIn(sys, 10);
        EXPECT_EQ(loc.FirefoxCacheDirs.Count(), c.listed ? 1 : 0) << testing::PrintToString(std::wstring(c.what));
        // The check above does not stop the test, so the count is tested again before entry 0 is
        // read. The paths are compared by SamePath because the rows write "cache2" while discovery
        // may spell it with a capital.
        if (c.listed && loc.FirefoxCacheDirs.Count() == 1) {
            EXPECT_TRUE(base::SamePath(loc.FirefoxCacheDirs[0], base::IncludeTrailingBackslash(c.cacheFolder)));
        }
    }
}

TEST(Text, WithoutTrailingSeparatorKeepsRoots) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\users\\root\\Temp\\", L"C:\\users\\root\\Temp"},
        {L"C:\\users\\root\\Temp", L"C:\\users\\root\\Temp"},
        {L"C:\\a\\\\/", L"C:\\a"},
        {L"\\\\?\\C:\\a\\", L"\\\\?\\C:\\a"},
        {L"\\\\srv\\share\\", L"\\\\srv\\share"},
        {L"C:\\", L"C:\\"},
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\", L"\\\\?\\"},
        {L"\\", L"\\"},
        {L"", L""},
    };
    for (const auto& [path, bare] : cases)
        EXPECT_EQ(base::WithoutTrailingSeparator(path), bare) << testing::PrintToString(std::wstring(path));
}

// The place a location really leads to, judged against its own text: inside
// a protected folder only when the text names that folder's inside.
TEST(LocationGuard, APlaceInsideAProtectedFolderNeedsATextThatNamesIt) {
    const std::wstring docs = kHome + L"Documents";
    // Each protected folder is a pair: its usual path and the place it really leads to, left empty
    // when there is no other place. Both count, so Documents is protected under the profile and at
    // D:\Docs.
    const LocationGuard guard(
        std::vector<ProtectedFolder>{{L"C:\\Users\\ann", L""},
                                     {docs, L"D:\\Docs"},  // moved with a link
                                     {kHome + L"AppData\\Local", L""},
                                     {kHome + L"Pictures", L""}},
        [](const std::wstring& p) {
            // As the system gives a full path: "." and ".." folded away; ANN~1
            // is the short name of the profile. A \\?\ path stands as written.
            if (p.compare(0, 4, L"\\\\?\\") == 0) return base::UpperAscii(p);
            std::vector<std::wstring> parts;
            std::wstring part;
            // The added backslash closes the last part, which would otherwise be lost. Doubled
            // separators give empty parts, and these are skipped.
            for (const wchar_t ch : base::UpperAscii(p) + L"\\") {
                if (ch != L'\\' && ch != L'/') {
                    part += ch;
                    continue;
                }
                if (part == L"..") {
                    if (parts.size() > 1) parts.pop_back();
                } else if (!part.empty() && part != L".") {
                    parts.push_back(part == L"ANN~1" ? L"ANN" : part);
                }
                part.clear();
            }
            std::wstring up;
            for (const std::wstring& each : parts) up += each + L"\\";
            return up;
        });
    struct Case {
        const wchar_t* what;
        std::wstring text, real;
        bool allowed;
    };
    // For each protected folder that the real place lies in, the text must lie in that folder too.
    // C:\Users\ann\Temp leading to Documents\tempdocs names the profile but not Documents, so it
    // is refused. Real places that are protected themselves, lie above a protected folder, are
    // roots or are unknown are refused whatever the text says.
    const Case cases[] = {
        {L"a plain folder", kHome + L"AppData\\Local\\Temp\\", L"\\\\?\\" + kHome + L"AppData\\Local\\Temp", true},
        {L"Documents\\Temp set on purpose", docs + L"\\Temp\\", docs + L"\\Temp", true},
        {L"Documents\\Temp in the moved Documents", docs + L"\\Temp\\", L"D:\\Docs\\Temp", true},
        {L"the short name of the profile", L"C:\\Users\\ANN~1\\AppData\\Local\\Temp\\",
         kHome + L"AppData\\Local\\Temp", true},
        {L"Temp leads into Documents", kHome + L"Temp\\", docs + L"\\tempdocs", false},
        {L"Temp leads into the moved Documents", kHome + L"Temp\\", L"\\\\?\\D:\\Docs\\tempdocs", false},
        {L"Documents\\Temp leads into Pictures", docs + L"\\Temp\\", kHome + L"Pictures\\x", false},
        {L"a folder outside leads into the profile", L"C:\\ProgramData\\Temp\\", kHome + L"stuff", false},
        {L"a folder outside leads elsewhere", L"C:\\ProgramData\\Temp\\", L"E:\\Scratch", true},
        {L"leads to a protected folder itself", kHome + L"Temp\\", kHome + L"Pictures", false},
        {L"leads above a protected folder", kHome + L"Temp\\", L"C:\\Users", false},
        {L"leads to a drive root", kHome + L"Temp\\", L"\\\\?\\E:\\", false},
        {L"the place is not known", kHome + L"Temp\\", L"", false},
        // The text must name the inside as the system reads it, not as it is spelled.
        {L"a text that climbs out of Documents", docs + L"\\..\\vlwork\\Temp\\", docs + L"\\precious\\Temp", false},
        {L"a text that climbs out with forward slashes", L"C:/Users/ann/Documents/../vlwork/Temp/",
         docs + L"\\precious\\Temp", false},
        {L"a long-path text, which the system does not fold", L"\\\\?\\" + docs + L"\\..\\vlwork\\Temp\\",
         docs + L"\\precious\\Temp", false},
        {L"a text that climbs out and back into Documents", docs + L"\\..\\Documents\\.\\Temp\\",
         docs + L"\\Temp", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard.AllowsLeadingTo(c.text, c.real), c.allowed) << testing::PrintToString(std::wstring(c.what));
}

// A protected folder that is a whole drive (Documents moved to the root of
// E:) protects everything on it: a location whose text is elsewhere may not
// lead there, one whose text is on that drive may.
TEST(LocationGuard, AProtectedFolderAtADriveRootProtectsTheDrive) {
    // The three entries cover a folder on its usual path, one whose real place is a drive root in
    // long-path form, and one whose own path is a drive root. The resolver only capitalises, since
    // no row here has short names or dots.
    const LocationGuard guard(std::vector<ProtectedFolder>{{L"C:\\Users\\ann", L""},
                                                           {kHome + L"Documents", L"\\\\?\\E:\\"},
                                                           {L"F:\\", L""}},  // Downloads at the root of F:
                              [](const std::wstring& p) { return base::UpperAscii(p); });
    struct Case {
        const wchar_t* what;
        std::wstring text, real;
        bool allowed;
    };
    // Being on a protected drive is no reason for refusal when the text says so openly: E:\Temp
    // leading to E:\Temp is allowed, while C:\Users\ann\Temp leading to E:\thesis is not. The
    // drive root itself stays refused.
    const Case cases[] = {
        {L"Temp leads onto the documents drive", kHome + L"Temp\\", L"\\\\?\\E:\\thesis", false},
        {L"Temp leads onto the downloads drive", L"C:\\ProgramData\\Temp\\", L"F:\\setup", false},
        {L"a folder on the documents drive", L"E:\\Temp\\", L"\\\\?\\E:\\Temp", true},
        {L"the recycle bin of the downloads drive", L"F:\\$RECYCLE.BIN\\S-1-5-21-7\\", L"F:\\$RECYCLE.BIN\\S-1-5-21-7",
         true},
        {L"a folder elsewhere", L"C:\\ProgramData\\Temp\\", L"G:\\Scratch", true},
        {L"the documents drive itself", L"E:\\", L"E:\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard.AllowsLeadingTo(c.text, c.real), c.allowed) << testing::PrintToString(std::wstring(c.what));
}

namespace {

// Every kind of location, every place on its path where a link can sit, and
// every kind of place the link can lead to.
struct LocationKind {
    const wchar_t* name;
    std::wstring location;  // ends with a backslash
    int depths;             // links at the location (0), its parent (1), ... up to depths - 1
};

const std::wstring kRoaming = kHome + L"AppData\\Roaming\\";

std::vector<LocationKind> LocationKinds() {
    return {
        {L"TEMP", kHome + L"Temp\\", 3},
        {L"AppData\\Local\\Temp", kLocal + L"Temp\\", 3},
        {L"ProgramData\\Temp", L"C:\\ProgramData\\Temp\\", 2},  // its grandparent is the drive's root
        {L"LocalLow\\Temp", kHome + L"AppData\\LocalLow\\Temp\\", 3},
        {L"Recent", kRoaming + L"Microsoft\\Windows\\Recent\\", 3},
        {L"INetCache", kLocal + L"Microsoft\\Windows\\INetCache\\", 3},
        {L"Firefox cache", kLocal + L"Mozilla\\Firefox\\Profiles\\ok.default\\Cache2\\", 3},
        {L"Chrome cache", kLocal + L"Google\\Chrome\\User Data\\Default\\Cache\\", 3},
        {L"Edge cache", kLocal + L"Microsoft\\Edge\\User Data\\Default\\Cache\\", 3},
    };
}

// The order matters: the big test below uses the value as an index into its table of names.
enum class Target { ProtectedFolder, InsideProtectedFolder, PlainFolderElsewhere };

// The folder depth levels above a folder (ending with a backslash).
std::wstring Ancestor(const std::wstring& folder, int depth) {
    std::wstring path = folder.substr(0, folder.size() - 1);
    // Each step cuts the text at its last backslash: C:\Users\ann\Temp with depth 2 becomes
    // C:\Users. The depth must leave a backslash to find, which the depths in LocationKinds
    // ensure.
    for (int k = 0; k < depth; ++k) path.resize(path.rfind(L'\\'));
    return path;
}

// A link cannot lead inside itself: below the profile, the protected
// targets are another drive's known folder.
std::wstring TargetOf(Target target, const std::wstring& link) {
    // True when the link is the profile or lies above it: C:\Users plus a backslash begins
    // C:\Users\ann\, while ...\AppData\Local does not. In the first case Pictures would lie below
    // the link, so E:\Photos, which MachineWithUserFolders also names as a known folder, takes its
    // place.
    const bool holdsUserFolders = base::UpperAscii(kHome).compare(0, link.size() + 1,
                                                                   base::UpperAscii(link + L"\\")) == 0;
    const std::wstring folder = holdsUserFolders ? L"E:\\Photos" : kHome + L"Pictures";
    switch (target) {
    case Target::ProtectedFolder: return folder;
    case Target::InsideProtectedFolder: return folder + L"\\tempdocs";
    case Target::PlainFolderElsewhere: return L"D:\\Elsewhere\\x";
    }
    return L"";
}

void AddFolderAndAbove(FakeSystem& sys, const std::wstring& folder) {
    for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
        sys.AddFolder(folder.substr(0, at));
    sys.AddFolder(folder);
}

bool Listed(const Locations& loc, const LocationKind& kind) {
    const std::wstring& path = kind.location;
    // All lists are searched, so a refused location that slipped into a list of another kind would
    // be noticed as well.
    return loc.TempDirs.Contains(path) || loc.RecentDir == path || loc.IECacheDirs.Contains(path) ||
           loc.FirefoxCacheDirs.Contains(path) || loc.ChromeCacheDirs.Contains(path) ||
           loc.EdgeCacheDirs.Contains(path);
}

}  // namespace

// A link at the location itself is never followed; a link on its way is
// followed, and where the location then really lies decides: inside a
// protected folder that its text does not name, it is refused. Each row as
// Windows answers and as Wine does (a link named with a trailing separator
// reads as a plain folder there), at discovery and as the pass begins.
TEST(LocationRules, EveryLocationKindWithALinkAnywhereOnItsWay) {
    // Eight kinds with three link depths and one with two make 26 places; with three targets and
    // both ways of answering that is 156 rows, each on a fresh machine.
    const Target targets[] = {Target::ProtectedFolder, Target::InsideProtectedFolder, Target::PlainFolderElsewhere};
    const wchar_t* targetNames[] = {L"a protected folder", L"a folder inside one", L"a plain folder elsewhere"};
    for (const bool wine : {false, true})
        for (const LocationKind& kind : LocationKinds())
            for (int depth = 0; depth < kind.depths; ++depth)
                for (const Target target : targets) {
                    FakeSystem sys = MachineWithUserFolders();
                    sys.followsLinkNamedWithSeparator = wine;
                    // TEMP names the tested location only in its own row. Elsewhere it is set to
                    // the Windows Temp, because the fake's default is the local Temp, which is
                    // itself one of the kinds tested.
                    sys.env[L"TEMP"] = kind.location == kHome + L"Temp\\" ? kHome + L"Temp" : L"C:\\Windows\\Temp";
                    // The Firefox row needs a profile entry and its marker file before its cache
                    // can be considered; in the other rows they have no bearing on the outcome.
                    sys.ini[kRoaming + L"Mozilla\\Firefox\\profiles.ini|Profile0|Path"] = L"Profiles/ok.default";
                    sys.AddFile(kRoaming + L"Mozilla\\Firefox\\Profiles\\ok.default\\prefs.js");
                    AddFolderAndAbove(sys, kind.location);
                    const std::wstring link = Ancestor(kind.location, depth);
                    const std::wstring to = TargetOf(target, link);
                    sys.AddLink(link, to);
                    // Recreates the rest of the path below the target, since the fake looks for
                    // folders at their real place. With a link at AppData\Local leading to
                    // Pictures, the location AppData\Local\Temp needs Pictures\Temp to exist;
                    // otherwise a row could pass merely because the folder was missing.
                    AddFolderAndAbove(sys, to + kind.location.substr(link.size()));
                    // A link at the location itself is refused even when it leads to a harmless
                    // folder. Further up, a harmless target is the one case that is still cleaned.
                    const bool cleaned = depth > 0 && target == Target::PlainFolderElsewhere;
                    const std::string row = testing::PrintToString(std::wstring(kind.name)) + ", link at " +
                                            testing::PrintToString(link) + " to " +
                                            testing::PrintToString(std::wstring(targetNames[int(target)])) +
                                            (wine ? " (Wine)" : " (Windows)");
                    const Locations loc = DiscoverLocationsIn(sys, 10);
                    EXPECT_EQ(Listed(loc, kind), cleaned) << row;
                    // The rules are asked directly, so the verdict is also checked in the rows
                    // where discovery left the location out.
                    EXPECT_EQ(LocationRules(loc, sys).Allows(kind.location), cleaned) << row;
                }
}
