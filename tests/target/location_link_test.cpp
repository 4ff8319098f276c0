// Cleaning locations that are links, or lead through one, under Wine's own
// file system. Run by run-with-links.sh, which makes before the program starts
// (Wine cannot make links from a Windows program):
//   C:\ProgramData\Temp            -> C:\users\Public\Documents
//   C:\vltests\links\jump          -> C:\users
//   C:\vltests\links\moved         -> C:\vltests\real
//   C:\vltests\links\ready         -> C:\users\Public\Music
//   C:\vltests\links\spare\temp    -> C:\users\Public\Music
//   C:\vltests\links\intodocs       -> C:\users\Public\Documents\tempdocs
//   C:\vltests\links\mid            -> C:\users\Public\Documents\middocs
//   C:\vltests\links\plain          -> C:\vltests\elsewhere
// (Wine renames a link's target, not the link: a swap moves real folders.)
#include <gtest/gtest.h>

#include <string>

#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "cleaning/CleanerEngine.h"
#include "cleaning/files/FolderScan.h"
#include "base/Text.h"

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
        EXPECT_EQ(where.TempDirs.Items(), DiscoverLocationsLookingAfresh().TempDirs.Items())
            << "remembering long forms within a discovery changes nothing";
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

// Under Wine a link named with a trailing separator reads as a plain folder,
// and every location carries one: the link is asked by its bare name. A
// location that leads inside the user's folders is refused wherever the link
// sits; one that leads, through a link higher up, to a plain folder is cleaned.
TEST_F(LocationLinks, ALocationLeadingInsideAUserFolderIsNotCleanedWhereverTheLinkSits) {
    const std::wstring docs = kPublic + L"Documents\\";
    WriteFile(docs + L"tempdocs\\doc1.txt");
    WriteFile(docs + L"middocs\\temp\\doc2.txt");
    WriteFile(L"C:\\vltests\\elsewhere\\temp\\junk.tmp");
    ASSERT_TRUE(IsFolderLink(kLinks + L"intodocs"));
    struct Case {
        std::wstring temp;
        std::wstring file;  // reached through the location
        bool cleaned;
    };
    const Case cases[] = {
        {kLinks + L"intodocs", docs + L"tempdocs\\doc1.txt", false},    // the location is the link
        {kLinks + L"mid\\temp", docs + L"middocs\\temp\\doc2.txt", false},  // its parent is
        {kLinks + L"plain\\temp", L"C:\\vltests\\elsewhere\\temp\\junk.tmp", true},
    };
    for (const Case& c : cases) {
        SetEnv(L"TEMP", c.temp);
        const Locations where = DiscoverLocations();
        EXPECT_EQ(where.TempDirs.Contains(c.temp + L"\\"), c.cleaned) << testing::PrintToString(c.temp);
        // The pass judges the location again, on what it holds open.
        CleanerEngine engine(where, [] {});
        engine.Pass().Begin();
        engine.ScanCategory(1);
        engine.BeginRemoval();
        engine.RemoveCategory(1);
        EXPECT_EQ(IsFile(c.file), !c.cleaned) << testing::PrintToString(c.temp);
    }
}

// The scan looks at the location it holds open: a link by its bare name, or
// a place the check refuses, lists nothing, whatever was decided before.
TEST_F(LocationLinks, TheScanJudgesTheLocationItHoldsOpen) {
    WriteFile(kPublic + L"Documents\\tempdocs\\doc1.txt");
    WriteFile(L"C:\\vltests\\elsewhere\\temp\\junk.tmp");
    PassControl pass{AppMessagePump()};
    pass.Begin();
    std::wstring seen;
    const PlaceCheck refuse = [&](const std::wstring& real) {
        seen = real;
        return false;
    };
    struct Case {
        std::wstring location;
        const PlaceCheck* check;
        bool listed;
    };
    const PlaceCheck allow = [](const std::wstring&) { return true; };
    const Case cases[] = {
        {kLinks + L"intodocs\\", nullptr, false},
        {kLinks + L"intodocs\\", &allow, false},
        {kLinks + L"plain\\temp\\", &refuse, false},
        {kLinks + L"plain\\temp\\", &allow, true},
        {kLinks + L"plain\\temp\\", nullptr, true},
    };
    for (const Case& c : cases) {
        FoundFiles found;
        ScanFolder(found, c.location, true, pass, ScanFiles::All, nullptr, c.check ? *c.check : PlaceCheck());
        EXPECT_EQ(found.Count() > 0, c.listed) << testing::PrintToString(c.location);
    }
    EXPECT_EQ(base::UpperAscii(seen), L"\\\\?\\C:\\VLTESTS\\ELSEWHERE\\TEMP") << "the check is asked with the final path";
}
