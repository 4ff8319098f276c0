/*
 * Checks how a cleaning run is worded and logged: sizes and counts as text, log file names, the
 * choice of old logs to prune, and the lines built from a RemovalReport. The formatting tests
 * compare finished strings, so a change in spacing, rounding or wording fails here. The pruning
 * tests hand LogsToPrune lists of names paired with recorded times, mostly made by OwnLog, and
 * compare the names it returns. The header test feeds the lines of BuildLogLines back to
 * LogRecordedTime, which ties the written layout to the one that is read. The tests share no state
 * and each builds its own input, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "cleaning/CleaningLog.h"

namespace {

// The unit is chosen from the raw byte count, before rounding. That is why 1048575 bytes reads
// 1024.0 KB and not 1.0 MB: it is still one byte short of the next unit. Below 1024 the two forms
// are the same, since there is no larger unit to add in brackets.
TEST(CleaningLog, SizesInBytesAndOneDecimalUnit) {
    const struct {
        std::uint64_t bytes;
        const wchar_t* full;
        const wchar_t* shortText;
    } cases[] = {
        {0, L"0 bytes", L"0 bytes"},
        {1, L"1 byte", L"1 byte"},
        {1023, L"1023 bytes", L"1023 bytes"},
        {1024, L"1024 bytes (1.0 KB)", L"1.0 KB"},
        {1536, L"1536 bytes (1.5 KB)", L"1.5 KB"},
        {1075, L"1075 bytes (1.0 KB)", L"1.0 KB"},  // 1.0498 rounds down
        {1076, L"1076 bytes (1.1 KB)", L"1.1 KB"},  // 1.0508 rounds up
        {1048575, L"1048575 bytes (1024.0 KB)", L"1024.0 KB"},
        {1048576, L"1048576 bytes (1.0 MB)", L"1.0 MB"},
        {5ull * 1024 * 1024 * 1024 + 512ull * 1024 * 1024, L"5905580032 bytes (5.5 GB)", L"5.5 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeText(c.bytes), c.full) << c.bytes;
        EXPECT_EQ(ShortSizeText(c.bytes), c.shortText) << c.bytes;
    }
}

// One decimal is shown while the rounded number stays below 100, and none from there on. 102348 /
// 1024 = 99.949 gives 99.9, while 102349 / 1024 = 99.9502 would round to 100.0 and so drops its
// decimal. As in the longer forms, rounding never moves a value to the next unit. GB is the
// largest unit tried, up to one byte below 1024 GB.
TEST(CleaningLog, CompactSizeKeepsToFewCharacters) {
    const std::pair<std::uint64_t, const wchar_t*> cases[] = {
        {0, L"0 B"},
        {1023, L"1023 B"},
        {1024, L"1.0 KB"},
        {102348, L"99.9 KB"},       // 99.949 rounds down
        {102349, L"100 KB"},        // 99.950 rounds up, to a whole number
        {1048575, L"1024 KB"},      // just below 1 MB
        {8493466, L"8.1 MB"},
        {1073741823, L"1024 MB"},   // just below 1 GB
        {1288490189, L"1.2 GB"},
        {1099511627775ull, L"1024 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(CompactSizeText(bytes), text) << bytes;
}

// The noun follows the count, so 0 takes the plural like 12 does. The size is in the short form: 3
// MB and 200 KB are 3.195 MB, shown as 3.2 MB without the byte count.
TEST(CleaningLog, BalloonTextSingularAndPlural) {
    EXPECT_EQ(BalloonText(1, 300), L"1 item cleaned, 300 bytes freed");
    EXPECT_EQ(BalloonText(0, 0), L"0 items cleaned, 0 bytes freed");
    EXPECT_EQ(BalloonText(12, 3 * 1024 * 1024 + 200 * 1024), L"12 items cleaned, 3.2 MB freed");
    // Grouped as the window's rows are: the two never read differently.
    EXPECT_EQ(BalloonText(20003, 0), L"20,003 items cleaned, 0 bytes freed");
}

// When a second's name is taken, the log takes a copy number; pruning and
// the Restore window's newest log know those names as logs too.
TEST(CleaningLog, ATakenNameGivesACopyNumber) {
    // Copy number 1 is the plain name without a suffix; numbering shows from 2 on. The largest
    // copy number gives -99, which keeps the suffix to two digits at most.
    EXPECT_EQ(LogFileName({2024, 3, 7, 9, 5, 1}, 1), L"clean-20240307-090501.txt");
    EXPECT_EQ(LogFileName({2024, 3, 7, 9, 5, 1}, 2), L"clean-20240307-090501-2.txt");
    EXPECT_EQ(LogFileName({2024, 3, 7, 9, 5, 1}, kMostLogCopies), L"clean-20240307-090501-99.txt");
    for (const wchar_t* name : {L"clean-20240307-090501-2.txt", L"CLEAN-20240307-090501-17.TXT"})
        EXPECT_TRUE(IsLogFileName(name)) << name;
    // Only names that LogFileName can produce are accepted. A suffix of 0, 1, 02 or 100 is never
    // written, so a file bearing one is not taken for a log. The last two names have a valid
    // suffix but lack a complete date and time before it.
    for (const wchar_t* name : {L"clean-20240307-090501-1.txt", L"clean-20240307-090501-0.txt",
                                L"clean-20240307-090501-02.txt", L"clean-20240307-090501-100.txt",
                                L"clean-20240307-090501-.txt", L"clean-20240307-090501-x.txt",
                                L"clean-20240307-0905-2.txt", L"clean-2.txt"})
        EXPECT_FALSE(IsLogFileName(name)) << name;
}

// A log of ours named and recording the same time.
RecordedFile OwnLog(const LogStamp& t) {
    // Packs the time into one decimal number, YYYYMMDDhhmmss, so that comparing numbers compares
    // times: 1 January 2024 at noon becomes 20240101120000. Each field is widened to 64 bits
    // before it is multiplied, because the year's part alone, about 2 * 10^13, does not fit in 32
    // bits.
    return {LogFileName(t), uint64_t(t.Year) * 10000000000ull + uint64_t(t.Month) * 100000000ull +
                                uint64_t(t.Day) * 1000000ull + uint64_t(t.Hour) * 10000ull + uint64_t(t.Minute) * 100ull +
                                uint64_t(t.Second)};
}

TEST(CleaningLog, FileNamesAndPruningKeepTheNewest) {
    EXPECT_EQ(LogFileName({2024, 3, 7, 9, 5, 1}), L"clean-20240307-090501.txt");
    // Letter case is ignored, in the prefix and in the extension alike.
    EXPECT_TRUE(IsLogFileName(L"CLEAN-20240307-090501.TXT"));
    // Each name breaks one part of the pattern: a date one digit short, another extension, no
    // pattern at all, another prefix, and a letter among the digits.
    for (const wchar_t* other : {L"clean-2024037-090501.txt", L"clean-20240307-090501.log", L"notes.txt",
                                 L"registry-20240307-090501.reg", L"clean-2024030x-090501.txt"})
        EXPECT_FALSE(IsLogFileName(other)) << other;

    // This entry has the smallest recorded time of all, yet it must not be pruned: its name is not
    // a log's, so its time does not matter.
    std::vector<RecordedFile> files = {{L"notes.txt", 1}};
    // The newest log is added first, so taking the files in list order would prune the wrong ones.
    // Of 25 logs 20 stay, which leaves days 1 to 5 to go.
    for (int day = 25; day >= 1; --day) files.push_back(OwnLog({2024, 1, day, 12, 0, 0}));
    const auto pruned = LogsToPrune(files, kLogsKept);
    ASSERT_EQ(pruned.size(), 5u);
    for (int day = 1; day <= 5; ++day)
        EXPECT_NE(std::find(pruned.begin(), pruned.end(), LogFileName({2024, 1, day, 12, 0, 0})), pruned.end());
    // Leaves the foreign file and the 19 logs of days 25 to 7, fewer than the limit, so nothing is
    // pruned.
    files.resize(20);
    EXPECT_TRUE(LogsToPrune(files, kLogsKept).empty());
}

// The log just written stays whatever the others record (a clock set back,
// a time-zone move); it counts as one of the twenty kept.
TEST(CleaningLog, TheLogJustWrittenIsNeverPruned) {
    const std::wstring written = LogFileName({2024, 6, 1, 8, 0, 0});
    std::vector<RecordedFile> later;
    // Twenty logs dated after the written one. By time alone the written log would be the oldest
    // of 21 and the first to go.
    for (int day = 1; day <= 20; ++day) later.push_back(OwnLog({2030, 1, day, 0, 0, 0}));
    const struct {
        const char* what;
        std::wstring writtenAs;  // as the folder lists it
        std::vector<RecordedFile> others;
        std::vector<std::wstring> pruned;
    } cases[] = {
        {"twenty later ones", written, later, {later[0].Name}},
        {"listed in other letters", L"CLEAN-20240601-080000.TXT", later, {later[0].Name}},
        {"nineteen later ones", written, {later.begin() + 1, later.end()}, {}},
    };
    for (const auto& c : cases) {
        std::vector<RecordedFile> files = c.others;
        // The same packed form that OwnLog makes, spelled out because the name may be in other
        // letters here.
        files.push_back({c.writtenAs, 20240601080000ull});
        EXPECT_EQ(LogsToPrune(files, kLogsKept, written), c.pruned) << c.what;
    }
}

// Files planted under log names, dated in the future, neither count nor go;
// the real logs are ordered by the time they record, not by their names.
TEST(CleaningLog, OnlyFilesThatReadAsLogsArePrunedOldestRecordedFirst) {
    std::vector<RecordedFile> files;
    for (int day = 1; day <= 20; ++day) files.push_back(OwnLog({2026, 12, day, 10, 0, 0}));
    // An empty time stands for a file whose contents did not read as a log. If these 19 counted,
    // the list would hold 40 logs and far more than one real log would be pruned.
    for (int day = 1; day <= 19; ++day) files.push_back({LogFileName({2098, 1, day, 0, 0, 0}), std::nullopt});
    const std::wstring written = LogFileName({2026, 12, 21, 10, 0, 0});
    files.push_back(OwnLog({2026, 12, 21, 10, 0, 0}));
    // Twenty real logs and the one just written make 21, so only the log of 1 December goes.
    EXPECT_EQ(LogsToPrune(files, kLogsKept, written), std::vector<std::wstring>{files[0].Name});

    // A real log whose name says 2099 but whose header says 2020 is the oldest.
    files.push_back({LogFileName({2099, 1, 1, 0, 0, 0}), 20200101000000ull});
    // Now 22 real logs count, so two go. The result is in order of recorded time, the oldest
    // first, and the comparison depends on that order.
    EXPECT_EQ(LogsToPrune(files, kLogsKept, written),
              (std::vector<std::wstring>{LogFileName({2099, 1, 1, 0, 0, 0}), files[0].Name}));
}

// A log that took a copy number is one of the program's own as well: it
// counts among the twenty kept and goes when it is among the oldest.
TEST(CleaningLog, ALogWithACopyNumberCountsAndGoesLikeTheOthers) {
    std::vector<RecordedFile> files;
    RecordedFile copy = OwnLog({2026, 11, 1, 10, 0, 0});
    // Only the name changes; the recorded time stays that of the first of November, which makes
    // this the oldest entry.
    copy.Name = LogFileName({2026, 11, 1, 10, 0, 0}, 2);
    files.push_back(copy);
    for (int day = 1; day <= 20; ++day) files.push_back(OwnLog({2026, 12, day, 10, 0, 0}));
    const std::wstring written = LogFileName({2026, 12, 21, 10, 0, 0}, 3);
    files.push_back({written, 20261221100000ull});
    // The copy, twenty December logs and the written one make 22, so two go: the copy, then
    // files[1], the log of 1 December, as the copy holds index 0. The written log has a copy
    // number too and is still recognised as the one to keep.
    EXPECT_EQ(LogsToPrune(files, kLogsKept, written),
              (std::vector<std::wstring>{copy.Name, files[1].Name}));
}

TEST(CleaningLog, TheRecordedTimeIsReadFromTheHeader) {
    // Lays lines out as the bytes of a log file: the UTF-8 byte-order mark, then each line ended
    // by CR LF. Narrowing each character to one byte is right only for ASCII, which is all these
    // header lines hold.
    const auto bytes = [](const std::vector<std::wstring>& lines) {
        std::string out = "\xEF\xBB\xBF";
        for (const auto& line : lines) {
            for (wchar_t ch : line) out += static_cast<char>(ch);
            out += "\r\n";
        }
        return out;
    };
    const std::vector<std::wstring> header = BuildLogLines({{2024, 1, 2, 3, 4, 5}, L"Version 2.1", L"/AUTO"}, {});
    // The first kLogHeaderBytes bytes must be enough to find the time, so a caller need not read a
    // whole log. The result has the packed form that pruning compares.
    EXPECT_EQ(LogRecordedTime(bytes(header).substr(0, kLogHeaderBytes)), 20240102030405ull);
    // Each case spoils one thing in a header that would otherwise be read. The last keeps 40
    // bytes: 3 for the mark, 25 for the first line with its ending, and 12 more that stop inside
    // the date, after "2024-0".
    const struct {
        const char* what;
        std::string bytes;
    } others[] = {
        {"empty", ""},
        {"no byte-order mark", bytes(header).substr(3)},
        {"another first line", bytes({L"Other cleaning log", header[1], header[2]})},
        {"a date that is no number", bytes({header[0], L"Date: 2024-0x-02", header[2]})},
        {"no time line", bytes({header[0], header[1]})},
        {"cut short", bytes(header).substr(0, 40)},
    };
    for (const auto& other : others) EXPECT_FALSE(LogRecordedTime(other.bytes)) << other.what;
}

TEST(CleaningLog, SectionsItemsReasonsAndTotals) {
    RemovalReport report;
    report.Of(1).RemovedFiles = {{L"C:\\T\\a.tmp", 2048}, {L"C:\\T\\b.log", 10}};
    report.Of(1).NotRemoved = {{L"C:\\T\\busy.tmp", NotRemovedReason::InUse},
                               {L"C:\\T\\deep\\x.tmp", NotRemovedReason::FolderBecameLink}};
    report.Of(1).EmptyFoldersRemoved = 3;
    // The second value has an empty name, which stands for a key's default value and is printed as
    // (default) below.
    report.Of(7).RemovedValues = {{L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool", L"Player", L"C:\\Old\\player.exe -min"},
                                  {L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Sub", L"", L"C:\\Gone\\viewer.exe"}};
    report.Of(7).BackupPath = L"C:\\L\\Backup\\registry-20240101-120000.reg";
    report.Of(7).NotRemoved = {{L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Moved", NotRemovedReason::ChangedSinceAnalysis}};

    const auto lines = BuildLogLines({{2024, 1, 2, 3, 4, 5}, L"Version 2.1", L"/AUTO"}, report);
    // The header is five lines and a blank one; the sections start after it.
    const std::vector<std::wstring> head(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::wstring>{L"Vesperlock cleaning log", L"Date: 2024-01-02", L"Time: 03:04:05",
                                               L"Program: Vesperlock Version 2.1", L"Started by: /AUTO", L""}));
    // Gives the index of the first line equal to the text, or lines.size() if there is none. Each
    // use as a position is therefore preceded by a check against the size, except where an earlier
    // check already found the same line.
    auto at = [&](const std::wstring& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const std::vector<std::wstring> category1 = {
        L"[1] Files in temporary folders",
        L"  Removed:",
        L"    C:\\T\\a.tmp  2048 bytes (2.0 KB)",
        L"    C:\\T\\b.log  10 bytes",
        L"  Not removed:",
        L"    C:\\T\\busy.tmp  (in use)",
        L"    C:\\T\\deep\\x.tmp  (refused because a folder became a link)",
        L"  3 empty folders removed",
        L"  Category total: 2 items removed, 2058 bytes (2.0 KB) freed, 2 not removed",
    };
    const auto first = at(category1.front());
    ASSERT_LT(first, static_cast<long>(lines.size()));
    EXPECT_EQ(std::vector<std::wstring>(lines.begin() + first, lines.begin() + first + category1.size()), category1);

    // Every category has its section, in the window's order.
    long last = -1;
    for (const wchar_t* caption : {L"[2] Internet Explorer cache", L"[3] Firefox cache", L"[6] Opened documents history",
                                   L"[7] Temporary registry values"}) {
        const long where = at(caption);
        ASSERT_LT(where, static_cast<long>(lines.size())) << caption;
        EXPECT_GT(where, last) << caption;
        last = where;
    }
    EXPECT_EQ(lines[at(L"[2] Internet Explorer cache") + 1], L"  Nothing to remove.");
    for (const wchar_t* line : {L"    HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Player = C:\\Old\\player.exe -min",
                                L"    HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Sub\\(default) = C:\\Gone\\viewer.exe",
                                L"  Undo backup: C:\\L\\Backup\\registry-20240101-120000.reg",
                                L"    HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\Moved  (changed since the analysis)",
                                L"  Category total: 2 items removed, 1 not removed"})
        EXPECT_LT(at(line), static_cast<long>(lines.size())) << line;
    EXPECT_EQ(lines.back(), L"Total: 4 items removed, 2058 bytes (2.0 KB) freed, 3 not removed");
}

// What the user kept: the items unticked in Details listed "kept by you",
// never as "not removed" (that means a failure); the keep list's items
// counted once per category.
TEST(CleaningLog, ItemsKeptByTheUserAndByTheKeepList) {
    RemovalReport report;
    report.Of(1).RemovedFiles = {{L"C:\\T\\a.tmp", 1024}};
    report.Of(1).KeptByUser = {L"C:\\T\\mine.tmp", L"C:\\T\\also\nmine.tmp"};
    report.Of(1).KeptByList = 23;
    report.Of(2).KeptByList = 1;
    report.Of(7).KeptByUser = {L"HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\(default)"};

    const auto lines = BuildLogLines({{2024, 1, 2, 3, 4, 5}, L"Version 2.1", L"the cleaner window"}, report);
    auto at = [&](const std::wstring& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const std::vector<std::wstring> category1 = {
        L"[1] Files in temporary folders",
        L"  Removed:",
        L"    C:\\T\\a.tmp  1024 bytes (1.0 KB)",
        L"  Kept:",
        L"    C:\\T\\mine.tmp  (kept by you)",
        L"    C:\\T\\also\\x0Amine.tmp  (kept by you)",
        L"  23 items kept by your keep list",
        L"  Category total: 1 item removed, 1024 bytes (1.0 KB) freed, 25 kept",
    };
    const auto first = at(category1.front());
    ASSERT_LT(first, static_cast<long>(lines.size()));
    EXPECT_EQ(std::vector<std::wstring>(lines.begin() + first, lines.begin() + first + category1.size()), category1);

    // Only the keep list's: nothing was there to remove.
    const auto second = at(L"[2] Internet Explorer cache");
    ASSERT_LT(second + 3, static_cast<long>(lines.size()));
    EXPECT_EQ(lines[second + 1], L"  Nothing to remove.");
    EXPECT_EQ(lines[second + 2], L"  1 item kept by your keep list");
    EXPECT_EQ(lines[second + 3], L"  Category total: 0 items removed, 1 kept");

    const auto registry = at(L"[7] Temporary registry values");
    ASSERT_LT(registry + 2, static_cast<long>(lines.size()));
    EXPECT_EQ(lines[registry + 1], L"  Kept:");
    EXPECT_EQ(lines[registry + 2], L"    HKEY_CURRENT_USER\\SOFTWARE\\V\\Tool\\(default)  (kept by you)");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::wstring& line) { return line.find(L"not removed") != std::wstring::npos; }),
              1)
        << "only the total counts failures, and there are none";
    EXPECT_EQ(lines.back(), L"Total: 1 item removed, 1024 bytes (1.0 KB) freed, 0 not removed, 27 kept");
    EXPECT_EQ(KeptByListText(0), L"0 items kept by your keep list");
}

// An item's text cannot start a line of its own or forge one: control
// characters of paths, names and values are written as \xNN.
TEST(CleaningLog, ControlCharactersOfItemsAreEscapedSoEachItemKeepsItsLine) {
    RemovalReport report;
    report.Of(1).RemovedFiles = {{L"C:\\T\\a\r\nC:\\T\\injected.docx 999 bytes.tmp", 5}};
    report.Of(1).NotRemoved = {{L"C:\\T\\tab\there\x7F\x85\x9F\xA0.tmp", NotRemovedReason::InUse}};
    report.Of(7).RemovedValues = {{L"HKEY_CURRENT_USER\\SOFTWARE\\V\x01", L"Na\nme",
                                   L"C:\\Old\\x.exe\r\n  Category total: forged"}};
    report.Of(7).BackupPath = L"C:\\L\\Backup\x1b[2J\\registry.reg";
    const auto lines = BuildLogLines({{2024, 1, 2, 3, 4, 5}, L"Version 2.1", L"/AUTO"}, report);
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }),
                  0);
    }
    auto has = [&](const std::wstring& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has(L"    C:\\T\\a\\x0D\\x0AC:\\T\\injected.docx 999 bytes.tmp  5 bytes"));
    EXPECT_TRUE(has(L"    C:\\T\\tab\\x09here\\x7F\\x85\\x9F\xA0.tmp  (in use)"));
    EXPECT_TRUE(has(L"    HKEY_CURRENT_USER\\SOFTWARE\\V\\x01\\Na\\x0Ame = C:\\Old\\x.exe\\x0D\\x0A  Category total: forged"));
    EXPECT_TRUE(has(L"  Undo backup: C:\\L\\Backup\\x1B[2J\\registry.reg"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::wstring& l) { return l.rfind(L"  Category total:", 0) == 0; }),
              7);
}

}  // namespace

// An automatic run's young temporary files are counted in their category
// and in the totals as kept, with why.
TEST(CleaningLog, FilesKeptAsChangedLately) {
    RemovalReport report;
    report.Of(1).RemovedFiles = {{L"C:\\T\\old.tmp", 10}};
    report.Of(1).KeptAsRecent = 2;
    report.Of(1).KeptByList = 1;
    const auto lines = BuildLogLines({{2026, 12, 18, 18, 0, 5}, L"Version 2.1", L"automatic cleaning"}, report);
    EXPECT_EQ(lines[4], L"Started by: automatic cleaning");
    const std::vector<std::wstring> category1 = {
        L"[1] Files in temporary folders",
        L"  Removed:",
        L"    C:\\T\\old.tmp  10 bytes",
        L"  1 item kept by your keep list",
        L"  2 items kept: changed in the last 24 hours",
        L"  Category total: 1 item removed, 10 bytes freed, 3 kept",
    };
    const auto first = std::find(lines.begin(), lines.end(), category1.front());
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(std::vector<std::wstring>(first, first + category1.size()), category1);
    EXPECT_EQ(lines.back(), L"Total: 1 item removed, 10 bytes freed, 0 not removed, 3 kept");
}
