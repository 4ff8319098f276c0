// The search-path look-up of the registry scan, on files inside the prefix.
#include <gtest/gtest.h>

#include <string>

#include "cleaning/registry/FileCheckPass.h"
#include "win32/FileSystem.h"
#include "cleaning/registry/SearchPath.h"
#include "cleaning/locations/SystemLocations.h"
#include "win32/FsRedirection.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

class SearchPath : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = ScratchDir(L"searchpath") + L"\\";
        WriteFile(base_ + L"first\\only-first.exe");
        WriteFile(base_ + L"second\\tool.exe");
        WriteFile(base_ + L"second\\only-first.exe");
        MakeDirs(base_ + L"first\\folder.exe");
        WriteFile(base_ + L"cwd\\local.exe");
        where_.SearchDirs.Add(base_ + L"first\\");
        where_.SearchDirs.Add(base_ + L"second\\");
        where_.Wow64Mode = true;
        wchar_t cwd[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, cwd);
        savedCwd_ = cwd;
        SetCurrentDirectoryW((base_ + L"cwd").c_str());
    }
    void TearDown() override { SetCurrentDirectoryW(savedCwd_.c_str()); }

    Locations where_;
    std::wstring base_, savedCwd_;
};

// Whether the look-up finds the file, in the pass given or in one of its own.
bool FoundOnPath(const std::wstring& path, const Locations& where, FileCheckPass* pass = nullptr) {
    FileCheckPass once;
    return LookUpOnPath(path, where, pass ? *pass : once) == FileLookup::Present;
}

}  // namespace

TEST_F(SearchPath, LooksAtThePathThenUnderItsNameInEverySearchFolder) {
    struct Case {
        std::wstring path;
        bool found;
    };
    const Case cases[] = {
        {base_ + L"second\\tool.exe", true},            // the path itself
        {L"C:\\Gone\\tool.exe", true},                   // gone, but named in the second folder
        {L"C:\\Gone\\only-first.exe", true},
        {L"C:\\Gone\\missing.exe", false},
        {L"local.exe", true},                            // a bare name, relative to the current folder
        {L"tool.exe", true},                             // a bare name, then each folder
        {L"missing.exe", false},
        {L"C:\\Gone\\folder.exe", false},                // a folder of that name does not count
        {base_ + L"first\\folder.exe", false},           // nor does the path naming a folder
        {base_ + L"first", false},
        {L"C:tool.exe", false},                          // no backslash: the whole text is the name
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FoundOnPath(c.path, where_), c.found) << c.path;
}

// Within a pass the folder records answer; asked three times, a folder is
// first checked file by file, then listed, then answered from its listing.
TEST_F(SearchPath, APassAnswersAsTheFileByFileChecks) {
    const std::wstring cases[] = {
        base_ + L"second\\tool.exe", base_ + L"SECOND\\TOOL.EXE", L"C:\\Gone\\tool.exe", L"C:\\Gone\\Only-First.exe",
        L"C:\\Gone\\missing.exe", L"local.exe", L"tool.exe", L"missing.exe", L"C:\\Gone\\folder.exe",
        base_ + L"first\\folder.exe", base_ + L"first", base_ + L"gone\\deeper\\tool.exe", L"C:tool.exe", L"",
        L"C:\\windows\\system32\\notepad.exe", L"C:\\Gone\\notepad.exe",
    };
    where_.SearchDirs.Add(L"C:\\windows\\system32\\");
    FileCheckPass pass;
    for (int round = 0; round < 3; ++round)
        for (const auto& path : cases) {
            const bool byFile = [&] {
                const win32::FsRedirectionOff nativeView(where_.Wow64Mode);  // the look-up's view, file by file
                bool found = FileExists(path);
                const std::wstring name =
                    path.find(L'\\') == std::wstring::npos ? path : path.substr(path.find_last_of(L"\\:") + 1);
                for (const auto& dir : where_.SearchDirs.Items()) found = found || FileExists(dir + name);
                return found;
            }();
            EXPECT_EQ(FoundOnPath(path, where_, &pass), byFile) << round << " " << testing::PrintToString(path);
        }
}

TEST_F(SearchPath, APassLooksAtAFolderOnce) {
    const std::wstring listed = base_ + L"second\\";
    const std::wstring missing = base_ + L"later\\";
    {
        FileCheckPass pass;
        EXPECT_TRUE(pass.Exists(listed + L"tool.exe", FileView::AsSeen));
        EXPECT_FALSE(pass.Exists(listed + L"new.exe", FileView::AsSeen));  // now listed
        EXPECT_FALSE(pass.Exists(missing + L"new.exe", FileView::AsSeen));  // folder missing
        WriteFile(listed + L"new.exe");
        WriteFile(missing + L"new.exe");
        EXPECT_FALSE(pass.Exists(listed + L"new.exe", FileView::AsSeen)) << "made during the pass";
        EXPECT_FALSE(pass.Exists(missing + L"new.exe", FileView::AsSeen)) << "made during the pass";
        EXPECT_TRUE(pass.Exists(listed + L"TOOL.exe", FileView::AsSeen));
    }
    FileCheckPass next;
    EXPECT_TRUE(next.Exists(listed + L"new.exe", FileView::AsSeen)) << "the next pass sees it";
    EXPECT_TRUE(next.Exists(missing + L"new.exe", FileView::AsSeen));
}

TEST_F(SearchPath, EmptySearchPathLeavesOnlyThePathItself) {
    where_.SearchDirs.Clear();
    EXPECT_TRUE(FoundOnPath(base_ + L"second\\tool.exe", where_));
    EXPECT_FALSE(FoundOnPath(L"C:\\Gone\\tool.exe", where_));
    EXPECT_TRUE(FoundOnPath(L"local.exe", where_));
}

TEST_F(SearchPath, GoneFileFoundInTheSystemFolder) {
    where_.SearchDirs.Add(L"C:\\windows\\system32\\");
    EXPECT_TRUE(FoundOnPath(L"C:\\Gone\\notepad.exe", where_));
    EXPECT_TRUE(FoundOnPath(L"notepad.exe", where_));
}

TEST_F(SearchPath, SeesTheNativeSystemFolderAndPutsTheRedirectionBackAsItWas) {
    SKIP_UNLESS_32BIT_PROCESS();
    // A file that exists only in the 64-bit system folder.
    const std::wstring native = L"C:\\windows\\system32\\vl-native-only.txt";
    {
        const win32::FsRedirectionOff off(true);
        ASSERT_TRUE(off.Off());
        WriteFile(native);
    }
    ASSERT_FALSE(FileExists(native)) << "the 32-bit view shows the redirected folder";

    EXPECT_TRUE(FoundOnPath(native, where_));
    EXPECT_FALSE(FileExists(native)) << "redirection is on again afterwards";
    {
        const win32::FsRedirectionOff callersOwn(true);
        EXPECT_TRUE(FoundOnPath(native, where_));
        EXPECT_TRUE(FileExists(native)) << "a caller's own switch survives the look-up";
    }
    EXPECT_FALSE(FileExists(native));
    {
        FileCheckPass pass;  // both views kept apart in a pass
        EXPECT_FALSE(pass.Exists(native, FileView::AsSeen));
        EXPECT_FALSE(pass.Exists(native, FileView::AsSeen));
        EXPECT_TRUE(FoundOnPath(native, where_, &pass));
        EXPECT_TRUE(FoundOnPath(native, where_, &pass));
        EXPECT_FALSE(pass.Exists(native, FileView::AsSeen));
    }

    where_.Wow64Mode = false;  // on 32-bit Windows nothing is switched
    EXPECT_FALSE(FoundOnPath(native, where_));
    EXPECT_FALSE(win32::FsRedirectionOff(false).Off());

    const win32::FsRedirectionOff off(true);
    DeleteFileW(native.c_str());
}
