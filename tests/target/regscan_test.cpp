// The stale-registry-value scan, the registry script and its import, on the
// prefix's registry. Fixtures live under keys of their own; scripts that are
// imported are only ever built from those keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <map>

#include "cleaning/registry/FileCheckPass.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/KeepList.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/RegBackupText.h"
#include "cleaning/registry/StaleValues.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "win32/FileSystem.h"
#include "win32/FileSystemCalls.h"
#include "win32/Handles.h"
#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/RegFiles.h"

using namespace testsupport;
using namespace std::literals;

namespace {

// Key names here must not contain any excluded key word (ATI hides in many).
const std::wstring kFixture = L"SOFTWARE\\VesperlockRegTests";
// Scans take a key with a backslash at both ends, while the registry helpers take kFixture without
// them.
const std::wstring kFixturePath = L"\\" + kFixture + L"\\";
// A value written to HKEY_LOCAL_MACHINE with KEY_WOW64_32KEY shows up under this path in the
// 64-bit view, which is how a scan reaches and names it.
const std::wstring kFixture32Path = L"\\SOFTWARE\\Wow6432Node\\VesperlockRegTests\\";
// The worked example expects exact key texts, so it has a key outside kFixture, and RemoveFixtures
// has to delete that key separately.
const std::wstring kExample = L"SOFTWARE\\Vendor";
// SetUp creates this folder anew with live.exe in it. Values that must count as live point there.
const std::wstring kLiveDir = L"C:\\vltests\\scratch\\regscan";

std::wstring Key(const std::wstring& sub) { return kFixture + L"\\" + sub; }

std::vector<std::wstring> Lines(const base::StringList& list) { return list.Items(); }

// A file written as UTF-16LE with a byte-order mark, as lines ended by CRLF.
std::vector<std::wstring> ReadUtf16Lines(const std::wstring& path) {
    std::string bytes;
    // Sharing is for reading only, so the open fails while somebody still holds the file open for
    // writing. A commit must have closed its handle by then.
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(file) << "cannot open " << testing::PrintToString(path);
    char chunk[4096];
    DWORD read = 0;
    while (file && ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read) bytes.append(chunk, read);
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "byte-order mark";
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::wstring text;
    // Each pair is read low byte first, from offset 2 to skip the mark: 41 00 gives "A". The casts
    // to unsigned char keep a byte such as E9 from being sign-extended into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Each round takes the text up to a CR LF and continues after it: "a", CR LF, CR LF gives "a"
    // and an empty line. Text after the last CR LF is not returned, but it makes the next check
    // fail.
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line, the last one included, ends with CR LF";
    return lines;
}

// A folder that does not exist gives an empty list, so an empty result covers both no folder and
// no backup in it. The names are sorted because the search promises no order.
std::vector<std::wstring> BackupFiles() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    win32::FindHandle find(FindFirstFileW((RegBackupDir() + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find.get(), &data));
    }
    std::sort(names.begin(), names.end());
    return names;
}


// Type and bytes are compared together, so a value restored with the same text under another type
// does not count as equal.
struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const RawValue& o) const { return type == o.type && data == o.data; }
};

class RegScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real locations supply TempDir and SysDir. The members that could make results depend
        // on the machine are replaced below.
        where_ = DiscoverLocations();
        // A program found by name in a search folder makes a value live, so the machine's own
        // folders would let chance decide about the fixtures.
        where_.SearchDirs.Clear();
        // The rows of the value table that lie under C:\Windows rely on this exact folder.
        where_.WinDir = L"C:\\Windows\\";
        UseFixedDrives(L"C");
        // Scans collect nothing once their pass has stopped, so the shared pass is put to work
        // before a test scans.
        pass_.Begin();
        // A run that was killed never reached TearDown, so leftovers are removed before the test
        // as well as after it.
        RemoveFixtures();
        RemoveTree(kLiveDir);
        MakeDirs(kLiveDir);
        WriteFile(kLiveDir + L"\\live.exe");
        // The script stays in the temporary folder after a commit. Without this, a test that
        // expects no script could find the one of an earlier test.
        DeleteFileW(RegScriptPath(where_).c_str());
        RemoveTree(RegBackupDir());
    }
    void TearDown() override {
        RemoveFixtures();
        RemoveTree(kLiveDir);
        RemoveTree(RegBackupDir());
    }
    static void RemoveFixtures() {
        // HKEY_LOCAL_MACHINE\SOFTWARE has separate contents for 32-bit and 64-bit programs, so the
        // tree must be deleted once in each view.
        for (REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)}) {
            DeleteTree(HKEY_CURRENT_USER, kFixture, view);
            DeleteTree(HKEY_LOCAL_MACHINE, kFixture, view);
        }
        DeleteTree(HKEY_CURRENT_USER, kExample);
    }

    // A value whose text names a file that does not exist.
    static void Stale(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& file,
                      REGSAM view = KEY_WOW64_64KEY) {
        // Writing to a name that exists replaces its value, and some tests use that to change a
        // value after the analysis.
        SetString(root, key, name, file, REG_SZ, view);
    }
    static bool Exists(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = KEY_WOW64_64KEY) {
        return ValueExists(root, key, name, view);
    }
    static RawValue Raw(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = KEY_WOW64_64KEY) {
        RawValue raw;
        // A failed read fails the test but still returns an empty RawValue, so the caller goes on
        // to compare.
        EXPECT_TRUE(ReadRawValue(root, key, name, raw.type, raw.data, view)) << testing::PrintToString(name);
        return raw;
    }

    void UseFixedDrives(const std::wstring& letters) {
        // This replaces the whole StaleValues object and with it all that was collected, so it
        // belongs before the scan. The letters are copied into the callback, which outlives the
        // call.
        values_ = std::make_unique<StaleValues>(where_, pass_, [letters] { return letters; });
    }
    StaleValues& Values() { return *values_; }
    void ImportFile(const std::wstring& path) {
        // This goes through the same importer call as the program's own import, with the reg.exe
        // of the system folder.
        RunRegImport(where_.SysDir, path);
    }

    // A StaleValues object sees later changes to these locations: tests alter TempDir, SysDir and
    // SearchDirs after it was made and expect the next call to follow. It is declared last so that
    // it is destroyed before the locations and the pass it uses.
    Locations where_;
    PassControl pass_{AppMessagePump()};
    std::unique_ptr<StaleValues> values_;
};

}  // namespace

TEST_F(RegScanTest, ResetLeavesTheTwoHeaderLinesOnly) {
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // One collected value is needed first; otherwise a Reset that does nothing would pass.
    ASSERT_EQ(Values().Count(), 1);
    Values().Reset();
    // These two lines are the constant 2 in the later checks of script length, 2 + 3 * Count().
    EXPECT_EQ(Lines(Values().Script()), (std::vector<std::wstring>{L"Windows Registry Editor Version 5.00", L""}));
    EXPECT_EQ(Values().Count(), 0);
}

TEST_F(RegScanTest, WorkedExampleGivesExactlyItsEightScriptLinesInTheFile) {
    // The second value of the example lies on D:, and a value on a drive outside the fixed ones is
    // passed over.
    UseFixedDrives(L"CD");
    SetString(HKEY_CURRENT_USER, kExample + L"\\Tool", L"Player", L"C:\\Old\\player.exe -min");
    // The empty name is the key's default value, which the script writes as @ and not as a quoted
    // name.
    SetString(HKEY_CURRENT_USER, kExample + L"\\Tool\\Sub", L"", L"D:\\Apps\\viewer.exe");
    // Two header lines and three lines for each of two values make eight: the key in brackets with
    // its closing backslash, the deletion, and an empty line.
    const std::vector<std::wstring> script = {
        L"Windows Registry Editor Version 5.00",
        L"",
        L"[HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\]",
        L"\"Player\"=-",
        L"",
        L"[HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Sub\\]",
        L"@=-",
        L"",
    };
    // The description joins key path and name, so the default value shows as a path that ends in a
    // backslash. The argument -min has been cut from the program path.
    const std::vector<std::wstring> found = {
        L"Missing program: HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Player = C:\\Old\\player.exe",
        L"Missing program: HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Tool\\Sub\\ = D:\\Apps\\viewer.exe",
    };

    Values().ScanKey(HKEY_CURRENT_USER, L"\\SOFTWARE\\Vendor\\");
    EXPECT_EQ(Lines(Values().Script()), script);
    EXPECT_EQ(Lines(Values().Found()), found);

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Removed, 2);
    EXPECT_TRUE(result.Message.empty());
    EXPECT_EQ(RegScriptPath(where_), where_.TempDir + L"\\Dusklatch.reg");
    // The file must hold the lines of the list shown above, which ties what the user sees to what
    // is imported.
    EXPECT_EQ(ReadUtf16Lines(RegScriptPath(where_)), script);
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kExample + L"\\Tool", L"Player"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kExample + L"\\Tool\\Sub", L""));
    EXPECT_EQ(Lines(Values().Found()), found) << "the commit leaves the lists alone";
}

TEST_F(RegScanTest, ValueTestsDecideWhatIsCollected) {
    // Row c22 needs this variable: its data is stored with the name in percent signs, and its
    // described path has Gone in that place.
    SetEnv(L"VLREGSUB", L"Gone");
    // The first search folder does not exist and the second holds live.exe, so row c20 also shows
    // that a missing folder does not end the search.
    where_.SearchDirs.Add(L"C:\\vltests\\scratch\\nothing\\");
    where_.SearchDirs.Add(kLiveDir + L"\\");
    // This is a folder with a program's name. Row c21 points at it and must still be collected,
    // although something exists at that path.
    MakeDirs(kLiveDir + L"\\folder.exe");
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::wstring data;  // stored with its terminating null; REG_DWORD and REG_QWORD store 7
        std::wstring path;  // the described path when collected; empty when passed over
    };
    const std::wstring live = kLiveDir + L"\\live.exe";
    // 7 characters, 600 letters and 4 more make 611, so the value needs a larger buffer and must
    // arrive uncut.
    const std::wstring longPath = L"C:\\Old\\" + std::wstring(600, L'a') + L".exe";  // longer than a short read
    // Most rows differ from the collected C:\Old\app.exe in one respect, so a failing row points
    // at one test of the text. The numbered names keep the rows apart within a single key.
    const Case cases[] = {
        {L"c01 four characters", REG_SZ, L"C:\\a", L""},
        {L"c02 program", REG_SZ, L"C:\\Old\\app.exe", L"C:\\Old\\app.exe"},
        {L"c03 folder text", REG_SZ, L"C:\\Old\\", L""},
        {L"c04 resource index", REG_SZ, L"C:\\Old\\app.exe,0", L"C:\\Old\\app.exe"},
        {L"c05 two commas", REG_SZ, L"C:\\a,b,app.exe", L""},
        {L"c06 other drive", REG_SZ, L"E:\\app.exe", L""},
        {L"c07 variable", REG_SZ, L"%ProgramFiles%\\app.exe", L""},
        {L"c08 short name", REG_SZ, L"C:\\PROGRA~1\\app.exe", L""},
        {L"c09 switch", REG_SZ, L"C:\\Old\\app.exe /x", L""},
        {L"c10 in Windows", REG_SZ, L"C:\\Windows\\Tools\\app.exe", L""},
        {L"c11 in windows, lower case", REG_SZ, L"c:\\windows\\tools\\app.exe", L""},
        {L"c12 no extension", REG_SZ, L"C:\\Old\\readme", L""},
        {L"c13 long extension", REG_SZ, L"C:\\Old\\photo.jpeg", L""},
        {L"c14 lower-case drive", REG_SZ, L"c:\\old\\app.exe", L"c:\\old\\app.exe"},
        {L"c15 dollar", REG_SZ, L"C:\\Old\\$app.exe", L""},
        {L"c16 caret", REG_SZ, L"C:\\Old\\app^.exe", L""},
        {L"c17 bar", REG_SZ, L"C:\\Old\\app.exe|x", L""},
        {L"c18 existing file", REG_SZ, live, L""},
        {L"c19 existing after reduction", REG_SZ, live + L" -min", L""},
        {L"c20 name on the search path", REG_SZ, L"C:\\Gone\\live.exe", L""},
        {L"c21 a folder is no file", REG_SZ, kLiveDir + L"\\folder.exe", kLiveDir + L"\\folder.exe"},
        {L"c22 expandable, tested as stored", REG_EXPAND_SZ, L"C:\\Old\\%VLREGSUB%\\app.exe",
         L"C:\\Old\\Gone\\app.exe"},
        {L"c23 expandable without a colon", REG_EXPAND_SZ, L"%SystemDrive%\\Old\\app.exe", L""},
        {L"c24 text ends at its null", REG_SZ, L"C:\\Old\\cut.exe\0C:\\Windows\\x"s, L"C:\\Old\\cut.exe"},
        {L"c25 binary", REG_BINARY, L"C:\\Old\\app.exe", L""},
        {L"c26 multi-string", REG_MULTI_SZ, L"C:\\Old\\app.exe\0"s, L""},
        {L"c27 none", REG_NONE, L"C:\\Old\\app.exe", L""},
        {L"c28 link", REG_LINK, L"C:\\Old\\app.exe", L""},
        {L"c29 number", REG_DWORD, L"", L""},
        {L"c30 big number", REG_QWORD, L"", L""},
        {L"c31 long text", REG_SZ, longPath, longPath},
        {L"c32 long binary", REG_BINARY, longPath, L""},
        {L"", REG_SZ, L"C:\\Old\\default.exe", L"C:\\Old\\default.exe"},
    };
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        // The same variable serves both number types: on a little-endian machine its first 4
        // bytes, the part stored for REG_DWORD, are 7 as well.
        const ULONGLONG seven = 7;
        if (c.type == REG_DWORD || c.type == REG_QWORD)
            SetRawValue(HKEY_CURRENT_USER, Key(L"Values"), c.name, c.type, &seven, c.type == REG_DWORD ? 4 : 8);
        else
            SetRawValue(HKEY_CURRENT_USER, Key(L"Values"), c.name, c.type, c.data.c_str(),
                        static_cast<DWORD>((c.data.size() + 1) * sizeof(wchar_t)));
        // The expected texts come from the same table. A row with an empty path adds nothing, so a
        // value collected by mistake appears as a surplus line.
        if (!c.path.empty())
            expected.push_back(L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Values\\" + c.name + L" = " +
                               c.path);
    }

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    std::vector<std::wstring> found = Lines(Values().Found());
    // Both lists are sorted because the order in which the registry lists values is not part of
    // what this test checks.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // Each description comes with its three script lines, in the same order.
    ASSERT_EQ(Values().Script().Count(), 2 + 3 * Values().Count());
    for (int i = 0; i < Values().Count(); ++i) {
        EXPECT_EQ((Values().Script())[2 + 3 * i], L"[HKEY_CURRENT_USER" + kFixturePath + L"Values\\]");
        const std::wstring description = (Values().Found())[i];
        // The name is the part between the key path and the first " = ". No name in the table
        // contains that text, so the cut is unambiguous.
        const std::wstring name = description.substr(0, description.find(L" = ")).substr(
            (L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Values\\").size());
        EXPECT_EQ((Values().Script())[3 + 3 * i], RegDeletionLine(name));
        EXPECT_EQ((Values().Script())[4 + 3 * i], L"");
    }
    // The variable belongs to the process, so without this line its text would still be set for
    // tests that run later.
    SetEnv(L"VLREGSUB", L"");
}

TEST_F(RegScanTest, ExcludedKeyWordsSkipWholeSubtreesInAnyCase) {
    // The words stand inside longer names and in mixed case, as in xMicroSoftx and subCLASSES, so
    // neither a whole-name nor a case-sensitive comparison would pass.
    const wchar_t* const excluded[] = {L"xMicroSoftx", L"subCLASSES", L"mypolicies", L"FileSync", L"Autosave",
                                       L"kaspersky", L"McAfee", L"Hewlett-Packard", L"dell", L"Applications"};
    for (const wchar_t* name : excluded) {
        // A stale value is placed in the excluded key and in a key below it. The second would be
        // found if only the key itself were skipped and not its subtree.
        Stale(HKEY_CURRENT_USER, Key(name), L"Gone", L"C:\\Old\\gone.exe");
        Stale(HKEY_CURRENT_USER, Key(name) + L"\\Deeper", L"Gone", L"C:\\Old\\gone.exe");
    }
    // This value shows that the walk does go down two levels, so the empty result for the others
    // is not just a walk that stayed at the top.
    Stale(HKEY_CURRENT_USER, Key(L"Kept\\Deeper"), L"Gone", L"C:\\Old\\gone.exe");

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    EXPECT_EQ(Lines(Values().Found()), (std::vector<std::wstring>{L"Missing program: HKEY_CURRENT_USER" + kFixturePath +
                                                                 L"Kept\\Deeper\\Gone = C:\\Old\\gone.exe"}));

    // A walk that starts on an excluded key finds nothing at all.
    Values().Reset();
    // The excluded word is in the start path here, not in a subkey met on the way, so the start
    // key has to be tested too.
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath + L"Applications\\");
    EXPECT_EQ(Values().Count(), 0);
    EXPECT_EQ(Values().Script().Count(), 2);
}

TEST_F(RegScanTest, OddNamesAreQuotedInTheScriptAndDeletedByTheImport) {
    const std::wstring key = Key(L"Quoted");
    const std::wstring uni = Key(L"Quoted\\\x03A9mega\x2713");  // not in any ANSI code page together
    // A question mark is a legal character in a key name, so this key can exist beside the real
    // one and would be hit by a script that had lost characters.
    const std::wstring decoy = Key(L"Quoted\\?mega?");          // what a lossy conversion would name
    // Each name holds something with a meaning in a script: the escape character, the quote, the
    // sign for the default value, or the text that marks a deletion.
    const wchar_t* const deleted[] = {L"back\\slash", L"say \"hi\"", L"\\\"", L"@", L"eq=-"};
    for (const wchar_t* name : deleted) Stale(HKEY_CURRENT_USER, key, name, L"C:\\Old\\q.exe");
    // A script gives each value one line, so a name with a line break cannot be written there.
    // This value and the next must be neither collected nor deleted.
    Stale(HKEY_CURRENT_USER, key, L"line\nfeed", L"C:\\Old\\q.exe");
    Stale(HKEY_CURRENT_USER, key, L"carriage\rreturn", L"C:\\Old\\q.exe");
    Stale(HKEY_CURRENT_USER, uni, L"Ω", L"C:\\Old\\q.exe");
    SetString(HKEY_CURRENT_USER, decoy, L"Ω", L"kept");  // not stale, but a script naming it would delete it

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    std::map<std::wstring, std::wstring> deletionOf;  // description -> deletion line
    ASSERT_EQ(Values().Script().Count(), 2 + 3 * Values().Count());
    // Each description is paired with its deletion line by index, which makes the comparison
    // independent of the order of the walk.
    for (int i = 0; i < Values().Count(); ++i) deletionOf[(Values().Found())[i]] = (Values().Script())[3 + 3 * i];
    const std::wstring prefix = L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Quoted\\";
    // Within the quotes a backslash is doubled and a quote gets a backslash before it, so the
    // two-character name \" becomes \\\" there. The name @ is quoted, which keeps it apart from
    // the default value.
    const std::map<std::wstring, std::wstring> expected = {
        {prefix + L"back\\slash = C:\\Old\\q.exe", L"\"back\\\\slash\"=-"},
        {prefix + L"say \"hi\" = C:\\Old\\q.exe", L"\"say \\\"hi\\\"\"=-"},
        {prefix + L"\\\" = C:\\Old\\q.exe", L"\"\\\\\\\"\"=-"},
        {prefix + L"@ = C:\\Old\\q.exe", L"\"@\"=-"},
        {prefix + L"eq=- = C:\\Old\\q.exe", L"\"eq=-\"=-"},
        {prefix + L"\x03A9mega\x2713\\Ω = C:\\Old\\q.exe", L"\"Ω\"=-"},
    };
    EXPECT_EQ(deletionOf, expected);

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    // Five names in the deleted list and the one under the Unicode key make six. The two names
    // with line breaks are not among them.
    EXPECT_EQ(result.Removed, 6);
    for (const wchar_t* name : deleted) EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, name)) << testing::PrintToString(std::wstring(name));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, uni, L"Ω"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, decoy, L"Ω"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, key, L"line\nfeed"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, key, L"carriage\rreturn"));
}

TEST_F(RegScanTest, ImportDeletesOnlyTheStaleValueInTheViewWhereItWasFound) {
    const std::wstring live = kLiveDir + L"\\live.exe";
    // A: stale in the 64-bit view, live under the same name in the 32-bit view; B the other way round.
    Stale(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Same", L"C:\\Gone\\a.exe", KEY_WOW64_64KEY);
    // Key and name are the same in both views and only the data differs, so an import into the
    // wrong view would delete the live value and leave the stale one.
    SetString(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Same", live, REG_SZ, KEY_WOW64_32KEY);
    SetString(HKEY_LOCAL_MACHINE, Key(L"ViewB"), L"Same", live, REG_SZ, KEY_WOW64_64KEY);
    Stale(HKEY_LOCAL_MACHINE, Key(L"ViewB"), L"Same", L"C:\\Gone\\b.exe", KEY_WOW64_32KEY);
    // Neighbours that must survive: live text, other types, the same name elsewhere.
    SetString(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Live", live);
    const DWORD one = 1;
    SetRawValue(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Number", REG_DWORD, &one, sizeof(one));
    // The bytes are a path to a missing file, 13 characters and a null, so 28 bytes. Only the type
    // REG_BINARY keeps the value from being collected.
    SetRawValue(HKEY_CURRENT_USER, Key(L"User"), L"Binary", REG_BINARY, L"C:\\Gone\\a.exe", 28);
    Stale(HKEY_CURRENT_USER, Key(L"User"), L"Same", L"C:\\Gone\\u.exe");
    SetString(HKEY_CURRENT_USER, Key(L"User\\Other"), L"Same", live);

    // Results are listed in the order of these calls, which is why the comparison below needs no
    // sorting.
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    Values().ScanKey(HKEY_LOCAL_MACHINE, kFixturePath);
    Values().ScanKey(HKEY_LOCAL_MACHINE, kFixture32Path);
    EXPECT_EQ(Lines(Values().Found()),
              (std::vector<std::wstring>{
                  L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"User\\Same = C:\\Gone\\u.exe",
                  L"Missing program: HKEY_LOCAL_MACHINE" + kFixturePath + L"ViewA\\Same = C:\\Gone\\a.exe",
                  L"Missing program: HKEY_LOCAL_MACHINE" + kFixture32Path + L"ViewB\\Same = C:\\Gone\\b.exe",
              }));
    EXPECT_EQ((Values().Script())[5], L"[HKEY_LOCAL_MACHINE" + kFixturePath + L"ViewA\\]");
    EXPECT_EQ((Values().Script())[8], L"[HKEY_LOCAL_MACHINE" + kFixture32Path + L"ViewB\\]");

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Removed, 3);
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Same", KEY_WOW64_64KEY));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Same", KEY_WOW64_32KEY));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewB"), L"Same", KEY_WOW64_64KEY));
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewB"), L"Same", KEY_WOW64_32KEY));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Live"));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, Key(L"ViewA"), L"Number"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"User"), L"Binary"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, Key(L"User"), L"Same"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"User\\Other"), L"Same"));
}

TEST_F(RegScanTest, TheCategoryWalkCoversBothRootsAndBothViews) {
    Stale(HKEY_CURRENT_USER, Key(L"Walk"), L"U", L"C:\\Gone\\u.exe");
    Stale(HKEY_LOCAL_MACHINE, Key(L"Walk"), L"M64", L"C:\\Gone\\m64.exe", KEY_WOW64_64KEY);
    Stale(HKEY_LOCAL_MACHINE, Key(L"Walk"), L"M32", L"C:\\Gone\\m32.exe", KEY_WOW64_32KEY);

    // Exactly the category's analysis; nothing of it is imported here.
    Values().ScanKey(HKEY_CURRENT_USER, L"\\SOFTWARE\\");
    // One walk from SOFTWARE covers both views, because the 32-bit values lie below it under
    // Wow6432Node.
    Values().ScanKey(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\");
    const std::vector<std::wstring> mine = {
        L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Walk\\U = C:\\Gone\\u.exe",
        L"Missing program: HKEY_LOCAL_MACHINE" + kFixturePath + L"Walk\\M64 = C:\\Gone\\m64.exe",
        L"Missing program: HKEY_LOCAL_MACHINE" + kFixture32Path + L"Walk\\M32 = C:\\Gone\\m32.exe",
    };
    std::vector<int> at;
    // The walk also covers keys that are not fixtures, so the test looks for its own lines instead
    // of comparing the full list. For the same reason it does not commit: that would delete values
    // which are not its own.
    for (const auto& line : mine) {
        at.push_back(Values().Found().IndexOf(line));
        EXPECT_GE(at.back(), 0) << testing::PrintToString(line);
    }
    EXPECT_LT(at[0], at[1]) << "the current user's values come first";
    // The position of the description gives the position of its key line, which shows that the
    // pairing holds in the middle of a long list too.
    EXPECT_EQ((Values().Script())[2 + 3 * at[1]], L"[HKEY_LOCAL_MACHINE" + kFixturePath + L"Walk\\]");
    EXPECT_EQ(Values().Script().Count(), 2 + 3 * Values().Count());
}

namespace {

// Gives a key a security descriptor in SDDL form, in the 64-bit view.
bool SetKeySecurity(HKEY root, const std::wstring& key, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The descriptor is allocated by this call, so nothing has to be freed when the conversion
    // fails.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return false;
    win32::RegKey handle;
    // WRITE_DAC is all that replacing the access list needs. The second call runs only if the key
    // was opened.
    bool done = RegOpenKeyExW(root, key.c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, handle.put()) == ERROR_SUCCESS &&
                RegSetKeySecurity(handle.get(), DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
    // The descriptor is released whether or not the key could be opened, and the key handle closes
    // itself.
    LocalFree(sd);
    return done;
}

}  // namespace

TEST_F(RegScanTest, OnlyValuesReallyGoneAreCounted) {
    Stale(HKEY_CURRENT_USER, Key(L"Locked"), L"Kept", L"C:\\Gone\\k.exe");
    Stale(HKEY_CURRENT_USER, Key(L"Moved"), L"Changed", L"C:\\Gone\\m.exe");
    Stale(HKEY_CURRENT_USER, Key(L"Open"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // The three values end in three ways below: one cannot be deleted, one was changed, and one is
    // really removed.
    ASSERT_EQ(Values().Count(), 3);

    // After the analysis the keys become read-only for everyone: the import
    // cannot delete from them. One value was rewritten before that.
    Stale(HKEY_CURRENT_USER, Key(L"Moved"), L"Changed", L"C:\\Gone\\other.exe");
    // This access list grants everyone read access and nothing else, and P shuts out entries
    // inherited from the parent key, which could still allow the deletion.
    ASSERT_TRUE(SetKeySecurity(HKEY_CURRENT_USER, Key(L"Locked"), L"D:P(A;;KR;;;WD)"));
    ASSERT_TRUE(SetKeySecurity(HKEY_CURRENT_USER, Key(L"Moved"), L"D:P(A;;KR;;;WD)"));
    CategoryReport report;
    const RegCommitResult result = Values().Commit(&report);
    // Full access is given back before the results are checked, so a failed check does not leave
    // keys behind that TearDown cannot delete.
    ASSERT_TRUE(SetKeySecurity(HKEY_CURRENT_USER, Key(L"Locked"), L"D:(A;;KA;;;WD)"));
    ASSERT_TRUE(SetKeySecurity(HKEY_CURRENT_USER, Key(L"Moved"), L"D:(A;;KA;;;WD)"));
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Locked"), L"Kept"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, Key(L"Open"), L"Gone"));
    // One of three counts as removed: the total follows what is gone from the registry afterwards,
    // not the number of lines in the script.
    EXPECT_EQ(result.Removed, 1);

    // The report: the removed value with the data the analysis read, the
    // others with their reasons, and the undo backup.
    ASSERT_EQ(report.RemovedValues.size(), 1u);
    EXPECT_EQ(report.RemovedValues[0].Key, L"HKEY_CURRENT_USER" + kFixturePath + L"Open");
    EXPECT_EQ(report.RemovedValues[0].Name, L"Gone");
    EXPECT_EQ(report.RemovedValues[0].Data, L"C:\\Gone\\g.exe");
    EXPECT_EQ(report.BackupPath, result.BackupPath);
    ASSERT_EQ(report.NotRemoved.size(), 2u);
    // The two entries may come in either order, so each is recognised by its text. The changed
    // value was left out before the import, while the locked one was still there after it.
    for (const auto& item : report.NotRemoved) {
        const bool changed = item.What == L"HKEY_CURRENT_USER" + kFixturePath + L"Moved\\Changed";
        EXPECT_TRUE(changed || item.What == L"HKEY_CURRENT_USER" + kFixturePath + L"Locked\\Kept") << item.What;
        EXPECT_EQ(item.Reason, changed ? NotRemovedReason::ChangedSinceAnalysis : NotRemovedReason::StillPresent);
    }
}

TEST_F(RegScanTest, NothingFoundWritesNoFileAndImportsNothing) {
    SetString(HKEY_CURRENT_USER, Key(L"Live"), L"Live", kLiveDir + L"\\live.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // Two lines are the header alone: the value names an existing file, so the scan ran and
    // collected nothing.
    ASSERT_EQ(Values().Script().Count(), 2);
    RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::NothingFound);
    EXPECT_EQ(result.Removed, 0);
    EXPECT_TRUE(result.Message.empty());
    EXPECT_FALSE(IsFile(RegScriptPath(where_)));
    EXPECT_TRUE(BackupFiles().empty());

    // Values collected before a reset are forgotten with it (category disabled in the next pass).
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 1);
    Values().Reset();
    result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::NothingFound);
    EXPECT_FALSE(IsFile(RegScriptPath(where_)));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone"));
}

TEST_F(RegScanTest, AScriptThatCannotBeWrittenDeletesNothingAndSaysSo) {
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 1);
    for (const std::wstring& temp : {L"C:\\vltests\\scratch\\no such folder"s, L""s}) {
        // The folder changes after the scan, since the commit builds the script path when it is
        // called.
        where_.TempDir = temp;
        const RegCommitResult result = Values().Commit();
        EXPECT_EQ(result.Status, RegCommitStatus::ScriptNotWritten);
        EXPECT_EQ(result.Removed, 0);
        EXPECT_NE(result.Message.find(L"could not be saved"), std::wstring::npos);
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone"));
        // The undo backup must not be left behind for a removal that did not take place.
        EXPECT_TRUE(BackupFiles().empty());
        // The second round of the loop depends on this as well: it commits the same collected
        // value again without a new scan.
        EXPECT_EQ(Values().Count(), 1) << "the found list stays for the window";
    }
}

TEST_F(RegScanTest, ABackupThatCannotBeWrittenDeletesNothingAndSaysSo) {
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // A plain file takes the folder's name, so the folder for the backup can be neither created
    // nor used.
    WriteFile(RegBackupDir(), "a file where the folder should be");

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::BackupNotWritten);
    EXPECT_EQ(result.Removed, 0);
    // The message must name the folder, because it is what the user needs in order to put the
    // matter right.
    EXPECT_NE(result.Message.find(RegBackupDir()), std::wstring::npos) << testing::PrintToString(result.Message);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone"));
}

// A value that still exists but cannot be read again before the import
// stops the removal: it could be neither compared nor backed up.
TEST_F(RegScanTest, AValueThatCannotBeReadAgainStopsTheRemovalAndSaysSo) {
    Stale(HKEY_CURRENT_USER, Key(L"Unreadable"), L"Gone", L"C:\\Gone\\u.exe");
    // This value could be removed without trouble. It shows that one unreadable value stops the
    // whole removal, not just its own.
    Stale(HKEY_CURRENT_USER, Key(L"Readable"), L"Gone", L"C:\\Gone\\r.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 2);

    CategoryReport report;
    RegCommitResult result;
    {
        // The refusal lasts only for this block. It must end before the checks below, which read
        // the same key.
        const KeyAccessRefused unreadable(HKEY_CURRENT_USER, Key(L"Unreadable"), KEY_QUERY_VALUE);
        result = Values().Commit(&report);
    }
    EXPECT_EQ(result.Status, RegCommitStatus::ValuesNotReadAgain);
    EXPECT_EQ(result.Message, L"The registry values could not be read again; nothing was removed.");
    EXPECT_EQ(result.Removed, 0);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Unreadable"), L"Gone"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Readable"), L"Gone"));
    EXPECT_FALSE(IsFile(RegScriptPath(where_)));
    // Neither script nor backup exists, so the values are read again before anything is written.
    EXPECT_TRUE(BackupFiles().empty());
    EXPECT_TRUE(report.RemovedValues.empty());
    // The report lists both values, also the readable one, since neither was removed.
    EXPECT_EQ(report.NotRemoved.size(), 2u);
}

// reg.exe that cannot be started imports nothing, and each value says so
// rather than "still present after the import".
TEST_F(RegScanTest, AnImporterThatCannotBeStartedIsToldAsSuch) {
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 1);
    // The commit starts reg.exe from this folder, where there is none. Script and backup can still
    // be written, so only the start of the importer fails.
    where_.SysDir = ScratchDir(L"no-reg-exe") + L"\\";

    CategoryReport report;
    const RegCommitResult result = Values().Commit(&report);
    // Imported alone does not mean that reg.exe ran. The Import member tells that, so a caller has
    // to look at both.
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Import, RegImportRun::NotStarted);
    EXPECT_EQ(result.Removed, 0);
    ASSERT_EQ(result.Values.size(), 1u);
    // The outcome names the cause: since the value does still exist, a plain look at the registry
    // would report it as present after the import.
    EXPECT_EQ(result.Values[0].Outcome, RegValueOutcome::ImportNotStarted);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone"));
    ASSERT_EQ(report.NotRemoved.size(), 1u);
    EXPECT_EQ(report.NotRemoved[0].Reason, NotRemovedReason::ImporterNotStarted);
    EXPECT_STREQ(ReasonText(report.NotRemoved[0].Reason), L"reg.exe could not be started");
}

// Copied as reg.exe, this program stands for an importer that does not end
// within its wait: it sleeps and ends instead of running the tests.
const bool kActsAsSlowImporter = [] {
    // Being the initializer of a global, this runs before main, so a copy named reg.exe sleeps and
    // ends without reaching the test runner. In the normal test program it does no more than
    // return false.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (base::UpperAscii(path).ends_with(L"\\REG.EXE")) {
        // Three seconds are ten times the 300 milliseconds the test allows, which leaves room for
        // a slow start of the process.
        Sleep(3000);
        ExitProcess(0);
    }
    return false;
}();

TEST_F(RegScanTest, AnImporterThatDoesNotEndInTimeIsToldAsSuch) {
    const std::wstring dir = ScratchDir(L"slow-reg-exe") + L"\\";
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The copy has to be called reg.exe, since that is the name the importer starts and the name
    // the initializer above looks for.
    ASSERT_TRUE(CopyFileW(self, (dir + L"reg.exe").c_str(), FALSE));
    const std::wstring script = dir + L"script.reg";
    // The script has a header and no keys, so running the system's own reg.exe on it changes
    // nothing in the registry.
    WriteFile(script, base::Utf16LeTextFile({kRegScriptHeader, L""}));

    // Three folders give three results: a program that outlasts the wait, one that ends, and none
    // to start.
    EXPECT_EQ(RunRegImport(dir, script, 300), RegImportRun::TimedOut);
    EXPECT_EQ(RunRegImport(where_.SysDir, script), RegImportRun::Finished) << "the system's own ends at once";
    EXPECT_EQ(RunRegImport(dir + L"gone\\", script), RegImportRun::NotStarted);
    EXPECT_STREQ(ReasonText(NotRemovedReason::ImporterUnfinished), L"reg.exe did not finish in time");
}

TEST_F(RegScanTest, CancellingKeepsWhatWasCollectedAndTheImportRemovesExactlyThat) {
    // Three keys with 100 values each give 300, enough for a cancellation that comes early to
    // leave both removed and remaining ones.
    const int perKey = 100;
    for (const wchar_t* sub : {L"Stop1", L"Stop2", L"Stop3"})
        for (int i = 0; i < perKey; ++i)
            Stale(HKEY_CURRENT_USER, Key(sub), L"v" + std::to_wstring(1000 + i), L"C:\\Gone\\v.exe");

    // The pass's message pump stands for the loop in which the user answers
    // "Cancel operation?" with yes, once something has been collected; its
    // clock moves a second a call, so that the walk pumps at every value
    // however fast the machine judges them.
    int collectedAtCancel = -1;
    std::chrono::steady_clock::time_point now{};
    // The first function is called as the pass's message pump during the walk, the second as its
    // clock. Both hold references to locals of this test, so the pass must not be used after it.
    PassControl cancelling(
        [&] {
            // The check for a working pass makes the stop happen once. Later calls of the pump
            // must not overwrite the recorded count.
            if (cancelling.Working() && Values().Count() > 0) {
                cancelling.Stop();
                collectedAtCancel = Values().Count();
            }
        },
        [&now] { return now += std::chrono::seconds(1); });
    cancelling.Begin();
    // The fixture's object is bound to the fixture's own pass, which this test does not cancel, so
    // it is replaced by one that uses the pass above.
    values_ = std::make_unique<StaleValues>(where_, cancelling, [] { return std::wstring(L"C"); });
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);

    EXPECT_FALSE(cancelling.Working());
    // The count must lie between 1 and 299. Otherwise nothing was cancelled, and the checks that
    // follow would prove nothing.
    ASSERT_GT(collectedAtCancel, 0);
    ASSERT_LT(collectedAtCancel, 3 * perKey) << "the walk ended before it was cancelled";
    EXPECT_EQ(Values().Count(), collectedAtCancel) << "nothing is collected after the cancellation";
    EXPECT_EQ(Values().Script().Count(), 2 + 3 * collectedAtCancel);

    // A scan started while cancelled does nothing.
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // An unchanged count shows both that nothing was added and that the stopped scan did not clear
    // what the list held.
    EXPECT_EQ(Values().Count(), collectedAtCancel);

    // The commit still works after the cancellation: a stopped pass ends the collecting, not the
    // removal of what was collected.
    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Removed, collectedAtCancel);
    int present = 0;
    for (const wchar_t* sub : {L"Stop1", L"Stop2", L"Stop3"})
        for (int i = 0; i < perKey; ++i) {
            const std::wstring name = L"v" + std::to_wstring(1000 + i);
            const bool found = Values().Found().Contains(L"Missing program: HKEY_CURRENT_USER" + kFixturePath + sub +
                                                         L"\\" + name + L" = C:\\Gone\\v.exe");
            const bool exists = Exists(HKEY_CURRENT_USER, Key(sub), name);
            // Each value is either in the list and gone, or not in the list and still there. Both
            // at once, or neither, is an error.
            EXPECT_NE(found, exists) << testing::PrintToString(std::wstring(sub) + L"\\" + name);
            present += exists;
        }
    // The sum closes the account: with 1 value collected, 299 must be left.
    EXPECT_EQ(present, 3 * perKey - collectedAtCancel);
    values_.reset();  // it holds the pass of this test
}

TEST_F(RegScanTest, ImportingTheUndoScriptGivesBackEveryDeletedValueByteForByte) {
    struct Fixture {
        HKEY root;
        std::wstring key;
        REGSAM view;
        std::wstring name;
        DWORD type;
        std::wstring units;  // the raw data as UTF-16 units, nulls included
    };
    // The key name has brackets and a character beyond ANSI, so it checks that a closing bracket
    // inside the name does not end the key line of the undo script.
    const std::wstring odd = Key(L"Undo\\\x03A9 key [x]");
    // The rows cover forms that a plain quoted text line may not give back exactly: no terminating
    // null, data after the null, a line break, and an expandable type. The s suffix keeps the
    // nulls inside the literals.
    const std::vector<Fixture> fixtures = {
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"Plain", REG_SZ, L"C:\\Old\\plain.exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"say \"q\" \\ name", REG_SZ, L"C:\\Old\\a\"b\".exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"", REG_EXPAND_SZ, L"C:\\Old\\%USERNAME%\\e.exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"Expand", REG_EXPAND_SZ, L"C:\\Old\\x.exe\0"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"After null", REG_SZ, L"C:\\Old\\n.exe\0junk\0"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"No null", REG_SZ, L"C:\\Old\\nonull.exe"s},
        {HKEY_CURRENT_USER, Key(L"Undo"), KEY_WOW64_64KEY, L"Line break", REG_SZ, L"C:\\Old\\lb.exe\r\n\0"s},
        {HKEY_CURRENT_USER, odd, KEY_WOW64_64KEY, L"\x00e9t\x00e9 \x2713", REG_SZ, L"C:\\Old\\\x00fc.exe\0"s},
        {HKEY_LOCAL_MACHINE, Key(L"Undo"), KEY_WOW64_32KEY, L"Machine32", REG_SZ, L"C:\\Old\\m.exe\0"s},
    };
    std::vector<RawValue> before;
    for (const auto& f : fixtures) {
        // The size is that of the string exactly as given. Unlike in the table of value tests no
        // null is added, which is what leaves the "No null" row without one.
        SetRawValue(f.root, f.key, f.name, f.type, f.units.data(), static_cast<DWORD>(f.units.size() * 2), f.view);
        // The reference is read back from the registry, so the later comparison is between two
        // reads made in the same way.
        before.push_back(Raw(f.root, f.key, f.name, f.view));
    }
    SetString(HKEY_CURRENT_USER, Key(L"Undo"), L"Live", kLiveDir + L"\\live.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    Values().ScanKey(HKEY_LOCAL_MACHINE, kFixture32Path);
    ASSERT_EQ(Values().Count(), static_cast<int>(fixtures.size()));

    const RegCommitResult result = Values().Commit();
    ASSERT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Removed, static_cast<int>(fixtures.size()));
    for (const auto& f : fixtures) EXPECT_FALSE(Exists(f.root, f.key, f.name, f.view)) << testing::PrintToString(f.name);
    // There is exactly one file in the folder, and it is the one the result names. The 1 in the
    // cut is for the backslash after the folder.
    EXPECT_EQ(BackupFiles(), std::vector<std::wstring>{result.BackupPath.substr(RegBackupDir().size() + 1)});
    EXPECT_TRUE(IsRegBackupFileName(result.BackupPath.substr(RegBackupDir().size() + 1)));
    // The undo script holds the deleted values only: a value changed since is left as it is.
    SetString(HKEY_CURRENT_USER, Key(L"Undo"), L"Live", L"changed");
    const std::vector<std::wstring> undo = ReadUtf16Lines(result.BackupPath);
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo[0], L"Windows Registry Editor Version 5.00");
    // Nine values give 2 + 3 * 9 = 29 lines, so each value takes a single line, however long its
    // data is.
    EXPECT_EQ(undo.size(), 2 + 3 * fixtures.size());

    ImportFile(result.BackupPath);
    for (size_t i = 0; i < fixtures.size(); ++i) {
        const auto& f = fixtures[i];
        SCOPED_TRACE(testing::PrintToString(f.name));
        ASSERT_TRUE(Exists(f.root, f.key, f.name, f.view));
        // Type and bytes must both be equal, including any data after a null and a missing
        // terminator.
        EXPECT_EQ(Raw(f.root, f.key, f.name, f.view), before[i]);
    }
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, Key(L"Undo"), L"Machine32", KEY_WOW64_64KEY)) << "restored in its own view";
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, Key(L"Undo"), L"Live", type, data));
    const std::wstring changed = L"changed";
    // Seven characters, 14 bytes, are compared, which is enough to tell the new text from the old
    // path.
    EXPECT_EQ(0, memcmp(data.data(), changed.c_str(), changed.size() * 2));
}

// Of the real backups, the ten newest by the time they were written stay
// (their names say otherwise); files that are not backups are never touched.
TEST_F(RegScanTest, TheTenNewestBackupsAreKept) {
    MakeDirs(RegBackupDir());
    // The data is written out as bytes: C:\a.exe in UTF-16LE with its null, 9 units or 18 bytes.
    const BackupValue value{RegRoot::CurrentUser, kFixturePath + L"Old\\", L"Gone", REG_SZ,
                            {L'C', 0, L':', 0, L'\\', 0, L'a', 0, L'.', 0, L'e', 0, L'x', 0, L'e', 0, 0, 0}};
    std::vector<std::wstring> real;
    for (int second = 0; second < 12; ++second) {
        // Named backwards, written forwards: the first written has the latest name.
        real.push_back(RegBackupFileName(2020, 1, 2, 3, 4, 59 - second));
        const std::wstring path = RegBackupDir() + L"\\" + real.back();
        // The content is a genuine backup script, because these files must count as real backups
        // when old ones are removed.
        WriteFile(path, base::Utf16LeTextFile(RegBackupScript({value})));
        // The third field of SYSTEMTIME is the day of the week, which the conversion to a file
        // time ignores. The date is 2 January, and the seconds run from 0 to 11.
        const SYSTEMTIME at{2020, 1, 0, 2, 3, 4, static_cast<WORD>(second), 0};
        FILETIME written;
        SystemTimeToFileTime(&at, &written);
        // Setting the time needs only FILE_WRITE_ATTRIBUTES. It has to follow the writing of the
        // content, which would give the file the present time.
        win32::FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file && SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    // The last name has the form of a backup name and a later date than the others, yet the file
    // must neither be deleted nor take one of the ten places.
    const std::vector<std::wstring> junk = {L"notes.txt", L"registry-mine.reg", RegBackupFileName(2099, 1, 1, 0, 0, 0)};
    for (const auto& name : junk) WriteFile(RegBackupDir() + L"\\" + name);
    Stale(HKEY_CURRENT_USER, Key(L"Stale"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);

    const RegCommitResult result = Values().Commit();
    ASSERT_EQ(result.Status, RegCommitStatus::Imported);
    // Twelve old backups and the new one make 13, so three go and nine old ones stay beside the
    // new one. With the three other files the folder ends up with 13 names.
    std::vector<std::wstring> expected = junk;
    expected.push_back(result.BackupPath.substr(RegBackupDir().size() + 1));
    expected.insert(expected.end(), real.begin() + 3, real.end());  // the three written first go
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(BackupFiles(), expected);
}

namespace {

// A value name that holds a null, which only the native API can write.
bool SetValueWithNullInName(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    struct UnicodeString {
        // Both lengths count bytes, not characters, and the order of the members must match the
        // UNICODE_STRING of the native API.
        USHORT Length, MaximumLength;
        PWSTR Buffer;
    };
    using SetValueKey = LONG(NTAPI*)(HANDLE, UnicodeString*, ULONG, ULONG, PVOID, ULONG);
    const auto setValue =
        reinterpret_cast<SetValueKey>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
    if (!setValue) return false;
    win32::RegKey handle;
    // The key is created if it is missing, in the 64-bit view, where the scans and the other
    // helpers look.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                        handle.put(), nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring nameCopy = name;
    // The length covers the name with its inner null and has no terminator to count: 8 characters
    // give 16 bytes. That length is what lets the null through.
    UnicodeString unicodeName{static_cast<USHORT>(name.size() * 2), static_cast<USHORT>(name.size() * 2), nameCopy.data()};
    std::wstring data = text;
    // The native call returns a status in which negative values are failures, so zero and above
    // count as success.
    return setValue(handle.get(), &unicodeName, 0, REG_SZ, data.data(), static_cast<ULONG>((data.size() + 1) * 2)) >= 0;
}

bool ValueWithNullInNameExists(const std::wstring& key, const std::wstring& name) {
    win32::RegKey handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, handle.put()) != ERROR_SUCCESS)
        return false;
    // A value name has at most 16383 characters, so with its terminator it fits, and no call fails
    // for lack of room.
    std::vector<wchar_t> buffer(16384);
    for (DWORD index = 0;; ++index) {
        // The length goes in as the buffer's size and comes back as the name's length, so it must
        // be set again for each value.
        DWORD length = static_cast<DWORD>(buffer.size());
        // The end of the list arrives here as an error too, and means that the name was not found.
        if (RegEnumValueW(handle.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return false;
        // The text is built with its length. Building it from the pointer alone would stop at the
        // inner null and miss the match.
        if (std::wstring(buffer.data(), length) == name) return true;
    }
}

// The test and the watching thread share this object, which lives on the test's stack, so the
// thread has to end before the test does. The test reads seen only after waiting for the thread.
struct SwapAttempt {
    std::wstring script, spare;
    std::string bytes;
    std::atomic<bool> stop{false};
    int seen = 0;
};

// Watches for the script, then tries every way of putting other lines in its place.
DWORD WINAPI TrySwappingTheScript(void* param) {
    auto& a = *static_cast<SwapAttempt*>(param);
    const DWORD start = GetTickCount();
    // The limit of 15 seconds ends the thread even if stop is never set, and lies below the 20
    // seconds the test waits for it.
    while (!a.stop && GetTickCount() - start < 15000) {
        // Before the commit has written the script there is nothing to attack, so the thread polls
        // at short intervals to catch it soon after it appears.
        if (GetFileAttributesW(a.script.c_str()) == INVALID_FILE_ATTRIBUTES) {
            Sleep(1);
            continue;
        }
        // Each round that meets the script is counted. Without this, a thread that came too late
        // would look like a script that withstood it.
        ++a.seen;
        // The thread allows all kinds of sharing itself, so a refusal comes from how the other
        // side opened the script.
        win32::FileHandle file(CreateFileW(a.script.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        DWORD written = 0;
        // Cutting the file at the new end matters when the old script is longer: its tail would
        // otherwise follow the new lines.
        if (file && ::WriteFile(file.get(), a.bytes.data(), static_cast<DWORD>(a.bytes.size()), &written, nullptr))
            SetEndOfFile(file.get());
        // The thread's own handle is closed first, so that it is not what makes the replacement
        // below fail.
        file.reset();
        MoveFileExW(a.spare.c_str(), a.script.c_str(), MOVEFILE_REPLACE_EXISTING);
        Sleep(2);
    }
    return 0;
}

}  // namespace

// Values naming live programs inside folders whose names hold a known
// extension (App.DLLs, Some.Exec, old.dllcache) are not stale; stale ones
// of the same shapes beside them are.
TEST_F(RegScanTest, AnExtensionInsideAFolderNameDoesNotMakeALiveValueStale) {
    // In App.DLLs and old.dllcache a known extension is followed by more letters, and in Some.Exec
    // .exe is. A path cut at that point would name a file that does not exist.
    const wchar_t* folders[] = {L"App.DLLs", L"Some.Exec", L"old.dllcache"};
    for (const wchar_t* folder : folders) {
        MakeDirs(kLiveDir + L"\\" + folder);
        WriteFile(kLiveDir + L"\\" + folder + L"\\app.exe");
    }
    const std::wstring key = Key(L"Shapes");
    // Each of the three live values has an argument after the path, so the program has to be
    // separated from it before the look at the disk.
    SetString(HKEY_CURRENT_USER, key, L"LiveDlls", kLiveDir + L"\\App.DLLs\\app.exe -min");
    SetString(HKEY_CURRENT_USER, key, L"LiveExec", kLiveDir + L"\\Some.Exec\\app.exe -x");
    SetString(HKEY_CURRENT_USER, key, L"LiveCache", kLiveDir + L"\\old.dllcache\\app.exe -a");
    SetString(HKEY_CURRENT_USER, key, L"StaleDlls", kLiveDir + L"\\App.DLLs\\gone.exe -min");
    SetString(HKEY_CURRENT_USER, key, L"StaleExec", kLiveDir + L"\\Some.Exec\\gone.bat -x");

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // The paths must reach to gone.exe and gone.bat: cutting at the folder's extension would also
    // make these values stale, but with a wrong path.
    EXPECT_EQ(Lines(Values().Found()),
              (std::vector<std::wstring>{
                  L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Shapes\\StaleDlls = " + kLiveDir + L"\\App.DLLs\\gone.exe",
                  L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Shapes\\StaleExec = " + kLiveDir + L"\\Some.Exec\\gone.bat",
              }));
    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Removed, 2);
    // This is what a wrong cut would cost: values of programs that still exist would be deleted.
    for (const wchar_t* live : {L"LiveDlls", L"LiveExec", L"LiveCache"})
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, key, live)) << testing::PrintToString(std::wstring(live));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"StaleDlls"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"StaleExec"));
}

// Between the analysis and Remove a value may be pointed at a program that
// exists again, or be deleted by someone else: neither is touched, and the
// result says so per value.
TEST_F(RegScanTest, AValueChangedOrGoneSinceTheAnalysisIsLeftAlone) {
    const std::wstring key = Key(L"Moving");
    Stale(HKEY_CURRENT_USER, key, L"Repointed", L"C:\\Gone\\r.exe");
    Stale(HKEY_CURRENT_USER, key, L"Retyped", L"C:\\Gone\\t.exe");
    Stale(HKEY_CURRENT_USER, key, L"Deleted", L"C:\\Gone\\d.exe");
    Stale(HKEY_CURRENT_USER, key, L"Still", L"C:\\Gone\\s.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // All four are stale at the analysis, so the different outcomes below come from what happens
    // after it.
    ASSERT_EQ(Values().Count(), 4);

    SetString(HKEY_CURRENT_USER, key, L"Repointed", kLiveDir + L"\\live.exe");
    // The text stays the same and only the type changes, which must count as a change too.
    SetString(HKEY_CURRENT_USER, key, L"Retyped", L"C:\\Gone\\t.exe", REG_EXPAND_SZ);
    win32::RegKey handle;
    // The right to set values is also the right to delete them, so no wider access is asked for.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, handle.put()), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueW(handle.get(), L"Deleted"), ERROR_SUCCESS);

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Removed, 1);
    // The new data must be untouched byte for byte. The expected bytes include the terminating
    // null, hence the size of text.size() + 1.
    EXPECT_EQ(Raw(HKEY_CURRENT_USER, key, L"Repointed"),
              (RawValue{REG_SZ, [&] {
                            const std::wstring text = kLiveDir + L"\\live.exe";
                            const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
                            return std::vector<BYTE>(bytes, bytes + (text.size() + 1) * 2);
                        }()}));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, key, L"Retyped"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"Still"));
    // There is an outcome for each value found, not just for the one removed, so a caller can
    // account for the whole list.
    ASSERT_EQ(result.Values.size(), 4u);
    const std::wstring prefix = L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Moving\\";
    const std::map<std::wstring, RegValueOutcome> expected = {
        {prefix + L"Repointed = C:\\Gone\\r.exe", RegValueOutcome::ChangedSinceAnalysis},
        {prefix + L"Retyped = C:\\Gone\\t.exe", RegValueOutcome::ChangedSinceAnalysis},
        {prefix + L"Deleted = C:\\Gone\\d.exe", RegValueOutcome::GoneSinceAnalysis},
        {prefix + L"Still = C:\\Gone\\s.exe", RegValueOutcome::Removed}};
    std::map<std::wstring, RegValueOutcome> outcomes;
    for (const auto& value : result.Values) outcomes[value.Description] = value.Outcome;
    EXPECT_EQ(outcomes, expected);
    // Neither the script nor the backup names the values left alone.
    const std::vector<std::wstring> script = ReadUtf16Lines(RegScriptPath(where_));
    // Two header lines and the three lines of the single value that was still as analysed make 5.
    EXPECT_EQ(script.size(), 5u);
    EXPECT_EQ(std::count(script.begin(), script.end(), L"\"Still\"=-"), 1);

    // Nothing left to remove: nothing is written or imported.
    Stale(HKEY_CURRENT_USER, key, L"Again", L"C:\\Gone\\a.exe");
    // Reset empties the list of the first analysis. Of the four old names only Retyped is
    // collected again: Repointed is live, and Deleted and Still are gone.
    Values().Reset();
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 2);  // Again and Retyped, both stale as they now stand
    // The first commit left its script there, so it is removed to let the last check speak about
    // the second commit alone.
    DeleteFileW(RegScriptPath(where_).c_str());
    SetString(HKEY_CURRENT_USER, key, L"Again", kLiveDir + L"\\live.exe");
    SetString(HKEY_CURRENT_USER, key, L"Retyped", kLiveDir + L"\\live.exe");
    const RegCommitResult none = Values().Commit();
    // NothingLeft differs from NothingFound: the analysis had collected values, but none of them
    // could be removed any more.
    EXPECT_EQ(none.Status, RegCommitStatus::NothingLeft);
    EXPECT_EQ(none.Removed, 0);
    EXPECT_FALSE(IsFile(RegScriptPath(where_)));
}

// From its writing until reg.exe has finished, nobody else can write, replace,
// rename or delete the script: a swap in that time would have another
// script imported.
TEST_F(RegScanTest, TheScriptCannotBeSwappedBeforeTheImport) {
    // The key lies below the fixture key, so TearDown removes it if the swap should ever succeed.
    const std::wstring injected = L"SOFTWARE\\VesperlockRegTests\\Injected";
    Stale(HKEY_CURRENT_USER, Key(L"Swap"), L"Gone", L"C:\\Gone\\g.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 1);

    SwapAttempt attempt;
    attempt.script = RegScriptPath(where_);
    // A second copy of the other script stands ready for the attempt to move it over the real one.
    attempt.spare = RegScriptPath(where_) + L".spare";
    // This is a complete script that would create a key. If it were imported at any moment, that
    // key would stay as proof.
    std::vector<std::wstring> evil = {L"Windows Registry Editor Version 5.00", L"",
                                      L"[HKEY_CURRENT_USER\\" + injected + L"]", L"\"x\"=\"y\"", L""};
    attempt.bytes = base::Utf16LeTextFile(evil);
    WriteFile(attempt.spare, attempt.bytes);
    // The thread runs before the commit starts, so that it is already watching when the script is
    // written.
    win32::KernelHandle thread(CreateThread(nullptr, 0, TrySwappingTheScript, &attempt, 0, nullptr));
    ASSERT_TRUE(thread);
    const RegCommitResult result = Values().Commit();
    // The thread is stopped and waited for before its counter is read and before the object it
    // uses goes out of scope.
    attempt.stop = true;
    WaitForSingleObject(thread.get(), 20000);

    // At least one round must have met the script; otherwise the test has shown nothing about a
    // swap.
    EXPECT_GT(attempt.seen, 0) << "the watcher never saw the script";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, injected)) << "a key of the other program's choice was imported";
    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, Key(L"Swap"), L"Gone"));
    DeleteFileW(attempt.spare.c_str());
}

// A value name with a null in it (possible through the native API) cannot be
// one line of a script: it is passed over like a name with a line break, and
// the stale values after it are still listed and removed.
TEST_F(RegScanTest, ANameWithANullIsPassedOverAndTheValuesAfterItStillGo) {
    const std::wstring key = Key(L"Nul");
    Stale(HKEY_CURRENT_USER, key, L"a first", L"C:\\Gone\\1.exe");
    // The length is given because a string made from the literal alone would end at the null and
    // be just "b".
    const std::wstring nulName(L"b\0hidden", 8);
    ASSERT_TRUE(SetValueWithNullInName(key, nulName, L"C:\\Gone\\2.exe"));
    // The first and the last value stand on either side of the name with the null, so a walk that
    // ends at that name would miss one of them.
    Stale(HKEY_CURRENT_USER, key, L"c last", L"C:\\Gone\\3.exe");

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    const std::wstring prefix = L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Nul\\";
    std::vector<std::wstring> found = Lines(Values().Found());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::wstring>{prefix + L"a first = C:\\Gone\\1.exe", prefix + L"c last = C:\\Gone\\3.exe"}));

    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Removed, 2);
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"a first"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"c last"));
    // The hidden value is looked up by its full name through enumeration, because the usual calls
    // take names that end at the first null.
    EXPECT_TRUE(ValueWithNullInNameExists(key, nulName));
}

namespace {

// The file look-ups' system calls, refusing every path under one folder with
// one error, as a folder the user may not read, a locked or not-ready drive
// or a failing network does. Wine runs the tests as a user whom no folder
// refuses, so the refusal comes through the calls.
struct Refusal {
    // With this member empty nothing is refused, which is the state the tests have to restore.
    std::wstring under;
    DWORD error = ERROR_ACCESS_DENIED;
};
// The replaced calls are plain function pointers without a context, so the refusal has to be
// global. It lasts until it is cleared.
Refusal g_refusal;

bool IsRefused(LPCWSTR path) {
    return !g_refusal.under.empty() && _wcsnicmp(path, g_refusal.under.c_str(), g_refusal.under.size()) == 0;
}
DWORD WINAPI RefusingAttributes(LPCWSTR path) {
    // Paths outside the refused folder go to the real system, so one scan meets refused and
    // ordinary files side by side.
    if (!IsRefused(path)) return GetFileAttributesW(path);
    SetLastError(g_refusal.error);
    return INVALID_FILE_ATTRIBUTES;
}
HANDLE WINAPI RefusingFindFirst(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!IsRefused(pattern)) return FindFirstFileW(pattern, data);
    // The error is set just before the return, since the caller tells "not found" from "could not
    // look" by the thread's last error.
    SetLastError(g_refusal.error);
    return INVALID_HANDLE_VALUE;
}
HANDLE WINAPI RefusingOpen(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD how,
                           DWORD flags, HANDLE model) {
    if (!IsRefused(path)) return CreateFileW(path, access, share, security, how, flags, model);
    SetLastError(g_refusal.error);
    return INVALID_HANDLE_VALUE;
}
// FindNextFileW is the real one: a refused search yields no handle, so there is never a listing to
// continue.
const FileSystemCalls kRefusingCalls{&RefusingAttributes, &RefusingFindFirst, &FindNextFileW, &RefusingOpen};

std::vector<std::wstring> Sorted(std::vector<std::wstring> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// "Could not look" is not "absent": a value whose file lies where the look
// fails (no right to read the folder, a drive not ready, a network error) is
// kept, whether the file is there or not, also when the folder's listing is
// asked; only "not found" makes a file absent. A search folder that cannot
// be read leaves every value unknown.
TEST_F(RegScanTest, AFileThatCannotBeLookedAtIsNotAbsent) {
    const std::wstring locked = kLiveDir + L"\\Locked\\";
    // One file really exists below the refused folder, while the other values name files that do
    // not. All must be treated alike, since neither case can be seen.
    WriteFile(locked + L"App\\app.exe");
    const std::wstring key = Key(L"Locked");
    SetString(HKEY_CURRENT_USER, key, L"Present", locked + L"App\\app.exe");
    SetString(HKEY_CURRENT_USER, key, L"Missing", locked + L"App\\gone.exe");
    SetString(HKEY_CURRENT_USER, key, L"Arguments", locked + L"App\\other.exe -x");
    SetString(HKEY_CURRENT_USER, key, L"Deeper", locked + L"Gone\\tool.exe");
    // This value lies outside the refused folder and must be collected each time. It shows that
    // the scan did not simply stop at the first refusal.
    Stale(HKEY_CURRENT_USER, key, L"Control", L"C:\\Gone\\g.exe");
    const std::wstring control = L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Locked\\Control = C:\\Gone\\g.exe";

    // None of these errors says that the file is missing, so each of the six must lead to the same
    // result.
    for (DWORD error : {DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_NOT_READY), DWORD(ERROR_BAD_NETPATH),
                        DWORD(ERROR_NETWORK_UNREACHABLE), DWORD(ERROR_INVALID_NAME), DWORD(ERROR_SHARING_VIOLATION)}) {
        SCOPED_TRACE(error);
        g_refusal = {locked, error};
        StaleValues values(where_, pass_, [] { return std::wstring(L"C"); }, kRefusingCalls);
        // A pass of file checks given by the caller and one made by the scan itself must come to
        // the same answer, so both are tried with each error.
        FileCheckPass checks(kRefusingCalls);
        values.ScanKey(HKEY_CURRENT_USER, kFixturePath, &checks);
        EXPECT_EQ(Lines(values.Found()), std::vector<std::wstring>{control});
        // The list is emptied between the scans; otherwise the second would add the control value
        // again.
        values.Reset();
        values.ScanKey(HKEY_CURRENT_USER, kFixturePath);  // with a pass of its own
        EXPECT_EQ(Lines(values.Found()), std::vector<std::wstring>{control});
    }

    // The refusal moves from the values' own folder to a search folder. The program could be there
    // under its name, so even the control value, whose own path is surely missing, becomes
    // uncertain.
    g_refusal = {L"C:\\vltests\\scratch\\netpath\\", ERROR_BAD_NETPATH};
    where_.SearchDirs.Add(L"C:\\vltests\\scratch\\netpath\\");
    StaleValues values(where_, pass_, [] { return std::wstring(L"C"); }, kRefusingCalls);
    values.ScanKey(HKEY_CURRENT_USER, kFixturePath);
    EXPECT_EQ(values.Count(), 0) << "a search folder that could not be read answered for the name";
    // The refusal is global and would otherwise still be in force for the tests that follow.
    g_refusal = {};
}

// Between the analysis and Remove a program may come back (reinstalled) or
// its file may become impossible to look at: the removal asks again, with a
// fresh look at the folders, and leaves such a value alone with its reason.
TEST_F(RegScanTest, AValueWhoseFileIsBackBeforeTheImportIsLeftAlone) {
    const std::wstring key = Key(L"Back");
    const std::wstring acme = kLiveDir + L"\\Acme\\acme.exe";  // its folder is missing at the analysis
    Stale(HKEY_CURRENT_USER, key, L"Reinstalled", acme + L" -tray");
    Stale(HKEY_CURRENT_USER, key, L"Listed", kLiveDir + L"\\back.exe");  // its folder was listed by the analysis
    Stale(HKEY_CURRENT_USER, key, L"Second", kLiveDir + L"\\second.exe");
    // Nothing is refused at this point and the folder does not exist, so the value is collected as
    // stale. The refusal comes only before the commit.
    Stale(HKEY_CURRENT_USER, key, L"Locked", kLiveDir + L"\\Locked\\locked.exe");
    Stale(HKEY_CURRENT_USER, key, L"Gone", kLiveDir + L"\\gone.exe");
    StaleValues values(where_, pass_, [] { return std::wstring(L"C"); }, kRefusingCalls);
    FileCheckPass checks(kRefusingCalls);
    // The scan shares the caller's file checks, while the commit below is not given them, so an
    // old listing cannot answer for it.
    values.ScanKey(HKEY_CURRENT_USER, kFixturePath, &checks);
    ASSERT_EQ(values.Count(), 5);

    WriteFile(acme);
    // The folder was read when this file was not there. A commit that relied on that listing would
    // still take the file for missing and delete the value.
    WriteFile(kLiveDir + L"\\back.exe");
    g_refusal = {kLiveDir + L"\\Locked\\", ERROR_ACCESS_DENIED};
    CategoryReport report;
    const RegCommitResult result = values.Commit(&report);
    // The refusal ends right after the commit, before any check can end the test and leave it in
    // force.
    g_refusal = {};

    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    // Second and Gone are removed. The other three values of the five are each left alone.
    EXPECT_EQ(result.Removed, 2);
    for (const wchar_t* kept : {L"Reinstalled", L"Listed", L"Locked"})
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, key, kept)) << testing::PrintToString(std::wstring(kept));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"Second"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, key, L"Gone"));
    const std::vector<std::wstring> script = ReadUtf16Lines(RegScriptPath(where_));
    // Two header lines and three lines for each of the two removed values make 8, so the values
    // left alone are not in the script.
    EXPECT_EQ(script.size(), 2u + 2 * 3);
    const std::wstring keyText = L"HKEY_CURRENT_USER" + kFixturePath + L"Back";
    std::map<std::wstring, NotRemovedReason> reasons;
    for (const auto& item : report.NotRemoved) reasons[item.What] = item.Reason;
    // The file that cannot be looked at gets the same reason as the files that came back, so
    // FilePresentAgain also covers the uncertain case.
    EXPECT_EQ(reasons, (std::map<std::wstring, NotRemovedReason>{
                           {keyText + L"\\Reinstalled", NotRemovedReason::FilePresentAgain},
                           {keyText + L"\\Listed", NotRemovedReason::FilePresentAgain},
                           {keyText + L"\\Locked", NotRemovedReason::FilePresentAgain}}));
    EXPECT_EQ(std::wstring(ReasonText(NotRemovedReason::FilePresentAgain)), L"its file is present again");
    EXPECT_EQ(report.RemovedValues.size(), 2u);
}

// With the programs present, a command line whose program path holds a
// blank after an extension keeps its value; the same shapes naming nothing
// that exists are stale. A value naming a file a program will create, in a
// folder that exists, is a setting; in a folder that is gone, or naming a
// program file, it is stale. The import deletes exactly the stale ones.
TEST_F(RegScanTest, OnlyValuesOfProgramsSurelyGoneAreCollected) {
    const std::wstring tools = kLiveDir + L"\\Tools\\";
    const std::wstring data = kLiveDir + L"\\ProgramData\\Acme\\";
    const std::wstring docs = kLiveDir + L"\\users\\me\\Documents\\";
    // The folder names hold an extension followed by a blank, so a path cut after Old.exe would
    // look like a program with arguments.
    for (const wchar_t* file : {L"Old.exe Backup\\tool.exe", L"Setup.exe files\\inst.exe", L"My.dll tools\\t.exe"})
        WriteFile(tools + file);
    // The folder skins exists but dark.xml in it does not. The same file name in the missing
    // folder oldskins is the opposite case.
    MakeDirs(data + L"skins");
    MakeDirs(docs);
    struct Case {
        const wchar_t* name;
        std::wstring text;
        std::wstring path;  // described when collected; empty when kept
    };
    // Neighbouring rows differ in one point. backup.log is kept in an existing folder and stale in
    // a missing one, and in that existing folder acme.exe is stale all the same. When no reading
    // of a command line exists, the path described ends at the first extension, as in Old.exe.
    const Case cases[] = {
        {L"Backup", tools + L"Old.exe Backup\\tool.exe -x", L""},
        {L"Setup", tools + L"Setup.exe files\\inst.exe -silent", L""},
        {L"Dll", tools + L"My.dll tools\\t.exe -q", L""},
        {L"GoneBackup", tools + L"Old.exe Gone\\tool.exe -x", tools + L"Old.exe"},
        {L"GoneDll", tools + L"My.dll gone\\t.exe -q", tools + L"My.dll"},
        {L"LogFile", data + L"backup.log", L""},
        {L"ExportFile", docs + L"export.csv", L""},
        {L"Theme", data + L"skins\\dark.xml", L""},
        {L"Program", data + L"acme.exe", data + L"acme.exe"},
        {L"Installer", data + L"setup.msi", data + L"setup.msi"},
        {L"GoneFolderLog", kLiveDir + L"\\ProgramData\\Gone\\backup.log", kLiveDir + L"\\ProgramData\\Gone\\backup.log"},
        {L"GoneSkin", data + L"oldskins\\dark.xml", data + L"oldskins\\dark.xml"},
        {L"Player", L"C:\\Old\\player.exe -min", L"C:\\Old\\player.exe"},
    };
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        SetString(HKEY_CURRENT_USER, Key(L"Trust"), c.name, c.text);
        if (!c.path.empty())
            expected.push_back(L"Missing program: HKEY_CURRENT_USER" + kFixturePath + L"Trust\\" + c.name + L" = " + c.path);
    }

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    EXPECT_EQ(Sorted(Lines(Values().Found())), Sorted(expected));
    const RegCommitResult result = Values().Commit();
    // Seven of the 13 rows have a path, so seven values are removed and six stay.
    EXPECT_EQ(result.Removed, static_cast<int>(expected.size()));
    for (const auto& c : cases)
        EXPECT_EQ(Exists(HKEY_CURRENT_USER, Key(L"Trust"), c.name), c.path.empty()) << testing::PrintToString(std::wstring(c.name));
}

// A stale value on the keep list (its Key\Name in any letter case) is not
// collected but counted; the others are. A new scan counts afresh.
TEST_F(RegScanTest, KeptValuesAreLeftOutAndCounted) {
    Stale(HKEY_CURRENT_USER, Key(L"Tool"), L"Player", L"C:\\Gone\\player.exe");
    Stale(HKEY_CURRENT_USER, Key(L"Tool"), L"", L"C:\\Gone\\default.exe");
    Stale(HKEY_CURRENT_USER, Key(L"Tool"), L"Viewer", L"C:\\Gone\\viewer.exe");
    // This value has the same name and file as a kept one but lies in a subkey. It must be
    // collected, since a kept value covers its own key only.
    Stale(HKEY_CURRENT_USER, Key(L"Tool\\Sub"), L"Player", L"C:\\Gone\\player.exe");
    const std::wstring tool = L"HKEY_CURRENT_USER" + kFixturePath + L"Tool";
    // The first entry has the key in capitals and the name in small letters, so it matches only if
    // case is ignored. The second names the default value as (default), although its real name is
    // empty.
    const KeepList keep({{KeepKind::Value, base::UpperAscii(tool) + L"\\player"},
                         {KeepKind::Value, tool + L"\\(default)"},
                         {KeepKind::Folder, L"C:\\Gone"}},  // keeps files, not the values naming them
                        &LongPathName);

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath, nullptr, &keep);

    // The two matches are Tool\Player and the default value of Tool. The folder entry adds none,
    // although all four values name files in that folder.
    EXPECT_EQ(Values().KeptCount(), 2);
    std::vector<std::wstring> found;
    for (int i = 0; i < Values().Count(); ++i) found.push_back(Values().ValueText(i));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::wstring>{tool + L"\\Sub\\Player", tool + L"\\Viewer"}));
    // The index is one past the last value, and asking for it gives an empty text.
    EXPECT_EQ(Values().ValueText(Values().Count()), L"");

    Values().Reset();
    // The count of kept values goes back to zero with Reset, so counts do not add up over several
    // analyses.
    EXPECT_EQ(Values().KeptCount(), 0);
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    EXPECT_EQ(Values().Count(), 4) << "without a keep list every stale value is collected";
}

// Values the user unticked stay, are in neither the script nor the undo
// backup, and are reported as kept by the user.
TEST_F(RegScanTest, UntickedValuesSurviveTheCommitAndStayOutOfTheBackup) {
    Stale(HKEY_CURRENT_USER, Key(L"Tool"), L"Mine", L"C:\\Gone\\mine.exe");
    Stale(HKEY_CURRENT_USER, Key(L"Tool"), L"Gone", L"C:\\Gone\\gone.exe");
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    ASSERT_EQ(Values().Count(), 2);
    const std::wstring mine = L"HKEY_CURRENT_USER" + kFixturePath + L"Tool\\Mine";
    ItemTicks ticks;
    // Ticks are kept by the index in the found list, so they apply to this analysis only. The loop
    // finds the index by text because the order is not assumed.
    for (int i = 0; i < Values().Count(); ++i)
        if (Values().ValueText(i) == mine) ticks.Set(i, false);
    // The value that was not touched still counts as ticked: an entry starts out ticked.
    ASSERT_EQ(ticks.UntickedCount(), 1);

    CategoryReport report;
    const RegCommitResult result = Values().Commit(&report, &ticks);

    EXPECT_EQ(result.Status, RegCommitStatus::Imported);
    EXPECT_EQ(result.Removed, 1);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Tool"), L"Mine"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, Key(L"Tool"), L"Gone"));
    EXPECT_EQ(report.KeptByUser, std::vector<std::wstring>{mine});
    // An unticked value is reported as kept by the user and not as a failed removal, so the two
    // lists do not overlap.
    EXPECT_TRUE(report.NotRemoved.empty());
    ASSERT_EQ(report.RemovedValues.size(), 1u);
    EXPECT_EQ(report.RemovedValues[0].Name, L"Gone");
    for (const std::wstring& line : ReadUtf16Lines(result.BackupPath))
        EXPECT_EQ(line.find(L"Mine"), std::wstring::npos) << "the undo backup holds only what was removed";
    for (const std::wstring& line : ReadUtf16Lines(RegScriptPath(where_)))
        EXPECT_EQ(line.find(L"Mine"), std::wstring::npos) << "the script deletes only what stayed ticked";

    // Everything unticked: nothing is imported and no backup is written.
    RemoveTree(RegBackupDir());
    // The script and backups of the first commit are removed, so the checks below speak about the
    // second commit alone.
    DeleteFileW(RegScriptPath(where_).c_str());
    Values().Reset();
    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // Only the value kept before is left, and the earlier choice is not remembered: it is
    // collected again.
    ASSERT_EQ(Values().Count(), 1);
    ItemTicks none;
    none.SetAll(Values().Count(), false);
    CategoryReport untouched;
    const RegCommitResult nothing = Values().Commit(&untouched, &none);
    // With each value unticked the result is the same as for an empty analysis, although one value
    // is still in the list.
    EXPECT_EQ(nothing.Status, RegCommitStatus::NothingFound);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Tool"), L"Mine"));
    EXPECT_EQ(untouched.KeptByUser, std::vector<std::wstring>{mine});
    EXPECT_TRUE(BackupFiles().empty());
}

// A link leads the walk into a key it leaves out (one with an excluded word,
// the machine's Run key): the walk does not follow it, and a key that
// becomes such a link after the analysis stops the removal below it, which
// reg.exe would otherwise carry out wherever the link leads.
TEST_F(RegScanTest, ARegistryLinkIsNeitherWalkedNorRemovedThrough) {
    // The key contains the word Microsoft, one the walk leaves out, so a value in it could be
    // reached only through a link from another key.
    const std::wstring hidden = L"Software\\Microsoft\\VesperlockRegTestsHidden";
    Stale(HKEY_LOCAL_MACHINE, hidden, L"Gone", L"C:\\Old\\gone.exe");
    // Before the links: a volatile key's parent made with it would take no plain keys.
    Stale(HKEY_CURRENT_USER, Key(L"Swap"), L"Gone", L"C:\\Old\\gone.exe");
    MakeRegistryLink(Key(L"Door"), hidden);
    // The value must be readable through the link. Otherwise the link would not work, and a walk
    // that ignores it would prove nothing.
    ASSERT_TRUE(Exists(HKEY_CURRENT_USER, Key(L"Door"), L"Gone")) << "the link is not followed";

    Values().ScanKey(HKEY_CURRENT_USER, kFixturePath);
    // Only the plain key Swap is reported. A line for Door would mean that the link had been
    // followed.
    EXPECT_EQ(Lines(Values().Found()), (std::vector<std::wstring>{L"Missing program: HKEY_CURRENT_USER" + kFixturePath +
                                                                 L"Swap\\Gone = C:\\Old\\gone.exe"}))
        << "the walk went through the link";

    // The plain key where the value was found becomes a link to the hidden
    // key with the same value: nothing is removed, there or anywhere.
    DeleteTree(HKEY_CURRENT_USER, Key(L"Swap"));
    // The hidden key holds the same name and text as the deleted one, so comparing the data alone
    // would find no change. The link itself has to be noticed.
    MakeRegistryLink(Key(L"Swap"), hidden);
    const RegCommitResult result = Values().Commit();
    EXPECT_EQ(result.Removed, 0);
    ASSERT_EQ(result.Values.size(), 1u);
    // A key that has become a link is reported like a changed value, so the caller needs no
    // separate case for it.
    EXPECT_EQ(result.Values[0].Outcome, RegValueOutcome::ChangedSinceAnalysis);
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, hidden, L"Gone")) << "removed through the link";
    // The hidden key lies outside the fixture keys, so TearDown does not remove it and the test
    // has to.
    DeleteTree(HKEY_LOCAL_MACHINE, hidden);
}
