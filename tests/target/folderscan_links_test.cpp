// Links inside a cleaning location: neither the scan nor the removal may
// follow one out of the location. Run by run-with-links.sh, which makes
//   C:\vltests\links\temp1\escape  -> ..\outside1
//   C:\vltests\links\spare2\sub    -> ..\outside2
// before the program starts (Wine cannot make links from a Windows program).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cleaning/FolderScan.h"
#include "cleaning/PassControl.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

const std::wstring kLinks = L"C:\\vltests\\links\\";

bool IsFolderLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> items) {
    std::sort(items.begin(), items.end());
    return items;
}

class FolderLinks : public ::testing::Test, protected FileCategoryScans {
protected:
    void SetUp() override { pass_.Begin(); }
};

}  // namespace

TEST_F(FolderLinks, LinkedFolderInsideALocationIsNeitherEnteredNorCollected) {
    const std::wstring location = kLinks + L"temp1\\";
    const std::wstring outside = kLinks + L"outside1\\";
    WriteFile(location + L"own.tmp");
    WriteFile(outside + L"victim.tmp");
    WriteFile(outside + L"deeper\\victim2.tmp");
    ASSERT_TRUE(IsFolderLink(location + L"escape")) << "run this program through run-with-links.sh";
    ASSERT_TRUE(IsFile(location + L"escape\\victim.tmp"));

    ScanFolder(1, location, true);
    EXPECT_EQ(Found(1).Items(), std::vector<std::wstring>{location + L"own.tmp"});
    EXPECT_EQ(RemoveFiles(Found(1)), 1);

    EXPECT_FALSE(IsFile(location + L"own.tmp"));
    EXPECT_TRUE(IsFile(outside + L"victim.tmp"));
    EXPECT_TRUE(IsFile(outside + L"deeper\\victim2.tmp"));
    EXPECT_TRUE(IsFolderLink(location + L"escape"));
}

TEST_F(FolderLinks, FolderSwappedForALinkAfterTheAnalysisIsNotFollowed) {
    const std::wstring location = kLinks + L"temp2\\";
    const std::wstring spare = kLinks + L"spare2\\";  // holds the link sub -> outside2
    const std::wstring outside = kLinks + L"outside2\\";
    for (const wchar_t* name : {L"sub\\a.tmp", L"sub\\deep\\c.tmp", L"top.tmp"}) {
        WriteFile(location + name);
        WriteFile(outside + (std::wstring(name).substr(0, 4) == L"sub\\" ? std::wstring(name).substr(4) : name));
    }
    WriteFile(spare + L"top.tmp");
    ASSERT_TRUE(IsFolderLink(spare + L"sub")) << "run this program through run-with-links.sh";

    ScanFolder(1, location, true);
    ASSERT_EQ(Sorted(Found(1).Items()),
              Sorted({location + L"sub\\a.tmp", location + L"sub\\deep\\c.tmp", location + L"top.tmp"}));

    // The location is swapped for a copy in which sub\ is a link: the found
    // paths now lead into outside2\, one of them through a real folder.
    ASSERT_TRUE(MoveFileW((kLinks + L"temp2").c_str(), (kLinks + L"temp2-old").c_str()));
    ASSERT_TRUE(MoveFileW((kLinks + L"spare2").c_str(), (kLinks + L"temp2").c_str()));
    ASSERT_TRUE(IsFolderLink(location + L"sub"));
    ASSERT_TRUE(IsFile(location + L"sub\\a.tmp"));
    ASSERT_TRUE(IsFile(location + L"sub\\deep\\c.tmp"));

    CategoryReport report;
    EXPECT_EQ(RemoveFiles(Found(1), &report), 1);
    // The two refused files are in the report with their reason.
    std::vector<std::wstring> refused;
    for (const auto& item : report.NotRemoved) {
        EXPECT_EQ(item.Reason, NotRemovedReason::FolderBecameLink) << item.What;
        refused.push_back(item.What);
    }
    EXPECT_EQ(Sorted(refused), Sorted({location + L"sub\\a.tmp", location + L"sub\\deep\\c.tmp"}));

    EXPECT_FALSE(IsFile(location + L"top.tmp"));
    EXPECT_TRUE(IsFile(outside + L"a.tmp"));
    EXPECT_TRUE(IsFile(outside + L"deep\\c.tmp"));
    EXPECT_TRUE(IsFile(outside + L"top.tmp"));
}
