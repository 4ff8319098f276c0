// The keep list's matching, as Windows compares file names, and the ticks of
// Details.
#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/KeepList.h"

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

// The short names of a small disk: what GetLongPathNameW would give (it
// compares without regard to case, too).
std::wstring ExpandShortNames(const std::wstring& path) {
    static const std::map<std::wstring, std::wstring> kLong = {
        {L"C:\\DOCUME~1", L"C:\\Documents and Settings"},
        {L"C:\\DOCUME~1\\ROOT~1", L"C:\\Documents and Settings\\root.home"},
        {L"C:\\DOCUME~1\\ROOT~1\\Temp", L"C:\\Documents and Settings\\root.home\\Temp"},
        {L"C:\\DOCUME~1\\ROOT~1\\Temp\\REPORT~1.DOC", L"C:\\Documents and Settings\\root.home\\Temp\\report final.doc"},
        {L"C:\\Temp\\LONGFO~1", L"C:\\Temp\\Long folder name"},
    };
    for (const auto& [shortForm, longForm] : kLong)
        if (Upper(shortForm) == Upper(path)) return longForm;
    return std::wstring();  // gone or not short: nothing to give
}

KeepList Sample() {
    return KeepList({{KeepKind::File, L"C:\\Temp\\notes.txt"},
                     {KeepKind::File, L"C:\\DOCUME~1\\ROOT~1\\Temp\\REPORT~1.DOC"},
                     {KeepKind::Folder, L"C:\\Temp\\a\\"},
                     {KeepKind::Folder, L"c:\\temp\\LONGFO~1"},
                     {KeepKind::Folder, L"C:\\Cache\\Keep"},
                     {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Path"},
                     {KeepKind::Value, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool\\(default)"}},
                    &ExpandShortNames);
}

struct FileCase {
    const wchar_t* path;
    bool kept;
    const char* why;
};

// One table: a file's full path, and whether the list keeps it.
const FileCase kFileCases[] = {
    {L"C:\\Temp\\notes.txt", true, "the entry itself"},
    {L"c:\\TEMP\\NOTES.TXT", true, "letter case does not matter"},
    {L"C:\\Temp\\notes.txt.bak", false, "a longer name is another file"},
    {L"C:\\Temp\\otes.txt", false, "a shorter name is another file"},
    {L"C:\\Temp\\sub\\notes.txt", false, "the same name in another folder"},
    {L"C:\\Temp\\a\\x.tmp", true, "a file of a kept folder (entry with trailing backslash)"},
    {L"C:\\Temp\\A\\deep\\deeper\\x.tmp", true, "everything below a kept folder"},
    {L"C:\\Temp\\ab\\x.tmp", false, "C:\\Temp\\ab is not below C:\\Temp\\a"},
    {L"C:\\Temp\\a.tmp", false, "a file beside the kept folder with its name as a prefix"},
    {L"C:\\Cache\\Keep\\f", true, "entry without trailing backslash"},
    {L"C:\\Cache\\Keeper\\f", false, "a folder whose name only begins like the entry"},
    {L"C:\\Cache\\f", false, "the kept folder's parent is not kept"},
    {L"C:\\Temp\\Long folder name\\f.log", true, "a folder entry given by its short name"},
    {L"C:\\Temp\\LONGFO~1\\f.log", true, "a scanned folder given by its short name"},
    {L"C:\\Documents and Settings\\root.home\\Temp\\report final.doc", true, "a file entry given by short names"},
    {L"C:\\DOCUME~1\\ROOT~1\\Temp\\report final.doc", true, "both in short form"},
    {L"C:\\Documents and Settings\\root.home\\Temp\\REPORT~1.DOC", false,
     "a listed short name is not expanded: folders list long names"},
    {L"C:\\Temp/notes.txt", true, "a forward slash separates like a backslash"},
    {L"C:\\Temp\\LOCKED~1\\f.log", true,
     "a folder that may be a short name the system cannot expand keeps its files rather than risk a kept one"},
    {L"notes.txt", false, "no folder: no full path"},
};

TEST(KeepList, MatchesFilesAsWindowsComparesNames) {
    const KeepList keep = Sample();
    for (const FileCase& c : kFileCases) EXPECT_EQ(keep.KeepsFile(c.path), c.kept) << c.why;
}

TEST(KeepList, ForFolderTellsWholeFoldersAndSingleNames) {
    const KeepList keep = Sample();
    EXPECT_TRUE(keep.ForFolder(L"C:\\Temp\\a\\").All());
    EXPECT_TRUE(keep.ForFolder(L"C:\\TEMP\\A").All());
    EXPECT_TRUE(keep.ForFolder(L"C:\\Temp\\a\\b\\").All());
    EXPECT_FALSE(keep.ForFolder(L"C:\\Temp\\ab\\").All());
    const KeptInFolder temp = keep.ForFolder(L"C:\\Temp\\");
    EXPECT_FALSE(temp.All());
    EXPECT_TRUE(temp.Keeps(L"NOTES.txt"));
    EXPECT_FALSE(temp.Keeps(L"other.txt"));
    EXPECT_FALSE(temp.Keeps(L"a")) << "a kept folder's own name is not a kept file";
}

// The system is asked only for a path that may hold a short name, never for
// one on the network: an analysis must not wait for a server.
TEST(KeepList, EachPathThatMayHoldAShortNameIsExpandedOnceWhereItIsGiven) {
    std::vector<std::wstring> asked;
    const KeepList keep({{KeepKind::File, L"C:\\Temp\\LONGNA~1.TXT"},
                         {KeepKind::Folder, L"C:\\Temp\\y"},
                         {KeepKind::Folder, L"\\\\server\\share\\CACHE~1"},
                         {KeepKind::File, L"//server/share/x~1.txt"},
                         {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\V~1\\N"}},
                        [&asked](const std::wstring& path) {
                            asked.push_back(path);
                            return path;
                        });
    EXPECT_EQ(asked, std::vector<std::wstring>{L"C:\\Temp\\LONGNA~1.TXT"});
    const KeptInFolder kept = keep.ForFolder(L"C:\\Temp\\");
    kept.Keeps(L"x");
    kept.Keeps(L"z");
    keep.ForFolder(L"C:\\PROGRA~1\\");
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"C:\\Temp\\LONGNA~1.TXT", L"C:\\PROGRA~1"}))
        << "a folder with a short name once, its names not at all";
}

// "." and ".." in an entry name the folder they lead to; ".." never climbs
// above the drive or the share.
TEST(KeepList, DotsInAnEntryAreResolved) {
    const KeepList keep({{KeepKind::Folder, L"C:\\Temp\\..\\Temp\\dotdot"},
                         {KeepKind::File, L"C:\\Temp\\.\\a\\..\\keep.txt"},
                         {KeepKind::Folder, L"D:\\..\\..\\x"},
                         {KeepKind::Folder, L"\\\\server\\share\\..\\..\\cache"}},
                        nullptr);
    EXPECT_TRUE(keep.KeepsFile(L"C:\\Temp\\dotdot\\f.tmp"));
    EXPECT_TRUE(keep.KeepsFile(L"C:\\Temp\\keep.txt"));
    EXPECT_FALSE(keep.KeepsFile(L"C:\\Temp\\other.txt"));
    EXPECT_TRUE(keep.KeepsFile(L"D:\\x\\f.tmp"));
    EXPECT_FALSE(keep.KeepsFile(L"D:\\f.tmp"));
    EXPECT_TRUE(keep.KeepsFile(L"\\\\server\\share\\cache\\f.tmp"));
    EXPECT_FALSE(keep.KeepsFile(L"\\\\server\\f.tmp"));
}

// Ten thousand entries answer as a few do: every file entry in its folder,
// every folder entry for the folders below it.
TEST(KeepList, ManyEntriesMatchAsFewDo) {
    std::vector<KeepEntry> entries;
    for (int i = 0; i < 5000; ++i) {
        entries.push_back({KeepKind::File, L"C:\\Temp\\f" + std::to_wstring(i) + L".tmp"});
        entries.push_back({KeepKind::Folder, L"C:\\Data\\d" + std::to_wstring(i)});
    }
    const KeepList keep(std::move(entries), nullptr);
    const KeptInFolder temp = keep.ForFolder(L"c:\\temp\\");
    EXPECT_FALSE(temp.All());
    EXPECT_TRUE(temp.Keeps(L"F0.TMP"));
    EXPECT_TRUE(temp.Keeps(L"f4999.tmp"));
    EXPECT_FALSE(temp.Keeps(L"f5000.tmp"));
    EXPECT_TRUE(keep.ForFolder(L"C:\\Data\\d4999\\sub\\").All());
    EXPECT_FALSE(keep.ForFolder(L"C:\\Data\\d49999\\").All());
    EXPECT_FALSE(keep.ForFolder(L"C:\\Data\\").All());
}

TEST(KeepList, EmptyListAsksNothing) {
    int calls = 0;
    const KeepList keep({{KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\V\\N"}}, [&calls](const std::wstring& p) {
        ++calls;
        return p;
    });
    EXPECT_FALSE(keep.ForFolder(L"C:\\Temp\\").All());
    EXPECT_FALSE(keep.KeepsFile(L"C:\\Temp\\x"));
    EXPECT_EQ(calls, 0) << "no file or folder entry: the system is not asked";
    EXPECT_TRUE(KeepList().Empty());
    EXPECT_FALSE(KeepList().KeepsFile(L"C:\\x"));
}

TEST(KeepList, AWholeDriveKeepsEverythingOnIt) {
    const KeepList keep({{KeepKind::Folder, L"D:\\"}}, [](const std::wstring& path) {
        EXPECT_NE(path, L"D:") << "a bare drive letter names its current folder";
        return path;
    });
    EXPECT_TRUE(keep.KeepsFile(L"D:\\x"));
    EXPECT_TRUE(keep.KeepsFile(L"d:\\a\\b\\c"));
    EXPECT_FALSE(keep.KeepsFile(L"C:\\x"));
}

TEST(KeepList, EntriesThatNameNothingKeepNothing) {
    const KeepList keep({{KeepKind::Folder, L""}, {KeepKind::Folder, L"\\"}, {KeepKind::File, L""}}, nullptr);
    EXPECT_FALSE(keep.KeepsFile(L"C:\\Temp\\x"));
    EXPECT_FALSE(keep.ForFolder(L"C:\\").All());
}

// An entry is kept under every spelling the system reads as the same path:
// it collapses runs of separators, and trims trailing dots and spaces from
// the last part (and a single trailing dot from any other). Each spelling,
// as a file entry and as a folder entry, keeps C:\Temp\sub\keep.txt.
TEST(KeepList, EntriesAreReadAsTheSystemReadsTheirPaths) {
    const struct {
        const wchar_t* folder;
        const wchar_t* file;
    } spellings[] = {
        {L"C:\\Temp\\\\sub", L"C:\\Temp\\\\sub\\keep.txt"},
        {L"C:\\\\Temp\\sub", L"C:\\\\Temp\\sub\\keep.txt"},
        {L"C:/Temp//sub", L"C:/Temp//sub//keep.txt"},
        {L"C:\\Temp/\\sub\\\\", L"C:\\Temp/\\sub\\/keep.txt"},
        {L"C:\\Temp\\sub.", L"C:\\Temp\\sub\\keep.txt."},
        {L"C:\\Temp\\sub  ", L"C:\\Temp\\sub\\keep.txt  "},
        {L"C:\\Temp\\sub. .", L"C:\\Temp\\sub\\keep.txt . ."},
        {L"C:\\Temp.\\sub", L"C:\\Temp.\\sub.\\keep.txt"},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s.folder)) + " / " + testing::PrintToString(std::wstring(s.file)));
        EXPECT_TRUE(KeepList({{KeepKind::Folder, s.folder}}, nullptr).KeepsFile(L"C:\\Temp\\sub\\keep.txt"));
        const KeepList file({{KeepKind::File, s.file}}, nullptr);
        EXPECT_TRUE(file.KeepsFile(L"C:\\Temp\\sub\\keep.txt"));
        EXPECT_FALSE(file.KeepsFile(L"C:\\Temp\\sub\\other.txt"));
    }
    // A name that really ends with a dot (made through \\?\) is kept as
    // typed too. What the system keeps as it is: a part of three dots, and a
    // space that ends a part before a separator.
    EXPECT_TRUE(KeepList({{KeepKind::File, L"C:\\Temp\\keep.txt."}}, nullptr).KeepsFile(L"C:\\Temp\\keep.txt."));
    const KeepList other({{KeepKind::Folder, L"C:\\Temp\\...\\x"}, {KeepKind::Folder, L"C:\\Temp\\sp \\x"}}, nullptr);
    EXPECT_TRUE(other.KeepsFile(L"C:\\Temp\\...\\x\\f"));
    EXPECT_TRUE(other.KeepsFile(L"C:\\Temp\\sp \\x\\f"));
    EXPECT_FALSE(other.KeepsFile(L"C:\\Temp\\sp\\x\\f"));
    EXPECT_FALSE(other.KeepsFile(L"C:\\Temp\\x\\f"));
}

// What Details puts on the list names an item as the scan found it, under
// its location as that is spelled (TEMP as the user set it): the next scan
// of that same location must keep it, however the system reads the spelling.
TEST(KeepList, WhatDetailsKeepsIsKeptUnderItsLocationHoweverSpelled) {
    const wchar_t* const locations[] = {
        L"C:\\Temp\\x\\",        L"C:\\Temp\\\\x\\",     L"C:\\\\Temp\\x\\\\", L"C:\\Temp\\.\\x\\",
        L"C:\\Temp\\y\\..\\x\\", L"C:/Temp/x/",          L"C:\\Temp\\x.\\",    L"C:\\Temp\\x \\",
        L"c:\\TEMP\\.\\x\\\\",     L"\\\\?\\C:\\Temp\\x\\", L"//?/c:/Temp/x/",    L"\\\\.\\C:\\Temp\\x\\",
        L"\\\\?\\UNC\\server\\share\\x\\",
    };
    for (const std::wstring location : locations) {
        SCOPED_TRACE(testing::PrintToString(location));
        const std::wstring sub = location + L"project\\";
        // "Always keep this file" of a file at the top and of one deeper,
        // "Always keep folder" of the deeper one's folder.
        const KeepList top({{KeepKind::File, location + L"a.tmp"}}, &ExpandShortNames);
        EXPECT_TRUE(top.ForFolder(location).Keeps(L"a.tmp"));
        EXPECT_FALSE(top.ForFolder(location).Keeps(L"b.tmp"));
        const KeepList deeper({{KeepKind::File, sub + L"b.tmp"}}, &ExpandShortNames);
        EXPECT_TRUE(deeper.ForFolder(sub).Keeps(L"b.tmp"));
        const KeepList folder({{KeepKind::Folder, sub.substr(0, sub.size() - 1)}}, &ExpandShortNames);
        EXPECT_TRUE(folder.ForFolder(sub).All());
        EXPECT_TRUE(folder.ForFolder(sub + L"deep\\").All());
        EXPECT_FALSE(folder.ForFolder(location).All());
    }
    // An entry typed without the prefix keeps what a prefixed location lists, and the other way round.
    EXPECT_TRUE(KeepList({{KeepKind::File, L"C:\\Temp\\a.tmp"}}, nullptr).ForFolder(L"\\\\?\\C:\\Temp\\").Keeps(L"a.tmp"));
    EXPECT_TRUE(KeepList({{KeepKind::Folder, L"\\\\?\\c:\\temp"}}, nullptr).ForFolder(L"C:\\Temp\\x\\").All());
}

// An entry put on the list after the analysis (from the Keep list window,
// or by a restore) leaves out what it keeps from the removal still to come.
TEST(ItemTicks, WhatTheListKeepsNowIsUntickedForGood) {
    FoundFiles files;
    const uint32_t temp = files.AddFolder(L"C:\\Temp\\", 8, std::nullopt);
    files.AddFile(temp, L"keep.txt", 1);
    files.AddFile(temp, L"go.txt", 1);
    const uint32_t project = files.AddFolder(L"C:\\Temp\\project\\", 8, std::nullopt);
    files.AddFile(project, L"a.obj", 1);
    files.AddFile(project, L"b.obj", 1);
    const uint32_t doubled = files.AddFolder(L"C:\\Temp\\\\spelled\\", 8, std::nullopt);
    files.AddFile(doubled, L"c.log", 1);
    ItemTicks ticks;
    ticks.Set(1, false);
    KeepWhatTheListKeeps(files,
                         KeepList({{KeepKind::File, L"c:\\temp\\KEEP.txt"},
                                   {KeepKind::Folder, L"C:\\Temp\\project"},
                                   {KeepKind::File, L"C:\\Temp\\spelled\\c.log"}},
                                  nullptr),
                         ticks);
    const bool kept[] = {true, false, true, true, true};
    for (int i = 0; i < files.Count(); ++i) {
        EXPECT_EQ(ticks.Kept(i), kept[i]) << testing::PrintToString(files.Path(i));
        EXPECT_EQ(ticks.Ticked(i), i != 1 && !kept[i]) << testing::PrintToString(files.Path(i));
    }
    ticks.SetAll(files.Count(), true);
    EXPECT_EQ(ticks.TickedCount(files.Count()), 1) << "no tick brings a kept file back";
    ItemTicks untouched;
    KeepWhatTheListKeeps(files, KeepList(), untouched);
    EXPECT_EQ(untouched.TickedCount(files.Count()), files.Count());
}

struct ValueCase {
    const wchar_t* value;
    bool kept;
};

TEST(KeepList, MatchesRegistryValuesWithoutRegardToCase) {
    const KeepList keep = Sample();
    const ValueCase cases[] = {
        {L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Path", true},
        {L"hkey_current_user\\software\\tool\\PATH", true},
        {L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Path2", false},
        {L"HKEY_CURRENT_USER\\SOFTWARE\\Tool", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool\\Path", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool\\(default)", true},
        {L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Path\\", false},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(keep.KeepsValue(c.value), c.kept) << std::string(c.value, c.value + wcslen(c.value));
    EXPECT_FALSE(keep.KeepsFile(L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Path")) << "a value entry keeps no file";
}

TEST(ItemTicks, CountsUntickedOnceAndResets) {
    ItemTicks ticks;
    EXPECT_TRUE(ticks.Ticked(0));
    EXPECT_FALSE(ticks.Changed());
    ticks.Set(5, false);
    ticks.Set(5, false);
    ticks.Set(2, false);
    EXPECT_EQ(ticks.UntickedCount(), 2);
    EXPECT_EQ(ticks.TickedCount(10), 8);
    EXPECT_FALSE(ticks.Ticked(5));
    EXPECT_TRUE(ticks.Ticked(4));
    EXPECT_TRUE(ticks.Ticked(99)) << "beyond what was touched, ticked";
    ticks.Set(5, true);
    ticks.Set(50, true);
    EXPECT_EQ(ticks.UntickedCount(), 1);
    EXPECT_TRUE(ticks.Changed());
    ticks.SetAll(4, false);
    EXPECT_EQ(ticks.UntickedCount(), 4);
    EXPECT_FALSE(ticks.Ticked(3));
    ticks.SetAll(4, true);
    EXPECT_EQ(ticks.UntickedCount(), 0);
    EXPECT_TRUE(ticks.Ticked(3));
    ticks.Set(1, false);
    ticks.Reset();
    EXPECT_TRUE(ticks.Ticked(1));
    EXPECT_EQ(ticks.UntickedCount(), 0);
    EXPECT_FALSE(ticks.Changed());
    ticks.Set(-1, false);
    EXPECT_EQ(ticks.UntickedCount(), 0) << "no such item";
}

// "Always keep" unticks for good: ticking all again, or the item itself,
// must not hand a kept item to the removal.
TEST(ItemTicks, AKeptItemStaysUntickedWhateverIsTickedAfter) {
    ItemTicks ticks;
    ticks.Set(1, false);
    ticks.Keep(1);  // unticked before it was kept
    ticks.Keep(3);
    EXPECT_EQ(ticks.TickedCount(5), 3);
    ticks.SetAll(5, true);
    EXPECT_FALSE(ticks.Ticked(1));
    EXPECT_FALSE(ticks.Ticked(3));
    EXPECT_TRUE(ticks.Ticked(0));
    EXPECT_EQ(ticks.TickedCount(5), 3);
    ticks.Set(3, true);
    EXPECT_FALSE(ticks.Ticked(3)) << "its own box does not tick it either";
    ticks.SetAll(5, false);
    EXPECT_EQ(ticks.TickedCount(5), 0);
    ticks.SetAll(5, true);
    EXPECT_EQ(ticks.TickedCount(5), 3);
    ticks.Reset();
    EXPECT_TRUE(ticks.Ticked(3)) << "a new analysis leaves kept items out itself";
}

}  // namespace

// Which stored entries the Keep list window lists as "not used": a file or
// folder entry must name a drive's root or a share's to keep anything. A
// volume or device name is never what a scan lists, so it would keep nothing
// without a word; a drive or share path behind a long-path prefix is read as
// the same path without it.
TEST(KeepList, EntriesThatCanKeepNothingAreNamed) {
    const struct {
        KeepEntry entry;
        const wchar_t* why;
    } cases[] = {
        {{KeepKind::Folder, L"C:\\Temp"}, nullptr},
        {{KeepKind::Folder, L"c:"}, nullptr},
        {{KeepKind::File, L"\\\\server\\share\\a.txt"}, nullptr},
        {{KeepKind::Value, L"anything"}, nullptr},
        {{KeepKind::Folder, L"Temp\\relative"}, L"not a full path"},
        {{KeepKind::Folder, L"C:relative"}, L"not a full path"},
        {{KeepKind::Folder, L"\\\\?\\C:\\Temp\\keep"}, nullptr},
        {{KeepKind::File, L"\\\\.\\C:\\Temp\\keep.txt"}, nullptr},
        {{KeepKind::Folder, L"//?/C:/Temp"}, nullptr},
        {{KeepKind::Folder, L"\\\\?\\UNC\\server\\share\\keep"}, nullptr},
        {{KeepKind::Folder, L"\\\\?\\Volume{0b1c}\\Temp"}, L"a device path"},
        {{KeepKind::File, L"\\\\.\\PhysicalDrive0"}, L"a device path"},
        {{KeepKind::Folder, L"\\\\?\\UNC"}, L"a device path"},
        {{KeepKind::Folder, L"\\\\?\\C:relative"}, L"a device path"},
    };
    for (const auto& c : cases) {
        const wchar_t* why = UnusableKeepPath(c.entry);
        EXPECT_EQ(std::wstring(why ? why : L"-"), std::wstring(c.why ? c.why : L"-")) << testing::PrintToString(c.entry.What);
    }
}

// The name the Keep list window asks about when it looks for an entry that is
// itself a link: dots resolved and no trailing backslash (Wine would follow
// the link and read its target); nothing for what must not be looked at.
TEST(KeepList, EntryIsLookedAtByItsBareName) {
    const struct {
        KeepEntry entry;
        const wchar_t* name;
    } cases[] = {
        {{KeepKind::Folder, L"C:\\Temp\\link"}, L"C:\\Temp\\link"},
        {{KeepKind::Folder, L"C:\\Temp\\link\\"}, L"C:\\Temp\\link"},
        {{KeepKind::Folder, L"C:/Temp/link//"}, L"C:\\Temp\\link"},
        {{KeepKind::Folder, L"C:\\Temp\\..\\Temp\\.\\link\\"}, L"C:\\Temp\\link"},
        {{KeepKind::File, L"C:\\Temp\\keep.txt"}, L"C:\\Temp\\keep.txt"},
        {{KeepKind::Folder, L"C:\\"}, nullptr},
        {{KeepKind::Folder, L"C:\\Temp\\.."}, nullptr},
        {{KeepKind::Folder, L"\\\\server\\share\\link"}, nullptr},
        {{KeepKind::File, L"//server/share/a.txt"}, nullptr},
        {{KeepKind::Folder, L"\\\\?\\C:\\Temp\\link"}, L"C:\\Temp\\link"},
        {{KeepKind::Folder, L"Temp\\relative"}, nullptr},
        {{KeepKind::Value, L"HKEY_CURRENT_USER\\Software\\Tool\\Name"}, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::wstring> name = KeepEntryNameToLookAt(c.entry);
        EXPECT_EQ(name.value_or(L"-"), std::wstring(c.name ? c.name : L"-")) << testing::PrintToString(c.entry.What);
    }
}
