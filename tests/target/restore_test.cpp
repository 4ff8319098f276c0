// The restore of the undo backups on the prefix's registry: a real removal
// writes the backup, the restore puts back what is absent, byte for byte,
// and never overwrites a value that exists again. Fixtures live under keys
// of their own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/BackupRestore.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/StaleValues.h"
#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "ui/RestoreWindow.h"
#include "win32/Handles.h"
#include "cleaning/registry/RegFiles.h"
#include "ui/RestoreLines.h"

using namespace testsupport;
using namespace std::literals;

namespace {

// Key names here must not contain any excluded key word.
const std::wstring kFixture = L"SOFTWARE\\VesperlockRestoreTests";
// The form ScanKey and BackupValue take here, with a backslash at both ends:
// \SOFTWARE\VesperlockRestoreTests\. It must stay below kFixture, because globals of one source
// file are built in the order of their definitions.
const std::wstring kFixturePath = L"\\" + kFixture + L"\\";
// The machine fixture is written to kFixture in the 32-bit view, which WOW64 redirects under
// Wow6432Node. The scan names that place by its full path.
const std::wstring kFixture32Path = L"\\SOFTWARE\\Wow6432Node\\VesperlockRestoreTests\\";

// No backslash at either end, unlike the two paths above, since the registry functions take a key
// relative to its root.
std::wstring Key(const std::wstring& sub) { return kFixture + L"\\" + sub; }

// What the registry holds, untouched: a string's missing terminator or the bytes after its first
// null stay visible here.
struct Raw {
    DWORD type = 0;
    std::vector<BYTE> data;
    // Compares the type and the data with its length, so a REG_EXPAND_SZ that came back as REG_SZ
    // fails even with the same bytes.
    bool operator==(const Raw&) const = default;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string FileBytes(const std::wstring& path) {
    std::string bytes;
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    char chunk[4096];
    // ReadFile succeeds with zero bytes at the end of the file, so the loop needs the count as
    // well as the result.
    DWORD read = 0;
    while (file && ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read) bytes.append(chunk, read);
    return bytes;
}

// The name has to carry the stamp the listing shows: registry-20261215-184207.reg appears as 15
// Dec 2026 at 18:42:07. The folder is made first because SetUp has removed it.
void WriteBackup(const std::wstring& name, const std::vector<std::wstring>& lines) {
    MakeDirs(RegBackupDir());
    WriteFile(RegBackupDir() + L"\\" + name, base::Utf16LeTextFile(lines));
}

struct Fixture {
    HKEY root;
    std::wstring key;
    // The registry view to write in, and the one to read back from: a 32-bit machine value is not
    // found through the 64-bit view.
    REGSAM view;
    std::wstring name;
    DWORD type;
    std::wstring units;  // the raw data as UTF-16 units, nulls included
};

// Gives each test a registry without fixture keys and an empty backup history. The tests work on
// the real registry, so they share these keys and cannot run side by side.
class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        where_ = DiscoverLocations();
        where_.SearchDirs.Clear();
        // Fixed, so that Rules() judges alike on each machine. SysDir stays as discovered, because
        // the restore starts reg.exe from there.
        where_.WinDir = L"C:\\Windows\\";
        pass_.Begin();
        RemoveFixtures();
        // A script left by an interrupted run would fail the later checks that none remains.
        DeleteFileW(RegScriptPath(where_).c_str());
        RemoveTree(RegBackupDir());
    }
    // Runs after a failed ASSERT too, which only leaves the test body, so the fixtures do not
    // outlive a failing test.
    void TearDown() override {
        RemoveFixtures();
        RemoveTree(RegBackupDir());
    }
    static void RemoveFixtures() {
        // The machine's SOFTWARE key has a separate tree for each view, so deleting in one view
        // would leave the other's fixtures behind.
        for (REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)}) {
            DeleteTree(HKEY_CURRENT_USER, kFixture, view);
            DeleteTree(HKEY_LOCAL_MACHINE, kFixture, view);
        }
    }
    static Raw Read(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = KEY_WOW64_64KEY) {
        Raw raw;
        // EXPECT and not ASSERT: a fatal assertion can only stand in a function returning void. A
        // missing value is therefore reported, and the test goes on with what was read.
        EXPECT_TRUE(ReadRawValue(root, key, name, raw.type, raw.data, view)) << testing::PrintToString(name);
        return raw;
    }
    static void Set(const Fixture& f) {
        // The size is in bytes, two for each unit, and counts embedded nulls. No terminator is
        // added: "No null" is stored as 17 units, 34 bytes.
        SetRawValue(f.root, f.key, f.name, f.type, f.units.data(), static_cast<DWORD>(f.units.size() * 2), f.view);
    }

    // A real removal of the fixtures' stale values: the path of its backup.
    std::wstring RemoveStaleValues() {
        StaleValues values(where_, pass_, [] { return std::wstring(L"C"); });
        // Both scans come before the one Commit, so the user's and the machine's values end up in
        // a single backup file.
        values.ScanKey(HKEY_CURRENT_USER, kFixturePath);
        values.ScanKey(HKEY_LOCAL_MACHINE, kFixture32Path);
        const RegCommitResult result = values.Commit();
        EXPECT_EQ(result.Status, RegCommitStatus::Imported);
        // Fewer removals than finds would mean that some values stayed, and the restore would then
        // have nothing to put back for them.
        EXPECT_EQ(result.Removed, values.Count());
        return result.BackupPath;
    }

    // As the Restore window judges the backups.
    RestoreRules Rules() const {
        // The function holds a pointer to this fixture and reads where_ when called, so the rules
        // must not outlive the test.
        return {where_.WinDir, [this](const std::wstring& text) { return ExpandPathVars(text, where_); }};
    }

    // Takes the values and not a file, so a test can also pass a list that never went through the
    // listing.
    RestoreResult Restore(const std::vector<BackupValue>& values) {
        return RestoreValues(values, where_.SysDir, RegScriptPath(where_));
    }

    Locations where_;
    PassControl pass_{AppMessagePump()};
};

// Built at the first call and then unchanged, so an index means the same fixture throughout a
// test. Names must stay unique, even across keys, because outcomes are looked up by name alone.
const std::vector<Fixture>& Fixtures() {
    // Brackets and a character outside ASCII in the key name, where a .reg file itself puts key
    // names between brackets.
    static const std::wstring odd = Key(L"Values\\\x03A9 key [x]");
    // The s suffix keeps the embedded nulls; a plain literal would end at the first one. "After
    // null" thus has 18 units: 12 of path, a null, "junk" and a last null.
    static const std::vector<Fixture> fixtures = {
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"Plain", REG_SZ, L"C:\\Old\\plain.exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"say \"q\" \\ name", REG_SZ, L"C:\\Old\\a\"b\".exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"", REG_EXPAND_SZ, L"C:\\Old\\%USERNAME%\\e.exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"After null", REG_SZ, L"C:\\Old\\n.exe\0junk\0"s},
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"No null", REG_SZ, L"C:\\Old\\nonull.exe"s},
        {HKEY_CURRENT_USER, Key(L"Values"), KEY_WOW64_64KEY, L"Recreated", REG_SZ, L"C:\\Old\\again.exe\0"s},
        {HKEY_CURRENT_USER, odd, KEY_WOW64_64KEY, L"\x00e9t\x00e9 \x2713", REG_SZ, L"C:\\Old\\\x00fc.exe\0"s},
        {HKEY_LOCAL_MACHINE, Key(L"Values"), KEY_WOW64_32KEY, L"Machine32", REG_SZ, L"C:\\Old\\m.exe\0"s},
    };
    return fixtures;
}

}  // namespace

// Takes the values through the whole circle: write, real removal, listing, restore, then a second
// restore. Eight values are removed and one is recreated in between, so seven must come back and
// one must be left alone.
TEST_F(RestoreTest, RemovedValuesComeBackByteForByteAndOneThatExistsAgainIsSkipped) {
    std::vector<Raw> before;
    for (const Fixture& f : Fixtures()) {
        Set(f);
        // Read back from the registry and not taken from the fixture, so the later comparison is
        // with what Windows really stored.
        before.push_back(Read(f.root, f.key, f.name, f.view));
    }
    const std::wstring backupPath = RemoveStaleValues();
    // Fatal, because a value still present would be skipped by the restore and prove nothing about
    // it.
    for (const Fixture& f : Fixtures()) ASSERT_FALSE(ValueExists(f.root, f.key, f.name, f.view));
    // The program that wrote "Recreated" put it back, with other data.
    SetString(HKEY_CURRENT_USER, Key(L"Values"), L"Recreated", L"C:\\New\\again.exe");
    const Raw recreated = Read(HKEY_CURRENT_USER, Key(L"Values"), L"Recreated");

    const std::vector<RegBackup> backups = ListRegBackups(RegBackupDir(), Rules());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].Path, backupPath);
    ASSERT_TRUE(backups[0].Values);
    ASSERT_EQ(backups[0].Values->size(), Fixtures().size());
    // Taken before the restore, to show afterwards that the file was only read.
    const std::string backupBytes = FileBytes(backupPath);

    const RestoreResult result = Restore(*backups[0].Values);
    EXPECT_EQ(result.Import, RestoreImport::Finished);
    // Eight fixtures less "Recreated": seven.
    EXPECT_EQ(result.Count(RestoreOutcome::Restored), Fixtures().size() - 1);
    ASSERT_EQ(result.Values.size(), Fixtures().size());
    // The backup holds the values in the order the removal found them; the names differ from each other.
    const auto outcomeOf = [&](const Fixture& f) {
        for (const RestoredValue& v : result.Values)
            if (v.Value.Name == f.name) return v.Outcome;
        // The lambda must return an outcome, so an absent name is recorded as a failure and then
        // given a value that matches none of the expected ones.
        ADD_FAILURE() << "not in the backup: " << testing::PrintToString(f.name);
        return RestoreOutcome::NotRestored;
    };
    for (size_t i = 0; i < Fixtures().size(); ++i) {
        const Fixture& f = Fixtures()[i];
        SCOPED_TRACE(testing::PrintToString(f.name));
        if (f.name == L"Recreated") {
            EXPECT_EQ(outcomeOf(f), RestoreOutcome::OtherData);
            EXPECT_EQ(Read(f.root, f.key, f.name, f.view), recreated) << "never overwritten";
            continue;
        }
        EXPECT_EQ(outcomeOf(f), RestoreOutcome::Restored);
        ASSERT_TRUE(ValueExists(f.root, f.key, f.name, f.view));
        EXPECT_EQ(Read(f.root, f.key, f.name, f.view), before[i]);
    }
    // The loop has found Machine32 in the 32-bit view. An import that lost the view could have put
    // it here as well.
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, Key(L"Values"), L"Machine32", KEY_WOW64_64KEY))
        << "put back in its own view";
    const std::vector<std::wstring> report = RestoreReportLines(result.Values, result.Import);
    // The first line counts the restored values and the last names the skipped one, with its
    // heading between them.
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0], std::to_wstring(Fixtures().size() - 1) + L" registry values restored.");
    EXPECT_EQ(report.back(), L"    HKEY_CURRENT_USER\\" + Key(L"Values\\Recreated"));

    EXPECT_EQ(FileBytes(backupPath), backupBytes) << "the backup itself is never changed";
    EXPECT_FALSE(IsFile(RegScriptPath(where_))) << "the filtered copy is deleted after the import";

    // Once more: everything is there now, so nothing is imported.
    const RestoreResult again = Restore(*backups[0].Values);
    EXPECT_EQ(again.Import, RestoreImport::NotNeeded);
    // The seven restored values now match the backup, while "Recreated" still differs from it.
    // Neither case leaves anything to import.
    EXPECT_EQ(again.Count(RestoreOutcome::AlreadyThere), Fixtures().size() - 1);
    EXPECT_EQ(again.Count(RestoreOutcome::OtherData), 1u);
}

// Three backups share one good line for "Absent", and two of them add a line that does not belong.
// One such line must spoil its whole file, so the good line beside it is not restored either.
TEST_F(RestoreTest, ABackupWithALineTheWriterDoesNotMakeImportsNothing) {
    SetString(HKEY_CURRENT_USER, Key(L"Kept"), L"Present", L"C:\\Here\\present.exe");
    const std::wstring header = L"Windows Registry Editor Version 5.00";
    const std::wstring key = L"[HKEY_CURRENT_USER\\" + kFixture + L"\\Kept\\]";
    // Backslashes are doubled once for C++ and once for the .reg syntax: the file holds
    // C:\\Old\\absent.exe, the value is C:\Old\absent.exe.
    const std::wstring absentLine = L"\"Absent\"=\"C:\\\\Old\\\\absent.exe\"";
    // In a .reg file a minus after the equals sign deletes the value, so importing this file would
    // remove "Present".
    WriteBackup(L"registry-20261215-184207.reg", {header, L"", key, absentLine, L"", key, L"\"Present\"=-", L""});
    WriteBackup(L"registry-20261214-100000.reg",
                {header, L"", key, absentLine, L"", L"[HKEY_CLASSES_ROOT\\VesperlockRestoreTests\\]",
                 L"\"Other\"=\"C:\\\\x.exe\"", L""});
    // Written last but stamped newest. The files are created in the order 15, 14, 16 December, so
    // the listing has to sort them by stamp.
    WriteBackup(L"registry-20261216-090000.reg", {header, L"", key, absentLine, L""});

    const std::vector<RegBackup> backups = ListRegBackups(RegBackupDir(), Rules());
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(backups[0].Stamp, (BackupStamp{2026, 12, 16, 9, 0, 0})) << "newest first";
    EXPECT_TRUE(backups[0].Values);
    EXPECT_FALSE(backups[1].Values) << "a deletion line";
    EXPECT_FALSE(backups[2].Values) << "another root";

    // The window's Restore on each unreadable one: nothing is asked, nothing imported.
    RestoreCalls calls = SystemRestoreCalls(where_);
    int asked = 0;
    // Counts the question and answers yes, so a question asked by mistake would go on to a real
    // import and show in the registry checks too.
    calls.Ask = [&](HWND, const std::wstring&) { return ++asked > 0; };
    RestoreWindow window(calls);
    ASSERT_EQ(window.Backups().Lines().size(), 3u);
    EXPECT_EQ(window.Backups().Lines()[1], L"15 Dec 2026 at 18:42:07 - cannot be read");
    // Positions in the newest-first list: 1 is the file of 15 December with the deletion, 2 that
    // of 14 December with the other root.
    for (int unreadable : {1, 2}) {
        window.SelectBackup(unreadable);
        window.OnRestoreButton();
        EXPECT_EQ(window.Report().Lines().Items(),
                  (std::vector<std::wstring>{L"This backup cannot be read, so nothing was restored:",
                                             L"    it is not in the form the cleaning writes."}));
    }
    EXPECT_EQ(asked, 0);
    // "Present" would be gone if the deletion line had reached reg.exe.
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, Key(L"Kept"), L"Present"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, Key(L"Kept"), L"Absent"));

    // The readable one, through the window: asked once, then put back.
    window.SelectBackup(0);
    window.OnRestoreButton();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.Report().Lines().Items(),
              std::vector<std::wstring>{L"1 registry value restored and added to your keep list."});
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, Key(L"Kept"), L"Absent"));
}

TEST_F(RestoreTest, NoAnswerYesRestoresNothing) {
    const std::wstring key = L"[HKEY_CURRENT_USER\\" + kFixture + L"\\Asked\\]";
    // One value as a plain string and one in the hex(2) form, which stands for REG_EXPAND_SZ. Both
    // must count in the question.
    WriteBackup(L"registry-20261215-184207.reg",
                {L"Windows Registry Editor Version 5.00", L"", key, L"\"A\"=\"C:\\\\a.exe\"", L"", key,
                 L"\"B\"=hex(2):43,00,3a,00,5c,00,62,00,2e,00,65,00,78,00,65,00,00,00", L""});
    RestoreCalls calls = SystemRestoreCalls(where_);
    std::vector<std::wstring> questions;
    calls.Ask = [&](HWND, const std::wstring& question) {
        questions.push_back(question);
        return false;
    };
    RestoreWindow window(calls);
    // Pressed without SelectBackup: the window opens with the only backup already selected.
    window.OnRestoreButton();
    // The question leaves out the seconds that the list shows, so 18:42:07 is asked as 18:42.
    EXPECT_EQ(questions, std::vector<std::wstring>{L"Put back 2 registry values removed on 15 Dec 2026 at 18:42?"});
    // Looks for the key and not just its values, since an import would have created it.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(L"Asked")));
}

TEST_F(RestoreTest, WhenRegExeCannotBeStartedTheWindowSaysSoAndNothingCounts) {
    const BackupValue value{RegRoot::CurrentUser, kFixturePath + L"NoImporter\\", L"A", REG_SZ,
                            {L'C', 0, L':', 0, 0, 0}};
    // The folder does not exist, so no reg.exe can be started from it.
    const RestoreResult result = RestoreValues({value}, L"C:\\vltests\\no such folder\\", RegScriptPath(where_));
    EXPECT_EQ(result.Import, RestoreImport::NotStarted);
    ASSERT_EQ(result.Values.size(), 1u);
    EXPECT_EQ(result.Values[0].Outcome, RestoreOutcome::NotRestored);
    // The second line, after the one that counts restored values.
    EXPECT_EQ(RestoreReportLines(result.Values, result.Import)[1], L"1 value not restored: reg.exe could not be started.");
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, Key(L"NoImporter"), L"A"));
    // The script must not stay behind when the import never started.
    EXPECT_FALSE(IsFile(RegScriptPath(where_)));
}

// The texts wrap in their boxes, which never scroll sideways; the vertical
// bar shows only while the lines do not fit.
TEST_F(RestoreTest, TheBoxesWrapTheirTextsAndScrollOnlyWhenNeeded) {
    const std::wstring key = L"[HKEY_CURRENT_USER\\" + kFixture + L"\\Many\\]";
    std::vector<std::wstring> lines = {L"Windows Registry Editor Version 5.00", L""};
    const int values = 20;
    for (int i = 0; i < values; ++i) {
        lines.push_back(key);
        // Distinct names, V0 to V19, so each line stands for a value of its own.
        lines.push_back(L"\"V" + std::to_wstring(i) +
                        L"\"=\"C:\\\\Old\\\\a folder whose name is long enough to wrap\\\\tool.exe\"");
        lines.push_back(L"");
    }
    WriteBackup(L"registry-20261215-184207.reg", lines);
    RestoreWindow window(SystemRestoreCalls(where_));
    ASSERT_EQ(window.Values().Lines().Count(), values);
    for (HWND box : {window.Values().Handle(), window.Report().Handle()}) {
        const LONG style = GetWindowLongW(box, GWL_STYLE);
        EXPECT_FALSE(style & WS_HSCROLL) << "a box scrolls sideways";
        // Without ES_AUTOHSCROLL a multiline edit control breaks long lines at its width.
        EXPECT_FALSE(style & ES_AUTOHSCROLL) << "a box does not wrap";
    }
    // EM_GETLINECOUNT counts lines as displayed, after wrapping. Twenty values that did not wrap
    // would give 20, so a larger count shows the wrapping.
    EXPECT_GT(SendMessageW(window.Values().Handle(), EM_GETLINECOUNT, 0, 0), values) << "the long values wrap";
    // Windows keeps this style bit in step with whether the bar is shown, so it tells the current
    // state and not only how the box was created.
    EXPECT_TRUE(GetWindowLongW(window.Values().Handle(), GWL_STYLE) & WS_VSCROLL) << "too many lines, no bar";
    EXPECT_FALSE(GetWindowLongW(window.Report().Handle(), GWL_STYLE) & WS_VSCROLL) << "two lines fit, yet a bar";
}

TEST_F(RestoreTest, WithoutBackupsTheWindowSaysSo) {
    RestoreWindow window(SystemRestoreCalls(where_));
    EXPECT_TRUE(window.Backups().Lines().empty());
    ASSERT_FALSE(window.Report().Lines().Items().empty());
    EXPECT_EQ(window.Report().Lines().Items()[0], L"There are no backups of removed registry values yet.");
}

// A file in exactly the removal's form, planted in the Backup folder under a
// later name than any real backup, naming values no removal ever takes: it
// is listed as unreadable with its reason, and Restore writes none of them.
TEST_F(RestoreTest, APlantedBackupOfValuesNoRemovalTakesRestoresNothing) {
    const std::wstring run = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring ifeo =
        L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\vlsethc.exe";
    const std::wstring command = L"SOFTWARE\\Classes\\ms-settings\\Shell\\Open\\command";
    const std::wstring keep = L"Software\\Orrinvale\\Vesperlock\\Keep";
    // Key lines end with a backslash before the bracket, as in the other backups here. Without it
    // the file could be refused for its form and not for the keys it names.
    const auto key = [](const wchar_t* root, const std::wstring& path) {
        return L"[" + std::wstring(root) + L"\\" + path + L"\\]";
    };
    // The first entry lies under the test's own key and is not the one complained of; the Run
    // entry after it is the first to be refused. The hex(4) and hex(7) lines add a REG_DWORD and a
    // REG_MULTI_SZ, types that are not plain text.
    WriteBackup(L"registry-20991231-235959.reg",
                {L"Windows Registry Editor Version 5.00", L"",
                 key(L"HKEY_CURRENT_USER", kFixture + L"\\Planted"), L"\"Tool\"=\"C:\\\\Old\\\\tool.exe\"", L"",
                 key(L"HKEY_CURRENT_USER", run), L"\"VesperlockRestoreTests\"=\"C:\\\\Tools\\\\evil.exe\"", L"",
                 key(L"HKEY_LOCAL_MACHINE", ifeo), L"\"Debugger\"=\"C:\\\\Tools\\\\evil.exe\"", L"",
                 key(L"HKEY_CURRENT_USER", command), L"@=\"C:\\\\Tools\\\\evil.exe\"", L"",
                 key(L"HKEY_CURRENT_USER", kFixture + L"\\Planted"), L"\"Level\"=hex(4):01,00,00,00", L"",
                 key(L"HKEY_CURRENT_USER", kFixture + L"\\Planted"), L"\"List\"=hex(7):43,00,00,00,00,00", L"",
                 key(L"HKEY_CURRENT_USER", keep), L"\"C:\\\\\"=\"Folder\"", L""});
    RestoreCalls calls = SystemRestoreCalls(where_);
    int asked = 0;
    calls.Ask = [&](HWND, const std::wstring&) { return ++asked > 0; };
    RestoreWindow window(calls);
    ASSERT_EQ(window.Backups().Lines().size(), 1u);
    EXPECT_EQ(window.Backups().Lines()[0], L"31 Dec 2099 at 23:59:59 - cannot be read");
    // The window adds the indent and the full stop around the reason.
    const std::wstring why = L"    it names a key the cleaning never looks at (HKEY_CURRENT_USER\\" + run +
                             L"\\VesperlockRestoreTests).";
    EXPECT_EQ(window.Values().Lines().Items(),
              (std::vector<std::wstring>{L"This backup cannot be read, so nothing can be restored from it:", why}));
    window.OnRestoreButton();
    EXPECT_EQ(window.Report().Lines().Items(),
              (std::vector<std::wstring>{L"This backup cannot be read, so nothing was restored:", why}));
    EXPECT_EQ(asked, 0);
    // This value stands before the refused one, so its absence shows that nothing is restored from
    // the part of the file ahead of the fault.
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, Key(L"Planted"), L"Tool"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, run, L"VesperlockRestoreTests"));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, ifeo, L"Debugger"));
    // The empty name is the key's default value, written as @ in the file.
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, command, L""));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, keep, L"C:\\"));
}

// A key of the user's that is a registry link into the machine's Run key
// (any program of the user can make one): a backup naming a value under it
// cannot be read, and a link made after the listing is not followed either.
// reg.exe would otherwise write the machine's key, as administrator too.
TEST_F(RestoreTest, AKeyThatIsALinkToAnotherIsNeverWrittenThrough) {
    const std::wstring run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring linkName = L"Software\\VesperlockRestoreLink";
    MakeRegistryLink(linkName, run);
    // Set in the machine's key and then looked for through the user's link. Finding it proves that
    // the link works, without which the later absence of the other value would mean nothing.
    SetString(HKEY_LOCAL_MACHINE, run, L"VesperlockRestoreMarker", L"C:\\Tools\\marker.exe");
    ASSERT_TRUE(ValueExists(HKEY_CURRENT_USER, linkName, L"VesperlockRestoreMarker")) << "the link is not followed";

    const std::wstring text = L"C:\\Tools\\evil.exe";
    std::vector<uint8_t> data;
    // Splits each UTF-16 unit into two bytes, low byte first, as the registry stores it: C becomes
    // 43 00. The added null is the terminator.
    for (wchar_t ch : text + L'\0') data.insert(data.end(), {static_cast<uint8_t>(ch & 0xFF), static_cast<uint8_t>(ch >> 8)});
    const BackupValue throughLink{RegRoot::CurrentUser, L"\\" + linkName + L"\\", L"VesperlockRestoreTests", REG_SZ, data};
    // Produced by RegBackupScript from the value itself, so the text is well formed and the link
    // is what gets the file refused.
    WriteBackup(L"registry-20991231-235959.reg", RegBackupScript({throughLink}));
    const std::vector<RegBackup> backups = ListRegBackups(RegBackupDir(), Rules());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_FALSE(backups[0].Values);
    EXPECT_EQ(backups[0].Why, L"it names a key that is a link to another key (HKEY_CURRENT_USER\\" + linkName +
                                  L"\\VesperlockRestoreTests)");

    // Listed before the link was made: left alone at the restore.
    const RestoreResult result = Restore({throughLink});
    ASSERT_EQ(result.Values.size(), 1u);
    EXPECT_EQ(result.Values[0].Outcome, RestoreOutcome::NotReadable);
    // The only value was dropped before the import, so there was nothing left for reg.exe to do.
    EXPECT_EQ(result.Import, RestoreImport::NotNeeded);
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, run, L"VesperlockRestoreTests")) << "written through the link";
    win32::RegKey runKey;  // RegDeleteKeyValueW came with Vista: the build declares only XP's calls
    // The marker lies in the machine's Run key, outside the fixture keys TearDown deletes, so the
    // test takes it out itself.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, run.c_str(), 0, KEY_SET_VALUE, runKey.put()) == ERROR_SUCCESS)
        RegDeleteValueW(runKey.get(), L"VesperlockRestoreMarker");
    else
        runKey.release();
}
