#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/CleaningLog.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/RemovalReport.h"

namespace {

enum class Outcome { Removed, Refused, Stayed, KeptByUser, NotReached };

// A found list of two folders, its files in three runs as a scan gives
// them (C:\T\, its sub-folder's, C:\T\ again), with what the removal did
// to each; a file the removal did not try (kept, or not reached after a
// cancellation) ends no run.
enum Folder : uint32_t { kTop, kSub };
struct Case {
    Folder folder;
    const wchar_t* name;
    std::uint64_t size;
    Outcome outcome;
    NotRemovedReason reason;
};
const Case kCases[] = {
    {kTop, L"a.tmp", 2048, Outcome::Removed, {}},
    {kTop, L"b.tmp", 10, Outcome::Refused, NotRemovedReason::InUse},
    {kTop, L"c.tmp", 5, Outcome::Stayed, {}},
    {kSub, L"d.tmp", 6, Outcome::KeptByUser, {}},
    {kTop, L"new\nline.tmp", 7, Outcome::Removed, {}},
    {kTop, L"e.tmp", 8, Outcome::Refused, NotRemovedReason::Gone},
    {kSub, L"f.tmp", 1, Outcome::Stayed, {}},
    {kSub, L"g.tmp", 3, Outcome::Refused, NotRemovedReason::AccessDenied},
    {kSub, L"\x00FCml\x0101ut.tmp", 4, Outcome::Removed, {}},
    {kTop, L"h.tmp", 9, Outcome::Refused, NotRemovedReason::FolderBecameLink},
    {kTop, L"i.tmp", 11, Outcome::Refused, NotRemovedReason::Failed},
    {kTop, L"late.tmp", 12, Outcome::NotReached, {}},
};

// The registry's values are named in full beside the files of a category.
void AddValues(CategoryReport& report) {
    report.RemovedValues = {{L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool", L"Player", L"C:\\Old\\player.exe"}};
    report.NotRemoved = {{L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Moved", NotRemovedReason::ChangedSinceAnalysis}};
    report.KeptByUser = {L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\(default)"};
    report.BackupPath = L"C:\\L\\Backup\\registry-20240101-120000.reg";
}

const LogHeader kHeader{{2024, 1, 2, 3, 4, 5}, L"Version 2.1", L"/AUTO"};

TEST(RemovalReport, OutcomesBesideTheFoundListLogTheLinesOfAReportThatNamesEveryFile) {
    FoundFiles list;
    ASSERT_EQ(list.AddFolder(L"C:\\T\\", 5, std::nullopt), kTop);
    ASSERT_EQ(list.AddFolder(L"C:\\T\\sub\\", 5, std::nullopt), kSub);
    for (const Case& c : kCases) ASSERT_TRUE(list.AddFile(c.folder, c.name, c.size));
    RemovalReport compact;
    CategoryReport& files = compact.Of(1);
    files.Files.Begin(list);
    for (int i = 0; i < list.Count(); ++i) {
        switch (kCases[i].outcome) {
        case Outcome::Removed: files.Files.Removed(i); break;
        case Outcome::Refused: files.Files.Refused(i, kCases[i].reason); break;
        case Outcome::Stayed:
            // As the removal finds it out: deleted, then still there as its run ends.
            files.Files.Removed(i);
            files.Files.StayedAfterDeletion(i);
            break;
        case Outcome::KeptByUser: files.Files.KeptByUser(i); break;
        case Outcome::NotReached: break;
        }
    }
    files.KeptByList = 2;
    files.EmptyFoldersRemoved = 1;
    AddValues(compact.Of(7));

    // Each run's files that stayed after their deletion follow its other
    // refusals: the removal finds them out as the run ends.
    RemovalReport named;
    named.Of(1).RemovedFiles = {{L"C:\\T\\a.tmp", 2048}, {L"C:\\T\\new\nline.tmp", 7},
                                {L"C:\\T\\sub\\\x00FCml\x0101ut.tmp", 4}};
    named.Of(1).NotRemoved = {{L"C:\\T\\b.tmp", NotRemovedReason::InUse},
                              {L"C:\\T\\e.tmp", NotRemovedReason::Gone},
                              {L"C:\\T\\c.tmp", NotRemovedReason::FolderBecameLink},
                              {L"C:\\T\\sub\\g.tmp", NotRemovedReason::AccessDenied},
                              {L"C:\\T\\sub\\f.tmp", NotRemovedReason::FolderBecameLink},
                              {L"C:\\T\\h.tmp", NotRemovedReason::FolderBecameLink},
                              {L"C:\\T\\i.tmp", NotRemovedReason::Failed}};
    named.Of(1).KeptByUser = {L"C:\\T\\sub\\d.tmp"};
    named.Of(1).KeptByList = 2;
    named.Of(1).EmptyFoldersRemoved = 1;
    AddValues(named.Of(7));

    EXPECT_EQ(files.RemovedCount(), 3);
    EXPECT_EQ(files.NotRemovedCount(), 7);
    EXPECT_EQ(files.KeptCount(), 3);
    EXPECT_EQ(files.BytesFreed(), 2059u);
    EXPECT_EQ(compact.RemovedCount(), 4);
    const std::vector<std::wstring> expected = BuildLogLines(kHeader, named);
    EXPECT_EQ(BuildLogLines(kHeader, compact), expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(),
                        L"  Category total: 3 items removed, 2059 bytes (2.0 KB) freed, 7 not removed, 3 kept"),
              expected.end());

    // Streamed one line at a time, the same lines.
    std::vector<std::wstring> streamed;
    WriteLogLines(kHeader, compact, [&](const std::wstring& line) { streamed.push_back(line); });
    EXPECT_EQ(streamed, expected);
}

}  // namespace
