// The decisions and line formats of the stale-registry-value scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "cleaning/registry/PathReduction.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/StaleValueRules.h"

namespace {

std::wstring NoExpansion(const std::wstring& text) { return text; }

// The chain the scan applies to one string value, on a machine given by its
// files, its folders (those holding a file exist too) and the paths whose
// look cannot tell. Returns the reduced path when the value is stale.
struct Machine {
    std::wstring fixedDrives = L"C";
    std::wstring winDir = L"C:\\Windows\\";
    std::set<std::wstring> files;         // exist as written
    std::set<std::wstring> folders;       // exist, besides the folders of the files
    std::set<std::wstring> onSearchPath;  // found by the search-path look-up
    std::set<std::wstring> unknown;       // a look at them fails (no right, a drive not ready)
    std::set<std::wstring> unknownOnPath;  // the search-path look-up fails for them

    bool FolderExists(const std::wstring& folder) const {
        if (folders.count(folder)) return true;
        return std::any_of(files.begin(), files.end(), [&](const std::wstring& f) { return f.rfind(folder, 0) == 0; });
    }
    FileLookup AsWritten(const std::wstring& p) const {
        if (unknown.count(p)) return FileLookup::Unknown;
        if (files.count(p)) return FileLookup::Present;
        const size_t cut = p.find_last_of(L'\\');
        return cut == std::wstring::npos || FolderExists(p.substr(0, cut + 1)) ? FileLookup::Absent
                                                                             : FileLookup::FolderMissing;
    }
    std::optional<std::wstring> Stale(const std::wstring& text) const {
        StaleValueRules rules;
        rules.fixedDrives = fixedDrives;
        rules.winDir = winDir;
        rules.expand = NoExpansion;
        rules.asWritten = [this](const std::wstring& p) { return AsWritten(p); };
        rules.onSearchPath = [this](const std::wstring& p) {
            if (unknown.count(p) || unknownOnPath.count(p)) return FileLookup::Unknown;
            return files.count(p) + onSearchPath.count(p) > 0 ? FileLookup::Present : FileLookup::Absent;
        };
        return StalePath(text, rules);
    }
};

// Expects each text to be stale with the given path, or passed over (null).
struct StaleCase {
    const wchar_t* text;
    const wchar_t* stalePath;
};
void ExpectJudgements(const Machine& m, std::initializer_list<StaleCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const auto stale = m.Stale(c.text);
        if (c.stalePath) {
            ASSERT_TRUE(stale.has_value());
            EXPECT_EQ(*stale, c.stalePath);
        } else {
            EXPECT_FALSE(stale.has_value()) << testing::PrintToString(stale.value_or(L""));
        }
    }
}

}  // namespace

TEST(RegScanText, ExcludedKeyWordsMatchAnywhereInAnyCase) {
    struct Case {
        const wchar_t* keyPath;
        bool excluded;
    };
    const Case cases[] = {
        {L"\\SOFTWARE\\", false},
        {L"\\SOFTWARE\\Vendor\\Tool\\", false},
        {L"\\SOFTWARE\\Microsoft\\", true},
        {L"\\SOFTWARE\\Vendor\\microsoft-ish\\", true},
        {L"\\SOFTWARE\\Classes\\", true},
        {L"\\SOFTWARE\\Vendor\\subclasses\\", true},
        {L"\\SOFTWARE\\Policies\\", true},
        {L"\\SOFTWARE\\Vendor\\FileSync\\", true},
        {L"\\SOFTWARE\\Vendor\\Autosave\\", true},
        {L"\\SOFTWARE\\Kaspersky Lab\\", true},
        {L"\\SOFTWARE\\McAfee\\", true},
        {L"\\SOFTWARE\\Hewlett-Packard\\", true},
        {L"\\SOFTWARE\\Dell\\", true},
        {L"\\SOFTWARE\\Vendor\\Applications\\", true},  // ATI inside another word
        {L"\\SOFTWARE\\Vendor\\aTi\\", true},
        {L"\\SOFTWARE\\Vendor\\A T I\\", false},
        {L"\\SOFTWARE\\Vendor\\Del\\", false},
        {L"\\SOFTWARE\\Vendor\\\x0130TI\\", false},  // only ASCII letters are upper-cased
    };
    for (const auto& c : cases) EXPECT_EQ(HasExcludedKeyWord(c.keyPath), c.excluded) << testing::PrintToString(std::wstring(c.keyPath));
}

TEST(RegScanText, ValueTestsOnTextAndReducedPath) {
    Machine m;
    m.files = {L"C:\\Live\\app.exe", L"C:\\Live\\tool.exe"};
    m.onSearchPath = {L"C:\\Gone\\notepad.exe"};
    ExpectJudgements(m, {
        {L"C:\\a", nullptr},                          // 4 characters
        {L"C:\\Old\\app.exe", L"C:\\Old\\app.exe"},
        {L"C:\\Old\\", nullptr},                      // ends with a backslash
        {L"C:\\Old\\app.exe,0", L"C:\\Old\\app.exe"},
        {L"C:\\a,b,app.exe", nullptr},                // two commas
        {L"E:\\app.exe", nullptr},                    // not a fixed drive
        {L"%ProgramFiles%\\app.exe", nullptr},        // no colon
        {L"C:\\PROGRA~1\\app.exe", nullptr},
        {L"C:\\Old\\app.exe /x", nullptr},
        {L"C:\\Old\\$app.exe", nullptr},
        {L"C:\\Old\\app.exe ^x", nullptr},
        {L"C:\\Old\\app.exe|x", nullptr},
        {L"C:\\Windows\\Tools\\app.exe", nullptr},    // inside the Windows folder
        {L"c:\\windows\\tools\\app.exe", nullptr},    // in any case
        {L"C:\\Old\\readme", nullptr},
        {L"C:\\Old\\photo.jpeg", nullptr},
        {L"c:\\old\\app.exe", L"c:\\old\\app.exe"},  // drive letter upper-cased for the test
        {L"C:app.exe", nullptr},                      // no backslash
        {L"C:\\Live\\app.exe", nullptr},              // exists as written
        {L"C:\\Live\\tool.exe -min", nullptr},        // the reduced path exists
        {L"C:\\Gone\\notepad.exe", nullptr},          // its name is on the search path
        {L"\"C:\\Old\\player.exe\" -min", nullptr},   // a quote first is not a drive letter
        {L"C:\\Old\\player.exe -min", L"C:\\Old\\player.exe"},
        {L"C:\\Old\\app.exe\r\n", L"C:\\Old\\app.exe"},  // trailing line break trimmed by the reduction
        {L"C:\\Old\\app.txt", L"C:\\Old\\app.txt"},   // any three-character extension
        {L"C:\\Old\\app.js,1", L"C:\\Old\\app.js,"},  // three characters after the last dot
    });
}

TEST(RegScanText, FixedDrivesAndTheWindowsFolderComeFromTheMachine) {
    Machine m;
    m.fixedDrives = L"CD";
    m.winDir = L"D:\\WinNT\\";
    EXPECT_EQ(m.Stale(L"D:\\Apps\\viewer.exe"), L"D:\\Apps\\viewer.exe");
    EXPECT_EQ(m.Stale(L"C:\\Windows\\app.exe"), L"C:\\Windows\\app.exe");
    EXPECT_FALSE(m.Stale(L"d:\\winnt\\app.exe"));
    m.fixedDrives = L"";
    EXPECT_FALSE(m.Stale(L"C:\\Old\\app.exe"));
}

// Part of a command line can name a program as well as the whole: each
// place where a program extension ends a name is tried, and the value is
// stale only when none of those files exists, as written or on the search
// path. The description keeps the first.
TEST(RegScanText, EveryPlaceWhereTheProgramPathCouldEndIsTried) {
    Machine m;
    m.files = {L"C:\\Tools\\Old.exe Backup\\tool.exe", L"C:\\Tools\\Setup.exe files\\inst.exe",
               L"C:\\Tools\\My.dll tools\\t.exe", L"C:\\Tools\\a.bat b\\run.cmd", L"C:\\Tools\\x.cpl y\\z.ocx",
               L"C:\\Tools\\p.ocx q\\r.exe", L"C:\\Tools\\one.exe", L"C:\\Tools\\lib v2.dll"};
    m.onSearchPath = {L"C:\\Gone\\a.exe b\\pathtool.exe"};
    ExpectJudgements(m, {
        // the three programs present behind a name that a blank ends
        {L"C:\\Tools\\Old.exe Backup\\tool.exe -x", nullptr},
        {L"C:\\Tools\\Setup.exe files\\inst.exe -silent", nullptr},
        {L"C:\\Tools\\My.dll tools\\t.exe -q", nullptr},
        // each kind of cut, with the program behind it present
        {L"C:\\Tools\\a.bat b\\run.cmd -c", nullptr},       // an argument after a blank
        {L"C:\\Tools\\x.cpl y\\z.ocx,1", nullptr},          // an index after a comma
        {L"C:\\Tools\\p.ocx q\\r.exe", nullptr},            // the end of the text
        {L"C:\\Tools\\one.exe two.exe", nullptr},          // the first one present
        {L"C:\\Tools\\lib v2.dll,Entry", nullptr},         // a blank inside the folder of a present file
        {L"C:\\Gone\\a.exe b\\pathtool.exe", nullptr},      // the second found on the search path
        // none present: stale, described by the first place
        {L"C:\\Tools\\Old.exe Gone\\tool.exe -x", L"C:\\Tools\\Old.exe"},
        {L"C:\\Gone\\My.dll tools\\t.exe -q", L"C:\\Gone\\My.dll"},
        {L"C:\\Gone\\a.bat b\\c.cmd d\\e.exe", L"C:\\Gone\\a.bat"},
    });
    // A later place that cannot be looked at keeps the value as well.
    m.unknown = {L"C:\\Gone\\first.exe locked\\second.exe"};
    EXPECT_FALSE(m.Stale(L"C:\\Gone\\first.exe locked\\second.exe -x"));
    m.unknown.clear();
    EXPECT_EQ(m.Stale(L"C:\\Gone\\first.exe locked\\second.exe -x"), L"C:\\Gone\\first.exe");
}

// A value naming a file that a program creates (a log, an export, a theme)
// in a folder that exists is a setting: only a program file, or a file whose
// folder is gone as well, makes a value stale.
TEST(RegScanText, ADataFileInAFolderThatExistsIsASetting) {
    Machine m;
    m.folders = {L"C:\\ProgramData\\Acme\\", L"C:\\ProgramData\\Acme\\skins\\", L"C:\\users\\me\\Documents\\"};
    ExpectJudgements(m, {
        {L"C:\\ProgramData\\Acme\\backup.log", nullptr},
        {L"C:\\users\\me\\Documents\\export.csv", nullptr},
        {L"C:\\ProgramData\\Acme\\skins\\dark.xml", nullptr},
        {L"C:\\ProgramData\\Acme\\icon.ico,0", nullptr},
        {L"C:\\ProgramData\\Acme\\old.bpl", nullptr},  // cut like a program, but not a program file
        {L"C:\\ProgramData\\Acme\\x.apl,2", nullptr},
        {L"C:\\ProgramData\\Acme\\Acme.EXE", L"C:\\ProgramData\\Acme\\Acme.EXE"},
        {L"C:\\ProgramData\\Acme\\tool.com", L"C:\\ProgramData\\Acme\\tool.com"},
        {L"C:\\ProgramData\\Acme\\run.bat", L"C:\\ProgramData\\Acme\\run.bat"},
        {L"C:\\ProgramData\\Acme\\run.cmd -q", L"C:\\ProgramData\\Acme\\run.cmd"},
        {L"C:\\ProgramData\\Acme\\lib.dll,Run", L"C:\\ProgramData\\Acme\\lib.dll"},
        {L"C:\\ProgramData\\Acme\\ctl.ocx", L"C:\\ProgramData\\Acme\\ctl.ocx"},
        {L"C:\\ProgramData\\Acme\\panel.cpl", L"C:\\ProgramData\\Acme\\panel.cpl"},
        {L"C:\\ProgramData\\Acme\\saver.scr", L"C:\\ProgramData\\Acme\\saver.scr"},
        {L"C:\\ProgramData\\Acme\\driver.sys", L"C:\\ProgramData\\Acme\\driver.sys"},
        {L"C:\\ProgramData\\Acme\\old.drv", L"C:\\ProgramData\\Acme\\old.drv"},
        {L"C:\\ProgramData\\Acme\\console.MSC", L"C:\\ProgramData\\Acme\\console.MSC"},
        {L"C:\\ProgramData\\Acme\\setup.msi", L"C:\\ProgramData\\Acme\\setup.msi"},
        // the whole program folder gone: data files go with it
        {L"C:\\ProgramData\\Gone\\backup.log", L"C:\\ProgramData\\Gone\\backup.log"},
        {L"C:\\ProgramData\\Acme\\gone\\dark.xml", L"C:\\ProgramData\\Acme\\gone\\dark.xml"},
        {L"C:\\Gone\\icon.ico,0", L"C:\\Gone\\icon.ico"},
    });
}

// A look that could not tell (no right to read the folder, a drive that is
// not ready, a network failure) is no answer: the value is kept.
TEST(RegScanText, ALookThatCannotTellKeepsTheValue) {
    Machine m;
    m.unknown = {L"C:\\Locked\\App\\app.exe", L"C:\\Locked\\App\\tool.exe"};
    m.unknownOnPath = {L"C:\\Gone\\net.exe"};
    ExpectJudgements(m, {
        {L"C:\\Locked\\App\\app.exe", nullptr},       // as written
        {L"C:\\Locked\\App\\tool.exe -x", nullptr},   // the reduced path
        {L"C:\\Gone\\net.exe", nullptr},                // a search folder could not be read
        {L"C:\\Gone\\other.exe", L"C:\\Gone\\other.exe"},
    });
}

// Any program can write a value with thousands of places where the path
// could end; judging them all took time with the square of its length. Past
// a bound the value is unknown, and kept; up to it, every place is judged.
TEST(RegScanText, AValueWithTooManyPlacesWherePathsEndIsKept) {
    const auto cuts = [](size_t places) {
        std::wstring text = L"C:\\GoneCut\\a.exe";
        for (size_t i = 1; i < places; ++i) text += L" a.exe";
        return text;
    };
    Machine m;
    EXPECT_EQ(m.Stale(cuts(kMostPathPlaces)), L"C:\\GoneCut\\a.exe");
    EXPECT_FALSE(m.Stale(cuts(kMostPathPlaces + 1)));
    EXPECT_FALSE(m.Stale(cuts(5440))) << "64 KB of data";
    // A long path is judged as any, as long as the paths the text may name
    // hold no more characters together than the bound.
    EXPECT_EQ(m.Stale(L"C:\\Gone\\" + std::wstring(30000, L'x') + L".exe -a -b"),
              L"C:\\Gone\\" + std::wstring(30000, L'x') + L".exe");
    // Few places, but each look as long as the text: kept.
    EXPECT_FALSE(m.Stale(L"C:\\Gone\\" + std::wstring(1 << 20, L'x') + L".exe"));
    std::wstring longCuts = L"C:\\GoneCut\\" + std::wstring(8192, L'y') + L".exe";
    for (size_t i = 1; i < kMostPathPlaces; ++i) longCuts += L" " + std::wstring(8192, L'y') + L".exe";
    EXPECT_FALSE(m.Stale(longCuts)) << "32 places in 256 KB";
}

// A variable the system does not define is left in the text by the
// expansion; the path it stands for cannot be judged, so the value is kept.
TEST(RegScanText, APathWithAVariableLeftUnexpandedIsKept) {
    Machine m;
    ExpectJudgements(m, {
        {L"C:\\%VL_NOT_SET%\\bin\\app.exe", nullptr},
        {L"C:\\Tools\\%VL_NOT_SET%.exe", nullptr},
        {L"C:\\Old\\app.exe %VL_NOT_SET%\\x.dll", nullptr},  // a later candidate holds it
        {L"C:\\Old\\100%\\app.exe", L"C:\\Old\\100%\\app.exe"},  // a lone percent sign is no variable
        {L"C:\\Old\\50%\\and 20%\\app.exe", L"C:\\Old\\50%\\and 20%\\app.exe"},
    });
}

// Every example of the path reduction and of the value tests keeps its
// result as a registry value (C the only fixed drive, nothing exists).
TEST(RegScanText, TheReductionsExamplesKeepTheirResultAsValues) {
    Machine m;
    ExpectJudgements(m, {
        {L"C:\\Windows\\system32\\rundll32.exe C:\\Tools\\x.dll,Run", nullptr},  // in the Windows folder
        {L"%SystemRoot%\\system32\\shell32.dll,-21", nullptr},                      // no colon
        {L"C:\\x\\icon.ico,0", L"C:\\x\\icon.ico"},
        {L"C:\\x\\file.js,1", L"C:\\x\\file.js,"},
        {L"C:\\x\\file,name.txt", L"C:\\x\\file,name.txt"},
        {L"C:\\a,b", nullptr},
        {L"START notepad.exe", nullptr},
        {L"start C:\\a\\b.cmd", nullptr},
        {L"\"C:\\Program Files\\App\\app.exe\" -min /x", nullptr},
        {L"C:\\Old\\player.exe -min", L"C:\\Old\\player.exe"},
        {L"C:\\A\\x.dll.bak", L"C:\\A\\x.dll.bak"},
    });
}

TEST(RegScanText, WorkedExampleLines) {
    Machine m;
    m.fixedDrives = L"CD";
    const std::wstring tool = L"\\SOFTWARE\\Vendor\\Tool\\";
    const std::wstring sub = tool + L"Sub\\";
    const auto player = m.Stale(L"C:\\Old\\player.exe -min");
    const auto viewer = m.Stale(L"D:\\Apps\\viewer.exe");
    ASSERT_TRUE(player && viewer);

    const std::vector<std::wstring> script = {
        kRegScriptHeader, L"",
        RegKeyHeaderLine(RegRoot::CurrentUser, tool), RegDeletionLine(L"Player"), L"",
        RegKeyHeaderLine(RegRoot::CurrentUser, sub), RegDeletionLine(L""), L"",
    };
    const std::vector<std::wstring> expected = {
        L"Windows Registry Editor Version 5.00", L"",
        L"[HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\]", L"\"Player\"=-", L"",
        L"[HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Sub\\]", L"@=-", L"",
    };
    EXPECT_EQ(script, expected);
    EXPECT_EQ(RegDescriptionLine(RegRoot::CurrentUser, tool, L"Player", *player),
              L"Missing program: HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Player = C:\\Old\\player.exe");
    EXPECT_EQ(RegDescriptionLine(RegRoot::CurrentUser, sub, L"", *viewer),
              L"Missing program: HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Sub\\ = D:\\Apps\\viewer.exe");
}

TEST(RegScanText, NamesAreQuotedInTheScriptAndKeptInTheDescription) {
    EXPECT_EQ(RegDeletionLine(L"a\\b"), L"\"a\\\\b\"=-");
    EXPECT_EQ(RegDeletionLine(L"say \"hi\""), L"\"say \\\"hi\\\"\"=-");
    EXPECT_EQ(RegDeletionLine(L"\\\""), L"\"\\\\\\\"\"=-");
    EXPECT_EQ(RegDeletionLine(L"@"), L"\"@\"=-");  // a value named @ is not the default value
    EXPECT_EQ(RegDeletionLine(L"x=-"), L"\"x=-\"=-");
    EXPECT_EQ(RegDescriptionLine(RegRoot::CurrentUser, L"\\SOFTWARE\\V\\", L"say \"a\\b\"", L"C:\\x.exe"),
              L"Missing program: HKEY_CURRENT_USER\\SOFTWARE\\V\\say \"a\\b\" = C:\\x.exe");
    EXPECT_EQ(RegKeyHeaderLine(RegRoot::LocalMachine, L"\\SOFTWARE\\V\\"), L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\V\\]");
    EXPECT_EQ(RegDescriptionLine(RegRoot::LocalMachine, L"\\SOFTWARE\\V\\", L"n", L"C:\\x.exe"),
              L"Missing program: HKEY_LOCAL_MACHINE\\SOFTWARE\\V\\n = C:\\x.exe");
    EXPECT_TRUE(BreaksScriptLine(L"a\rb"));
    EXPECT_TRUE(BreaksScriptLine(L"a\nb"));
    EXPECT_TRUE(BreaksScriptLine(std::wstring(L"a\0b", 3)));  // a null ends the importer's reading
    EXPECT_FALSE(BreaksScriptLine(L"a\tb"));
}

namespace {

std::vector<uint8_t> Bytes(std::wstring_view units) {
    std::vector<uint8_t> out;
    for (wchar_t ch : units) {
        out.push_back(static_cast<uint8_t>(ch & 0xFF));
        out.push_back(static_cast<uint8_t>((ch >> 8) & 0xFF));
    }
    return out;
}

}  // namespace

TEST(RegScanText, RestoreLinesGiveBackTheSameBytes) {
    using namespace std::literals;
    struct Case {
        const char* what;
        std::wstring name;
        uint32_t type;
        std::vector<uint8_t> data;
        std::wstring expected;
    };
    const Case cases[] = {
        {"plain string", L"Player", 1, Bytes(L"C:\\Old\\a.exe\0"sv), L"\"Player\"=\"C:\\\\Old\\\\a.exe\""},
        {"quotes in name and text", L"say \"x\"", 1, Bytes(L"C:\\a\"b.exe\0"sv),
         L"\"say \\\"x\\\"\"=\"C:\\\\a\\\"b.exe\""},
        {"default value", L"", 1, Bytes(L"D:\\v.exe\0"sv), L"@=\"D:\\\\v.exe\""},
        {"empty string", L"e", 1, Bytes(L"\0"sv), L"\"e\"=\"\""},
        {"expandable", L"x", 2, Bytes(L"%A%\0"sv), L"\"x\"=hex(2):25,00,41,00,25,00,00,00"},
        {"string without its null", L"n", 1, Bytes(L"C:"sv), L"\"n\"=hex(1):43,00,3a,00"},
        {"string with data after its null", L"n", 1, Bytes(L"C:\0z\0"sv), L"\"n\"=hex(1):43,00,3a,00,00,00,7a,00,00,00"},
        {"string with a line break", L"n", 1, Bytes(L"C:\r\n\0"sv), L"\"n\"=hex(1):43,00,3a,00,0d,00,0a,00,00,00"},
        {"string of an odd length", L"n", 1, {0x43, 0x00, 0x00}, L"\"n\"=hex(1):43,00,00"},
        {"no data", L"n", 1, {}, L"\"n\"=hex(1):"},
        {"other type", L"n", 0x1b, {0xff}, L"\"n\"=hex(1b):ff"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegRestoreLine(c.name, c.type, c.data), c.expected) << c.what;
}

TEST(RegScanText, ImportWayByVersionAndViews) {
    const RegImportWay plain{}, viewSwitch{.ViewSwitch = true}, native{.NativeProgram = true};
    const struct {
        const char* what;
        base::WindowsVersion version;
        bool has64BitView;
        RegImportWay expected;
    } cases[] = {
        {"XP, 32-bit: one view, a reg.exe without switches", {5, 1}, false, plain},
        {"XP x64 and Server 2003 x64: the 64-bit reg.exe itself", {5, 2}, true, native},
        {"XP as Wine reports it in a 64-bit prefix", {5, 1}, true, native},
        {"Vista, 32-bit", {6, 0}, false, plain},
        {"Vista, 64-bit: its reg.exe takes the switch only with an update", {6, 0}, true, native},
        {"7, 64-bit: the switch", {6, 1}, true, viewSwitch},
        {"8.1, 64-bit", {6, 3}, true, viewSwitch},
        {"10 and 11, 32-bit", {10, 0}, false, plain},
        {"10 and 11, 64-bit", {10, 0}, true, viewSwitch},
    };
    for (const auto& c : cases) EXPECT_EQ(RegImportWayFor(c.version, c.has64BitView), c.expected) << c.what;
}

TEST(RegScanText, ImportCommandLineNamesTheProgramFirst) {
    const wchar_t* program = L"C:\\windows\\system32\\reg.exe";
    const wchar_t* script = L"C:\\T\\Dusklatch.reg";
    EXPECT_EQ(RegImportCommandLine(program, script, {.ViewSwitch = true}),
              L"\"C:\\windows\\system32\\reg.exe\" import \"C:\\T\\Dusklatch.reg\" /reg:64");
    EXPECT_EQ(RegImportCommandLine(program, script, {}),
              L"\"C:\\windows\\system32\\reg.exe\" import \"C:\\T\\Dusklatch.reg\"");
    EXPECT_EQ(RegImportCommandLine(program, script, {.NativeProgram = true}),
              L"\"C:\\windows\\system32\\reg.exe\" import \"C:\\T\\Dusklatch.reg\"");
}

TEST(RegScanText, BackupNamesAndPruning) {
    EXPECT_EQ(RegBackupFileName(2024, 3, 5, 7, 8, 9), L"registry-20240305-070809.reg");
    EXPECT_TRUE(IsRegBackupFileName(L"registry-20240305-070809.reg"));
    EXPECT_TRUE(IsRegBackupFileName(L"REGISTRY-20240305-070809.REG"));
    for (const wchar_t* other : {L"registry-2024030-070809.reg", L"registry-20240305-070809.reg.txt",
                                 L"registry-2024030x-070809.reg", L"notes.reg", L"xregistry-20240305-07080.reg"})
        EXPECT_FALSE(IsRegBackupFileName(other)) << testing::PrintToString(std::wstring(other));

    // Backups of ours, each recording the time in its name.
    const auto own = [](int year, int second) {
        return RecordedFile{RegBackupFileName(year, 12, 31, 23, 59, second), uint64_t(year) * 100 + second};
    };
    std::vector<RecordedFile> files;
    for (int second = 0; second < 12; ++second) files.push_back(own(2023, second));
    files.push_back(own(2024, 0));
    files.push_back({L"notes.reg", 1});
    std::reverse(files.begin(), files.end());
    const auto pruned = RegBackupsToPrune(files, 10);
    const std::vector<std::wstring> expected = {own(2023, 0).Name, own(2023, 1).Name, own(2023, 2).Name};
    EXPECT_EQ(pruned, expected);
    EXPECT_TRUE(RegBackupsToPrune({own(2024, 0), {L"a.reg", 1}}, 10).empty());

    // The backup just written stays even when ten later ones are already
    // there; the oldest of those goes instead.
    std::vector<RecordedFile> later;
    for (int second = 0; second < 10; ++second) later.push_back(own(2031, second));
    const RecordedFile written = own(2024, 30);
    std::vector<RecordedFile> withWritten = later;
    withWritten.push_back(written);
    EXPECT_EQ(RegBackupsToPrune(withWritten, 10, written.Name), std::vector<std::wstring>{later.front().Name});

    // Nine files planted under later names that do not read as backups
    // neither count nor go: of the ten real ones, only the oldest goes.
    std::vector<RecordedFile> planted;
    for (int second = 0; second < 10; ++second) planted.push_back(own(2026, second));
    for (int month = 1; month <= 9; ++month) planted.push_back({RegBackupFileName(2099, month, 1, 0, 0, 0), std::nullopt});
    planted.push_back(written);
    EXPECT_EQ(RegBackupsToPrune(planted, 10, written.Name), std::vector<std::wstring>{own(2026, 0).Name});
}
