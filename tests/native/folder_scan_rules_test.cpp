// What the folder scan collects and where it descends, from an entry alone.
#include <gtest/gtest.h>

#include <string>

#include "cleaning/files/FolderScanRules.h"

namespace {
constexpr std::uint32_t kArchive = 0x20;
}

// The text from the last dot on, dot included, is looked up regardless of case inside one string
// of joined extensions. That is why ".DL" matches as part of ".DLL" and a lone "." matches too,
// while ".XE" does not, having no dot before it in that string. A name without a dot, such as "f",
// has nothing to look up and is not excluded.
TEST(ScanRules, ExcludedExtensionIsAnyPieceOfTheExcludedString) {
    struct Case {
        const wchar_t* name;
        bool excluded;
    };
    const Case cases[] = {
        // whole extensions, any case
        {L"app.exe", true}, {L"lib.Dll", true}, {L"drv.SYS", true}, {L"x.cab", true}, {L"setup.msi", true},
        {L"index.dat", true}, {L"a.inf", true}, {L"t.tlb", true}, {L"b.bin", true}, {L"c.ocx", true},
        {L"desktop.ini", true}, {L"m.Xml", true},
        // pieces of the string
        {L"a.DL", true}, {L"b.E", true}, {L"c.ex", true}, {L"d.ms", true}, {L"e.xm", true}, {L"f.x", true},
        {L"g.i", true}, {L"h.", true}, {L".", true},
        // the dot is part of the search: these are not pieces
        {L"i.XE", false}, {L"j.LL", false}, {L"k.EXED", false},
        // only the last dot counts
        {L"app.exe.tmp", false}, {L"backup.tmp.exe", true},
        // collected
        {L"c.tmp", false}, {L"d.log", false}, {L"e.reg", false}, {L"f", false}, {L"g.exec", false},
        {L"h.dllx", false}, {L"i.lnk", false}, {L"j.A", false}, {L"k.EXE.DLL", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HasExcludedExtension(c.name), c.excluded) << std::wstring(c.name).c_str();
}

// The word is compared as a whole, not tested bit by bit: 0x21 is read-only (0x01) plus archive
// (0x20), and one further bit, as in 0x23 or 0x2021, already makes the file collectable again.
TEST(ScanRules, OnlyTheExactReadOnlyArchiveWordIsPassedOver) {
    struct Case {
        std::uint32_t attributes;
        bool passedOver;
    };
    const Case cases[] = {
        {0x21, true},  {0x01, false}, {0x23, false}, {0x25, false}, {0x20, false},
        {0x00, false}, {0x80, false}, {0x2021, false}, {0x121, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPassedOverAttributes(c.attributes), c.passedOver) << c.attributes;
}

// Equality is exact, with no trimming and no case folding, unlike the extension and shortcut
// rules, which ignore case.
TEST(ScanRules, OwnScriptNameComparesCaseSensitively) {
    EXPECT_TRUE(IsOwnScriptName(L"Dusklatch.reg"));
    EXPECT_FALSE(IsOwnScriptName(L"dusklatch.reg"));
    EXPECT_FALSE(IsOwnScriptName(L"DUSKLATCH.REG"));
    EXPECT_FALSE(IsOwnScriptName(L"Dusklatch.reg.tmp"));
    EXPECT_FALSE(IsOwnScriptName(L" Dusklatch.reg"));
}

// Each refused row breaks one rule alone: 0x21 the attribute rule, Dusklatch.reg the own-name
// rule, app.exe the extension rule. The lower-case dusklatch.reg passes because .reg is not an
// excluded extension.
TEST(ScanRules, CollectableNeedsEveryRuleToAgree) {
    EXPECT_TRUE(IsCollectable(L"c.tmp", kArchive));
    EXPECT_TRUE(IsCollectable(L"c.tmp", 0x23));
    EXPECT_TRUE(IsCollectable(L"c.tmp", 0x01));
    EXPECT_FALSE(IsCollectable(L"c.tmp", 0x21));
    EXPECT_FALSE(IsCollectable(L"Dusklatch.reg", kArchive));
    EXPECT_TRUE(IsCollectable(L"dusklatch.reg", kArchive));
    EXPECT_FALSE(IsCollectable(L"app.exe", kArchive));
}

// Here the full ending is required, so "d.ln" is no shortcut, although pieces of an extension do
// count in the exclusion rule. A trailing blank also spoils the match, and ".lnk" with nothing
// before it is enough.
TEST(ScanRules, ShortcutsAreTheNamesEndingInLnk) {
    const struct {
        const wchar_t* name;
        bool shortcut;
    } cases[] = {
        {L"report.lnk", true},  {L"Report.LNK", true},  {L"photo.jpg.Lnk", true}, {L".lnk", true},
        {L"photo.jpg", false},  {L"a.lnk.jpg", false},  {L"b.lnkx", false},       {L"lnk", false},
        {L"c.lnk ", false},     {L"d.ln", false},       {L"", false},             {L"f.lNk", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsShortcutName(c.name), c.shortcut) << std::wstring(c.name).c_str();
}

// The directory bit 0x10 makes a subfolder unless the reparse bit 0x400 is set as well; entering a
// link could lead a scan out of its tree or round in a circle. "." and ".." are matched as whole
// names, so "..tmp" remains a file.
TEST(ScanRules, EntriesAreSortedIntoFilesRealSubFoldersAndTheRest) {
    struct Case {
        const wchar_t* name;
        std::uint32_t attributes;
        EntryKind kind;
    };
    const Case cases[] = {
        {L".", 0x10, EntryKind::Skip},
        {L"..", 0x10, EntryKind::Skip},
        {L"sub", 0x10, EntryKind::SubFolder},
        {L"hidden", 0x16, EntryKind::SubFolder},
        {L"link", 0x410, EntryKind::Skip},       // symbolic link or junction
        {L"mount", 0x416, EntryKind::Skip},      // whatever else is set with it
        {L"a.tmp", 0x20, EntryKind::File},
        {L"..tmp", 0x20, EntryKind::File},       // a file whose name starts with dots
        {L"a.tmp", 0x21, EntryKind::File},       // the attribute rule is IsCollectable's
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyEntry(c.name, c.attributes), c.kind) << std::wstring(c.name).c_str() << " " << c.attributes;
}

// The argument is the length of the path in characters, and 255 is the last length that is
// entered.
TEST(ScanRules, SubFolderPathsBelow256CharactersAreEntered) {
    EXPECT_TRUE(SubFolderWithinLimit(3));
    EXPECT_TRUE(SubFolderWithinLimit(255));
    EXPECT_FALSE(SubFolderWithinLimit(256));
    EXPECT_FALSE(SubFolderWithinLimit(1000));
}

// An automatic run's age rule: the later of the creation and write times
// counts, so an unpacked file with an old write time is young.
TEST(ScanRules, AFileIsYoungByItsLaterTime) {
    // File times count steps of 100 nanoseconds, ten million to the second, so an hour is 3600 *
    // 10,000,000 = 36,000,000,000 steps.
    constexpr std::uint64_t kHour = 3600ull * 10'000'000;
    const std::uint64_t now = 134'000'000'000'000'000ull;
    const std::uint64_t since = FileTimeHoursBefore(now, 24);
    EXPECT_EQ(since, now - 24 * kHour);
    // A time earlier than the span stops at 0. Plain unsigned subtraction would wrap round to a
    // huge limit, and every ordinary file would then look old.
    EXPECT_EQ(FileTimeHoursBefore(5, 24), 0u);
    const struct {
        const char* what;
        std::uint64_t created, written;
        bool young;
    } cases[] = {
        {"both old", now - 30 * kHour, now - 30 * kHour, false},
        {"written an hour ago", now - 30 * kHour, now - kHour, true},
        {"unpacked an hour ago with an old write time", now - kHour, now - 900 * kHour, true},
        {"exactly 24 hours", since, since - 1, true},
        {"just over 24 hours", since - 1, since - 1, false},
    };
    // The limit itself counts as young: a creation time equal to since passes even with the write
    // time one step earlier, and only when both times lie below since is the file old.
    for (const auto& c : cases) EXPECT_EQ(ChangedSince(c.created, c.written, since), c.young) << c.what;
}
