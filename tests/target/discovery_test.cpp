// Location discovery on the prefix's real shell folders and environment.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <utility>

#include "win32/FileSystem.h"
#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "base/Text.h"

using namespace testsupport;

namespace {

// Runs a second discovery and compares three paths and six lists with the first. It reads the
// environment again, so TEMP and PATH must still be what they were when found was made.
void ExpectSameAsAskedAfresh(const Locations& found) {
    const Locations afresh = DiscoverLocationsLookingAfresh();
    EXPECT_EQ(found.TempDir, afresh.TempDir);
    EXPECT_EQ(found.RecentDir, afresh.RecentDir);
    EXPECT_EQ(found.UserProfileDir, afresh.UserProfileDir);
    // The lists are compared entry by entry through pointers, so a changed order fails as well as
    // a missing entry.
    const std::pair<const base::StringList*, const base::StringList*> lists[] = {
        {&found.TempDirs, &afresh.TempDirs},           {&found.IECacheDirs, &afresh.IECacheDirs},
        {&found.FirefoxCacheDirs, &afresh.FirefoxCacheDirs}, {&found.ChromeCacheDirs, &afresh.ChromeCacheDirs},
        {&found.EdgeCacheDirs, &afresh.EdgeCacheDirs}, {&found.SearchDirs, &afresh.SearchDirs}};
    for (const auto& [remembered, asked] : lists) EXPECT_EQ(remembered->Items(), asked->Items());
}

// The result ends in a backslash, so callers append names to it directly, as in local_ +
// L"Google".
std::wstring ShellFolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, buffer);
    return base::IncludeTrailingBackslash(buffer);
}

class Discovery : public ::testing::Test {
protected:
    // TEMP and PATH are saved before a test can change them. The browser folders are removed first
    // because the tests count exact entries, and leftovers from an earlier run would add to them.
    void SetUp() override {
        savedTemp_ = GetEnv(L"TEMP");
        savedPath_ = GetEnv(L"PATH");
        local_ = ShellFolderPath(CSIDL_LOCAL_APPDATA);
        roaming_ = ShellFolderPath(CSIDL_APPDATA);
        RemoveTree(local_ + L"Google");
        RemoveTree(local_ + L"Mozilla");
        RemoveTree(roaming_ + L"Mozilla");
    }
    // Every discovery here is checked against the one that asks the system
    // for each long form every time: remembering them within a discovery
    // must not change a single location.
    void Discover() {
        where_ = DiscoverLocations();
        ExpectSameAsAskedAfresh(where_);
    }
    // The environment belongs to the whole process, so a TEMP or PATH left changed would reach the
    // tests that run after this one.
    void TearDown() override {
        SetEnv(L"TEMP", savedTemp_);
        SetEnv(L"PATH", savedPath_);
        RemoveTree(local_ + L"Google");
        RemoveTree(local_ + L"Mozilla");
        RemoveTree(roaming_ + L"Mozilla");
    }

    // Filled only by Discover(). A test that does not call it works with a default-constructed
    // Locations.
    Locations where_;
    std::wstring savedTemp_, savedPath_, local_, roaming_;
};

}  // namespace

TEST_F(Discovery, PathGlobalsOfA32BitProcessOn64BitWindows) {
    SKIP_UNLESS_32BIT_PROCESS();
    Discover();
    EXPECT_EQ(base::UpperAscii(where_.WinDir), L"C:\\WINDOWS\\");
    EXPECT_EQ(base::UpperAscii(where_.SysDir), L"C:\\WINDOWS\\SYSTEM32\\");
    EXPECT_EQ(where_.ProgramFilesDir, L"C:\\Program Files (x86)\\");
    EXPECT_TRUE(where_.Wow64Mode);
    EXPECT_EQ(where_.AppDir, L"C:\\vltests");
    wchar_t user[259];
    DWORD size = 259;
    ASSERT_TRUE(GetUserNameW(user, &size));
    EXPECT_EQ(where_.UserProfileDir, std::wstring(L"C:\\Users\\") + user + L"\\");
    EXPECT_EQ(where_.RecentDir, ShellFolderPath(CSIDL_RECENT));
    EXPECT_TRUE(DirectoryExists(where_.RecentDir));
    // TempDir carries no trailing backslash, unlike WinDir, SysDir and the entries of TempDirs.
    // Code that appends a name to it must add one.
    EXPECT_EQ(where_.TempDir, GetEnv(L"TEMP"));
    EXPECT_EQ(DiscoverFixedDrives(), L"C") << "the test prefix has no z: drive";
}

TEST_F(Discovery, ChromeFirefoxTempAndPathOnPreparedFolders) {
    // Profile 2 is left out on purpose: the expected list ends with the folders of Profile 1, so
    // Profile 3, beyond the gap, adds nothing.
    const std::wstring chrome = local_ + L"Google\\Chrome\\User Data\\";
    MakeDirs(chrome + L"Default");
    MakeDirs(chrome + L"Profile 1");
    MakeDirs(chrome + L"Profile 3");
    // The sections are out of order, and zzz.other gets no folder on disk. Only abc.default is
    // expected, with the forward slash of its Path turned into a backslash.
    WriteFile(roaming_ + L"Mozilla\\Firefox\\profiles.ini",
              "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile1]\r\nPath=Profiles/zzz.other\r\n\r\n"
              "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/abc.default\r\n");
    const std::wstring firefox = local_ + L"Mozilla\\Firefox\\Profiles\\abc.default\\";
    MakeDirs(firefox + L"cache2");
    WriteFile(roaming_ + L"Mozilla\\Firefox\\Profiles\\abc.default\\times.json");

    // TEMP spelled in other letter case, with a variable, names the local Temp folder.
    SetEnv(L"TEMP", L"%LOCALAPPDATA%\\TEMP");
    MakeDirs(local_ + L"Temp");
    SetEnv(L"PATH", L"C:\\A;C:\\B\\;;c:\\windows;C:\\C");

    Discover();

    // Twelve entries for Default and Profile 1 together. The cache folders themselves are not made
    // here, so Chrome's are listed without having to exist. The count is asserted because the next
    // lines index up to 11.
    ASSERT_EQ(where_.ChromeCacheDirs.Count(), 12);
    EXPECT_EQ(where_.ChromeCacheDirs[0], chrome + L"Default\\Cache\\");
    EXPECT_EQ(where_.ChromeCacheDirs[10], chrome + L"Profile 1\\GPUCache\\");
    EXPECT_EQ(where_.ChromeCacheDirs[11], chrome + L"Profile 1\\Code Cache\\");

    ASSERT_EQ(where_.FirefoxCacheDirs.Count(), 1);
    // The folder was made as cache2 but is expected as Cache2, so the listed name does not come
    // from the disk.
    EXPECT_EQ(where_.FirefoxCacheDirs[0], firefox + L"Cache2\\") << "only Cache2 exists";

    EXPECT_TRUE(base::SamePath(where_.TempDir, local_ + L"TEMP"));
    ASSERT_GE(where_.TempDirs.Count(), 1);
    EXPECT_EQ(where_.TempDirs[0], where_.TempDir + L"\\");
    // Index 0 means that the lookup for Temp finds the entry spelled TEMP: the variable and the
    // local Temp folder merge into one entry.
    EXPECT_EQ(where_.TempDirs.IndexOf(local_ + L"Temp\\"), 0) << "the local Temp folder is listed once";
    EXPECT_EQ(where_.TempDirs.Count(), 2) << "TEMP, then the Windows Temp folder";
    EXPECT_TRUE(base::SamePath(where_.TempDirs[1], where_.WinDir + L"Temp\\"));

    ASSERT_EQ(where_.SearchDirs.Count(), 5);
    EXPECT_EQ(where_.SearchDirs[0], L"C:\\A\\");
    EXPECT_EQ(where_.SearchDirs[1], L"C:\\B\\");
    EXPECT_EQ(where_.SearchDirs[2], L"c:\\windows\\");
    EXPECT_EQ(where_.SearchDirs[3], L"C:\\C\\");
    EXPECT_EQ(where_.SearchDirs[4], where_.SysDir);
}

TEST_F(Discovery, ProgramFilesMarkersNameTheNativeFolders) {
    SKIP_UNLESS_32BIT_PROCESS();
    Discover();
    ASSERT_TRUE(where_.Wow64Mode);
    EXPECT_EQ(ExpandPathVars(L"%ProgramFiles%\\App\\a.exe", where_), L"C:\\Program Files\\App\\a.exe");
    EXPECT_EQ(ExpandPathVars(L"%ProgramW6432%\\App\\a.exe", where_), L"C:\\Program Files\\App\\a.exe");
    // Once a marker is replaced, the rest of the text is left alone, so %SystemRoot% stays as
    // written.
    EXPECT_EQ(ExpandPathVars(L"%ProgramFiles%\\A;%SystemRoot%\\B", where_), L"C:\\Program Files\\A;%SystemRoot%\\B");
    EXPECT_EQ(ExpandPathVars(L"%CommonProgramFiles(x86)%\\c.dll", where_), L"C:\\Program Files (x86)\\Common Files\\c.dll");
    // No marker: the platform expands, giving a 32-bit process the (x86) folder.
    EXPECT_TRUE(base::SamePath(ExpandPathVars(L"%ProgramFiles%", where_), L"C:\\Program Files (x86)"));
    EXPECT_TRUE(base::SamePath(ExpandPathVars(L"%SystemRoot%\\x", where_), where_.WinDir + L"x"));
    EXPECT_EQ(ExpandPathVars(L"%NoSuchVariable%\\x", where_), L"%NoSuchVariable%\\x");
}

TEST_F(Discovery, AnExpansionThatDoesNotFitStaysUnexpanded) {
    // The expansion would have 3 + 300 + 6 = 309 characters, more than MAX_PATH (260). The text
    // must come back whole, not cut short, since a cut path would name some other file.
    SetEnv(L"VL_LONG", std::wstring(300, L'a'));
    EXPECT_EQ(ExpandPathVars(L"C:\\%VL_LONG%\\x.exe", where_), L"C:\\%VL_LONG%\\x.exe");
    // TearDown restores only TEMP and PATH, so this variable is cleared here.
    SetEnv(L"VL_LONG", L"");
}

// The guard with the system's own normalisation: 8.3 names, "." and "..",
// and letter case resolved before the comparison.
TEST_F(Discovery, TempThatIsARootOrHoldsSystemOrUserFoldersIsNeverListed) {
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(L"C:\\Program Files", shortName, MAX_PATH), 0u);
    const std::wstring programFilesShort = shortName;
    // On a volume without 8.3 names the call returns the long name, and the short-name cases below
    // would then prove nothing.
    ASSERT_NE(programFilesShort.find(L'~'), std::wstring::npos) << testing::PrintToString(programFilesShort);
    const std::wstring profile = ShellFolderPath(CSIDL_PROFILE);
    // Several entries need resolving before they match: c:\windows\system32\.. is the Windows
    // folder, and profile + L"." is the profile itself, as profile already ends in a backslash.
    const std::wstring refused[] = {L"C:\\", L"C:", L"c:\\windows\\system32\\..", profile, profile + L".",
                                    programFilesShort, L"C:\\PROGRAM FILES (X86)", ShellFolderPath(CSIDL_PERSONAL),
                                    ShellFolderPath(CSIDL_APPDATA)};
    for (const std::wstring& temp : refused) {
        SetEnv(L"TEMP", temp);
        Discover();
        for (const auto& entry : where_.TempDirs.Items())
            EXPECT_FALSE(base::SamePath(entry, base::IncludeTrailingBackslash(temp)))
                << "TEMP " << testing::PrintToString(temp) << " was listed";
        // The loop above also passes on an empty list, so this shows that refusing TEMP does not
        // drop the other folder.
        EXPECT_TRUE(where_.TempDirs.Contains(where_.WinDir + L"Temp\\")) << "the Windows Temp folder is still cleaned";
    }
    SetEnv(L"TEMP", programFilesShort + L"\\Vendor\\Tmp");
    Discover();
    ASSERT_GE(where_.TempDirs.Count(), 1);
    // The entry keeps the short spelling TEMP was given; the long form serves only for the
    // comparison.
    EXPECT_EQ(where_.TempDirs[0], programFilesShort + L"\\Vendor\\Tmp\\") << "a folder below Program Files is allowed";
}
