// Links inside a cleaning location: neither the scan nor the removal may
// follow one out of the location. Run by run-with-links.sh, which makes
//   C:\vltests\links\temp1\escape  -> ..\outside1
//   C:\vltests\links\spare2\sub    -> ..\outside2
//   C:\vltests\links\spare3\X      -> ..\Documents3
//   C:\vltests\links\spare4\temp   -> ..\Documents4
//   C:\vltests\links\temp5\sub\escape -> ..\..\outside5
//   C:\vltests\links\spare6\a      -> ..\temp6-old\a
//   C:\vltests\links\listing7\linked -> ..\outside7
// before the program starts (Wine cannot make links from a Windows program).
// A swap renames the folder that holds a link into place: under Wine,
// renaming the link itself would move its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cleaning/files/EmptiedFolders.h"
#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/files/FolderScanRules.h"
#include "cleaning/PassControl.h"
#include "support/TestSupport.h"
#include "win32/OpenFolder.h"

using namespace testsupport;

namespace {

const std::wstring kLinks = L"C:\\vltests\\links\\";

bool IsFolderLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

template <typename Item>
std::vector<Item> Sorted(std::vector<Item> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// Names and contents of the files directly in folder.
std::vector<std::pair<std::wstring, std::string>> FilesIn(const std::wstring& folder) {
    std::vector<std::pair<std::wstring, std::string>> files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string content(static_cast<size_t>(data.nFileSizeLow), '\0');
        HANDLE file = CreateFileW((folder + data.cFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE) {
            ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
            CloseHandle(file);
        }
        content.resize(read);
        files.emplace_back(data.cFileName, content);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return Sorted(std::move(files));
}

int FileCount(const std::wstring& folder) {
    int count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// A user's folder of count files n0.tmp ... with contents of their own, and
// a folder of junk with the same names.
void PlantLookAlikeFolders(const std::wstring& junk, const std::wstring& documents, int count) {
    MakeDirs(junk);
    MakeDirs(documents);
    for (int i = 0; i < count; ++i) {
        const std::wstring name = L"n" + std::to_wstring(i) + L".tmp";
        WriteFile(junk + name, "junk");
        WriteFile(documents + name, "document " + std::to_string(i));
    }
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
              Sorted<std::wstring>({location + L"sub\\a.tmp", location + L"sub\\deep\\c.tmp", location + L"top.tmp"}));

    // The location is swapped for a copy in which sub\ is a link: the found
    // paths now lead into outside2\, one of them through a real folder, and
    // top.tmp to a file of the copy, which the analysis never saw.
    ASSERT_TRUE(MoveFileW((kLinks + L"temp2").c_str(), (kLinks + L"temp2-old").c_str()));
    ASSERT_TRUE(MoveFileW((kLinks + L"spare2").c_str(), (kLinks + L"temp2").c_str()));
    ASSERT_TRUE(IsFolderLink(location + L"sub"));
    ASSERT_TRUE(IsFile(location + L"sub\\a.tmp"));
    ASSERT_TRUE(IsFile(location + L"sub\\deep\\c.tmp"));

    CategoryReport report;
    EXPECT_EQ(RemoveFiles(Found(1), &report), 0);
    // The refused files are in the report with their reason.
    std::vector<std::wstring> refused;
    for (const auto& item : NamedFiles(report).NotRemoved) {
        EXPECT_EQ(item.Reason, NotRemovedReason::FolderBecameLink) << item.What;
        refused.push_back(item.What);
    }
    EXPECT_EQ(Sorted(refused), Sorted<std::wstring>({location + L"sub\\a.tmp", location + L"sub\\deep\\c.tmp",
                                                     location + L"top.tmp"}));

    EXPECT_TRUE(IsFile(location + L"top.tmp"));
    EXPECT_TRUE(IsFile(kLinks + L"temp2-old\\top.tmp"));
    EXPECT_TRUE(IsFile(outside + L"a.tmp"));
    EXPECT_TRUE(IsFile(outside + L"deep\\c.tmp"));
    EXPECT_TRUE(IsFile(outside + L"top.tmp"));
}

// While the removal runs through a folder of junk, the folder above it is
// renamed and a copy put in its place in which the junk folder is a link to
// the user's documents, which hold files of the same names. Not one
// document may go.
TEST_F(FolderLinks, FolderSwappedForALinkDuringTheRemovalLeadsNowhere) {
    constexpr int kFiles = 4000;  // long enough that the swap lands mid-removal
    const std::wstring location = kLinks + L"temp3\\";
    const std::wstring documents = kLinks + L"Documents3\\";
    PlantLookAlikeFolders(location + L"X\\", documents, kFiles);
    ASSERT_TRUE(IsFolderLink(kLinks + L"spare3\\X")) << "run this program through run-with-links.sh";
    const auto planted = FilesIn(documents);
    ASSERT_EQ(planted.size(), static_cast<size_t>(kFiles));
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), kFiles);

    std::atomic<bool> removing{false}, swapped{false};
    std::atomic<int> leftAtSwap{-1};
    std::thread swapper([&] {
        while (!removing) Sleep(0);
        while (IsFile(location + L"X\\n0.tmp")) Sleep(0);
        if (!MoveFileW((kLinks + L"temp3").c_str(), (kLinks + L"temp3-old").c_str())) return;
        swapped = MoveFileW((kLinks + L"spare3").c_str(), (kLinks + L"temp3").c_str()) != 0;
        leftAtSwap = FileCount(kLinks + L"temp3-old\\X\\");
    });
    CategoryReport report;
    removing = true;
    const int deleted = RemoveFiles(Found(1), &report);
    swapper.join();

    ASSERT_TRUE(swapped) << "the folders could not be swapped";
    ASSERT_TRUE(IsFolderLink(location + L"X"));
    EXPECT_GT(leftAtSwap, 0) << "the swap came after the removal";
    EXPECT_LT(leftAtSwap, kFiles) << "the swap came before the removal";
    EXPECT_EQ(FilesIn(documents), planted);
    // What was not deleted in the real folder was refused, with its reason.
    const std::vector<NotRemovedItem> refused = NamedFiles(report).NotRemoved;
    EXPECT_EQ(deleted + static_cast<int>(refused.size()), kFiles);
    for (const auto& item : refused) EXPECT_EQ(item.Reason, NotRemovedReason::FolderBecameLink) << item.What;
    EXPECT_EQ(FileCount(kLinks + L"temp3-old\\X\\"), kFiles - deleted);
}

// A location that is a link when the removal begins: a folder of junk
// scanned, then swapped for a link to the user's documents.
TEST_F(FolderLinks, LocationThatIsALinkAtRemovalTimeIsRefused) {
    const std::wstring location = kLinks + L"loc4\\temp\\";
    const std::wstring documents = kLinks + L"Documents4\\";
    PlantLookAlikeFolders(location, documents, 3);
    ASSERT_TRUE(IsFolderLink(kLinks + L"spare4\\temp")) << "run this program through run-with-links.sh";
    const auto planted = FilesIn(documents);
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 3);

    ASSERT_TRUE(MoveFileW((kLinks + L"loc4").c_str(), (kLinks + L"loc4-old").c_str()));
    ASSERT_TRUE(MoveFileW((kLinks + L"spare4").c_str(), (kLinks + L"loc4").c_str()));
    ASSERT_TRUE(IsFolderLink(kLinks + L"loc4\\temp"));

    CategoryReport report;
    EXPECT_EQ(RemoveFiles(Found(1), &report), 0);
    EXPECT_EQ(FilesIn(documents), planted);
    EXPECT_EQ(FilesIn(kLinks + L"loc4-old\\temp\\").size(), 3u);
    const std::vector<NotRemovedItem> refused = NamedFiles(report).NotRemoved;
    ASSERT_EQ(refused.size(), 3u);
    for (const auto& item : refused) EXPECT_EQ(item.Reason, NotRemovedReason::FolderBecameLink) << item.What;
}

// The folders a removal leaves empty go, but never a link, nor anything a
// link leads to: a link inside a temporary folder keeps its folder, and
// folders reached through a link put in place after the analysis stay, even
// the very folder the scan saw.
TEST_F(FolderLinks, EmptiedFoldersNeverGoThroughALink) {
    // temp5\sub\escape -> ..\..\outside5, which holds an empty folder.
    const std::wstring location5 = kLinks + L"temp5\\";
    const std::wstring outside5 = kLinks + L"outside5\\";
    WriteFile(location5 + L"sub\\x.tmp");
    MakeDirs(outside5 + L"void");
    ASSERT_TRUE(IsFolderLink(location5 + L"sub\\escape")) << "run this program through run-with-links.sh";
    ScanFolder(1, location5, true);
    CategoryReport report;
    EXPECT_EQ(RemoveFilesAndEmptiedFolders(Found(1), {location5}, &report), 1);
    EXPECT_TRUE(IsFolderLink(location5 + L"sub\\escape"));
    EXPECT_TRUE(IsFolder(outside5 + L"void"));
    EXPECT_EQ(report.EmptyFoldersRemoved, 0);

    // temp6\a\b\ emptied; then temp6 is swapped for spare6, whose a\ is a
    // link to the old a\ (and its b\, the folder the scan saw, empty now).
    const std::wstring location6 = kLinks + L"temp6\\";
    WriteFile(location6 + L"a\\b\\y.tmp");
    ScanFolder(2, location6, true);
    std::vector<uint32_t> deletedFrom = {Found(2).FolderOf(0)};
    EXPECT_EQ(RemoveFiles(Found(2)), 1);
    ASSERT_TRUE(MoveFileW((kLinks + L"temp6").c_str(), (kLinks + L"temp6-old").c_str()));
    ASSERT_TRUE(MoveFileW((kLinks + L"spare6").c_str(), (kLinks + L"temp6").c_str()));
    ASSERT_TRUE(IsFolderLink(location6 + L"a"));
    ASSERT_TRUE(IsFolder(location6 + L"a\\b"));

    EXPECT_EQ(RemoveEmptiedFolders(Found(2), deletedFrom, {location6}, pass_), 0);
    EXPECT_TRUE(IsFolderLink(location6 + L"a"));
    EXPECT_TRUE(IsFolder(kLinks + L"temp6-old\\a\\b"));

    // The link itself named as a folder files were deleted from.
    FoundFiles throughLink;
    throughLink.Add(location5 + L"sub\\escape\\void\\gone.tmp", static_cast<int>(location5.size()));
    throughLink.Add(location5 + L"sub\\escape\\gone.tmp", static_cast<int>(location5.size()));
    EXPECT_EQ(RemoveEmptiedFolders(throughLink, {throughLink.FolderOf(0), throughLink.FolderOf(1)}, {location5}, pass_), 0);
    EXPECT_TRUE(IsFolderLink(location5 + L"sub\\escape"));
    EXPECT_TRUE(IsFolder(outside5 + L"void"));
}

namespace {

struct Listed {
    std::wstring name;
    DWORD attributes;
    uint64_t size;
    std::optional<uint64_t> fileIndex;
};

std::vector<Listed> ListThroughHandle(const std::wstring& folder) {
    win32::OpenFolder held;
    EXPECT_TRUE(held.Open(win32::ExactPath(folder, folder.size()), win32::FolderSharing::Pinned)) << folder;
    win32::FolderListing listing;
    listing.Start(held);
    std::vector<Listed> entries;
    win32::ListedEntry entry;
    while (listing.Next(entry))
        entries.push_back({std::wstring(entry.name), entry.attributes, entry.size, entry.fileIndex});
    return entries;
}

std::vector<std::wstring> NamesOf(const std::vector<Listed>& entries) {
    std::vector<std::wstring> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return Sorted(std::move(names));
}

std::vector<std::wstring> NamesFoundByFindFirstFile(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((win32::ExactPath(folder, folder.size()) + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return Sorted(std::move(names));
}

void WriteExact(const std::wstring& folder, const std::wstring& name, const std::string& content) {
    const std::wstring path = win32::ExactPath(folder, folder.size()) + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "could not make " << testing::PrintToString(name);
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

// A folder is listed through the handle that holds it, many entries at a
// time: every name exactly as stored (odd characters, trailing dots and
// blanks, far more entries than one batch holds), "." and ".." once each,
// sizes and file indices as the entries' own handles tell, a link as a link
// and never entered, an empty folder as nothing but "." and "..".
TEST_F(FolderLinks, ListingThroughTheHeldHandleGivesEveryEntryAsStored) {
    const std::wstring location = kLinks + L"listing7\\";
    const std::wstring outside = kLinks + L"outside7\\";
    WriteFile(outside + L"victim.tmp");
    ASSERT_TRUE(IsFolderLink(location + L"linked")) << "run this program through run-with-links.sh";
    const std::vector<std::wstring> oddNames = {
        L"trailing dot.", L"trailing blank ", L" leading blank.tmp", L"semi;comma,quote'[]{}!#%&()=+.tmp",
        L"caf\u00e9 \u4e2d\u6587 \u0391\u03a9.tmp", L"no extension", std::wstring(240, L'L') + L".tmp", L"..dots..tmp"};
    for (const auto& name : oddNames) WriteExact(location, name, "odd");
    // Entries of 100-character names take about 300 bytes each: 1,500 fill
    // several batches, and an entry falls across the end of each.
    constexpr int kMany = 1500;
    // A name ending in a dot has the lone "." for its extension, which the
    // rules pass over: it is listed, and stays.
    std::vector<std::wstring> expected;
    for (const auto& name : oddNames)
        if (IsCollectable(name, FILE_ATTRIBUTE_ARCHIVE)) expected.push_back(name);
    ASSERT_EQ(expected.size(), oddNames.size() - 1);
    for (int i = 0; i < kMany; ++i) {
        std::wstring name = L"many" + std::to_wstring(i);
        name += std::wstring(100 - name.size() - 4, L'm') + L".tmp";
        WriteExact(location, name, std::string(static_cast<size_t>(i % 7), 'x'));
        expected.push_back(name);
    }
    WriteFile(location + L"sub\\inner.tmp", "inner");
    MakeDirs(location + L"empty");

    const std::vector<Listed> listed = ListThroughHandle(location);
    EXPECT_EQ(NamesOf(listed), NamesFoundByFindFirstFile(location));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const Listed& e) { return e.name == L"."; }), 1);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const Listed& e) { return e.name == L".."; }), 1);
    for (const auto& entry : listed) {
        if (entry.name == L"linked") {
            EXPECT_EQ(entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
                      static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        } else if (entry.name.rfind(L"many", 0) == 0) {
            EXPECT_EQ(entry.size, static_cast<uint64_t>(std::stoi(entry.name.substr(4)) % 7)) << entry.name;
        } else if (entry.name == L"sub" || entry.name == L"empty") {
            // The index a sub-folder's entry gives is the one its own handle
            // gives: the scan checks the one against the other.
            win32::OpenFolder own;
            ASSERT_TRUE(
                own.Open(win32::ExactPath(location + entry.name, location.size()), win32::FolderSharing::Shared));
            ASSERT_TRUE(entry.fileIndex.has_value()) << "no file index listed";
            EXPECT_EQ(entry.fileIndex, own.FileIndex()) << entry.name;
        }
    }
    EXPECT_EQ(NamesOf(ListThroughHandle(location + L"empty\\")), Sorted<std::wstring>({L".", L".."}));

    // The scan collects every file by its exact name, none behind the link,
    // and the removal deletes each by that name.
    ScanFolder(1, location, true);
    expected.push_back(L"sub\\inner.tmp");
    std::vector<std::wstring> expectedPaths;
    for (const auto& name : expected) expectedPaths.push_back(location + name);
    EXPECT_EQ(Sorted(Found(1).Items()), Sorted(expectedPaths));
    EXPECT_EQ(RemoveFiles(Found(1)), static_cast<int>(expected.size()));
    EXPECT_EQ(NamesFoundByFindFirstFile(location),
              Sorted<std::wstring>({L".", L"..", L"empty", L"linked", L"sub", L"trailing dot."}));
    EXPECT_TRUE(IsFile(outside + L"victim.tmp"));
}
