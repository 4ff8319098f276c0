// Cleaning locations that are links, or lead through one, under Wine's own
// file system. Run by run-with-links.sh, which makes before the program starts
// (Wine cannot make links from a Windows program):
//   C:\ProgramData\Temp            -> C:\users\Public\Documents
//   C:\vltests\links\jump          -> C:\users
//   C:\vltests\links\moved         -> C:\vltests\real
//   C:\vltests\links\ready         -> C:\users\Public\Music
//   C:\vltests\links\spare\temp    -> C:\users\Public\Music
// (Wine renames a link's target, not the link: a swap moves real folders.)
#include <gtest/gtest.h>

#include <string>

#include "cleaning/SystemLocations.h"
#include "support/TestSupport.h"
#include "cleaning/CleanerEngine.h"

using namespace testsupport;

namespace {

const std::wstring kLinks = L"C:\\vltests\\links\\";
const std::wstring kPublic = L"C:\\users\\Public\\";

bool IsFolderLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

class LocationLinks : public ::testing::Test {
protected:
    void SetUp() override {
        savedTemp_ = GetEnv(L"TEMP");
        ASSERT_TRUE(IsFolderLink(kLinks + L"jump")) << "run this program through run-with-links.sh";
    }
    void TearDown() override { SetEnv(L"TEMP", savedTemp_); }
    std::wstring savedTemp_;
};

}  // namespace

TEST_F(LocationLinks, DiscoveryJudgesEachTemporaryFolderByWhereItLeads) {
    MakeDirs(kPublic + L"Documents");
    MakeDirs(L"C:\\vltests\\real\\tmp");
    ASSERT_TRUE(IsFolderLink(L"C:\\ProgramData\\Temp"));
    struct Case {
        std::wstring temp;
        bool listed;
    };
    const Case cases[] = {
        {kLinks + L"jump\\Public", false},             // leads to the public folder
        {kLinks + L"jump\\Public\\Documents", false},  // to the public documents
        {kLinks + L"ready", false},                    // is itself a link
        {kLinks + L"moved\\tmp", true},                // through a link, to a plain folder
    };
    for (const Case& c : cases) {
        SetEnv(L"TEMP", c.temp);
        const Locations where = DiscoverLocations();
        EXPECT_EQ(where.TempDirs.Contains(c.temp + L"\\"), c.listed) << testing::PrintToString(c.temp);
        EXPECT_FALSE(where.TempDirs.Contains(L"C:\\ProgramData\\Temp\\")) << "a link to the public documents";
        EXPECT_TRUE(where.TempDirs.Contains(where.WinDir + L"Temp\\"));
    }
}

// A location that is swapped for a link after discovery, while the tray
// program waits for the next Clean, is looked at again when the pass begins.
TEST_F(LocationLinks, ALocationSwappedForALinkAfterDiscoveryIsNotCleaned) {
    const std::wstring temp = kLinks + L"swap\\temp";
    WriteFile(temp + L"\\junk.tmp");
    WriteFile(kPublic + L"Music\\song.mp3");
    WriteFile(kPublic + L"Music\\album\\track.mp3");
    SetEnv(L"TEMP", temp);
    const Locations where = DiscoverLocations();
    ASSERT_TRUE(where.TempDirs.Contains(temp + L"\\"));

    // swap\ is replaced by spare\, in which temp is a link to the music.
    ASSERT_TRUE(MoveFileW((kLinks + L"swap").c_str(), (kLinks + L"swap-old").c_str()));
    ASSERT_TRUE(MoveFileW((kLinks + L"spare").c_str(), (kLinks + L"swap").c_str()));
    ASSERT_TRUE(IsFolderLink(temp));
    ASSERT_TRUE(IsFile(temp + L"\\song.mp3"));

    CleanerEngine engine(where, [] {});
    engine.Pass().Begin();
    engine.ScanCategory(1);
    for (const std::wstring& item : engine.Found().FilesOf(1)->Items())
        EXPECT_EQ(item.find(L"\\links\\swap\\"), std::wstring::npos) << testing::PrintToString(item);
    engine.BeginRemoval();
    engine.RemoveCategory(1);
    EXPECT_TRUE(IsFile(kPublic + L"Music\\song.mp3"));
    EXPECT_TRUE(IsFile(kPublic + L"Music\\album\\track.mp3"));
}
