// Reading the undo backups back.
#include <gtest/gtest.h>

#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/RegBackupText.h"

namespace {

// Checks that a registry backup is read back only in the exact form the removal writes, and that a
// well-formed one is still refused when it holds a value no removal takes. Values go through
// RegBackupScript and Utf16LeTextFile to become file bytes; DecodeBackupBytes turns these into
// text and ParseRegBackup turns the text into values, and either step can refuse the whole file.
// What was parsed is then judged by NeverRemovedReason for one value and BackupRefusal for a list,
// both under the same RestoreRules. File names are tested apart from contents, since the stamp and
// the sort order come from the name alone.
constexpr uint32_t kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7;

// Gives registry string data as raw bytes, low byte first, so L"C:" becomes 43 00 3a 00. Nulls
// inside the text are kept because the view carries its length; a caller must therefore build such
// text with an explicit count, or it would end at the first null.
std::vector<uint8_t> Utf16(std::wstring_view text, bool terminated = true) {
    std::vector<uint8_t> data;
    for (wchar_t ch : text) {
        data.push_back(static_cast<uint8_t>(ch & 0xFF));
        data.push_back(static_cast<uint8_t>(ch >> 8));
    }
    // The closing null is one UTF-16 unit, hence two bytes. Text that already ends in a null gets
    // a second one, which is how the TwoNulls case and the end of the Multi list come about.
    if (terminated) data.insert(data.end(), {0, 0});
    return data;
}

// The arguments most cases vary come first, so the order differs from the fields of BackupValue. A
// key starts and ends with a backslash, because the root's name is put directly before it and the
// value's name directly after it in the refusal reasons.
BackupValue Value(std::wstring name, uint32_t type, std::vector<uint8_t> data,
                  RegRoot root = RegRoot::CurrentUser, std::wstring key = L"\\Software\\Fabrikam\\Tool\\") {
    return {root, std::move(key), std::move(name), type, std::move(data)};
}

// The bytes of a backup file as the removal writes it.
std::string FileOf(const std::vector<BackupValue>& values) {
    return base::Utf16LeTextFile(RegBackupScript(values));
}

// Nothing comes back if either step refuses: the bytes are not the writer's encoding, or a line is
// not one of its lines. A list that is present but empty is a success, so callers must not take
// the two for the same.
std::optional<std::vector<BackupValue>> ParseFile(const std::string& bytes) {
    const auto text = DecodeBackupBytes(bytes);
    if (!text) return std::nullopt;
    return ParseRegBackup(*text);
}

// Encodes hand-written lines with the same function the real backups use, so the cases can
// concentrate on what the lines say; wrong bytes have a test of their own.
std::optional<std::vector<BackupValue>> ParseLines(const std::vector<std::wstring>& lines) {
    return ParseFile(base::Utf16LeTextFile(lines));
}

TEST(RegBackupText, EveryValueKindTheWriterMakesComesBackAsWritten) {
    // Each entry has to survive unchanged, type and bytes included. Number holds 78 56 34 12,
    // which is 0x12345678 with the low byte first, and OddBytes ends in half a UTF-16 unit, so it
    // cannot be written as quoted text. Two entries are named Path but lie under different keys,
    // so they are not duplicates when all are put in one file.
    const std::vector<BackupValue> cases = {
        Value(L"Path", kSz, Utf16(L"C:\\Program Files\\Old\\old.exe")),
        Value(L"", kSz, Utf16(L"C:\\Old\\default.exe")),                         // the default value, "@"
        Value(L"say \"hi\" \\ there", kSz, Utf16(L"C:\\a \"b\"\\c.exe")),         // escapes in name and text
        Value(L"=[x]", kSz, Utf16(L"=\"=")),                                    // '=' and brackets inside quotes
        Value(L"Expand", kExpandSz, Utf16(L"%ProgramFiles%\\Old\\old.exe")),    // hex(2)
        Value(L"NoNull", kSz, Utf16(L"C:\\x.exe", false)),                      // odd string: hex(1)
        Value(L"TwoNulls", kSz, Utf16(std::wstring(L"C:\\x.exe\0", 9))),        // hex(1) too
        Value(L"OddBytes", kSz, {0x43, 0x00, 0x3A}),
        Value(L"Lines", kSz, Utf16(L"C:\\a\r\nb.exe")),                         // a line break: hex(1)
        Value(L"Blob", kBinary, {0x00, 0xff, 0x10, 0xab}),
        Value(L"Number", kDword, {0x78, 0x56, 0x34, 0x12}),
        Value(L"Multi", kMultiSz, Utf16(std::wstring(L"a\0b\0", 4))),
        Value(L"Empty", kSz, {}),                                               // "hex(1):" with no bytes
        Value(L"None", 0, {}),                                                  // hex(0):
        Value(L"Custom", 0x20000, {1, 2, 3}),                                   // a type of its own
        Value(L"Unicode \u00e9\u4e2d", kSz, Utf16(L"C:\\\u00dcbel\\\u4e2d.exe")),
        Value(L"Machine", kSz, Utf16(L"C:\\m.exe"), RegRoot::LocalMachine, L"\\SOFTWARE\\Wow6432Node\\V\\"),
        Value(L"Path", kSz, Utf16(L"C:\\other.exe"), RegRoot::CurrentUser, L"\\Software\\Other key [1]\\"),
    };
    for (const BackupValue& value : cases) {
        // Index 3 is the value's own line: the header, a blank line and the key line come before
        // it. A failure then shows the text that did not read back.
        SCOPED_TRACE(testing::PrintToString(RegBackupScript({value})[3]));
        const auto parsed = ParseFile(FileOf({value}));
        // The assertion has to stop the test here, since the next lines look inside the result.
        ASSERT_TRUE(parsed);
        ASSERT_EQ(parsed->size(), 1u);
        EXPECT_EQ(parsed->front(), value);
    }
    const auto all = ParseFile(FileOf(cases));
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, cases) << "all in one file, in the file's order";
}

// A backup that holds nothing is valid and gives an empty list, which is a different answer from
// the refusal the next test expects.
TEST(RegBackupText, AHeaderWithoutValuesIsAnEmptyBackup) {
    const auto parsed = ParseLines({L"Windows Registry Editor Version 5.00", L""});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->empty());
}

TEST(RegBackupText, AnythingTheWriterDoesNotMakeRefusesTheWholeBackup) {
    const std::wstring header = L"Windows Registry Editor Version 5.00";
    const std::wstring key = L"[HKEY_CURRENT_USER\\Software\\Fabrikam\\]";
    // As text in the file this reads "Path"="C:\\old.exe", with the backslash doubled by the
    // escaping. It is a valid line, so it can stand beside the faulty one in many of the cases.
    const std::wstring good = L"\"Path\"=\"C:\\\\old.exe\"";
    struct Case {
        const char* what;
        std::vector<std::wstring> lines;
    };
    // In the first case a good value comes before the deletion line, so returning the values read
    // so far would fail the test. The hex cases show that a value has one accepted spelling: 0a
    // but not 0A, hex(3) but not hex(03). The last case repeats Path as PATH under the same key
    // with another text, so names must be compared without regard to case.
    const std::vector<Case> cases = {
        {"a deletion line", {header, L"", key, good, L"", key, L"\"Other\"=-", L""}},
        {"the default value's deletion", {header, L"", key, L"@=-", L""}},
        {"a key deletion", {header, L"", L"[-HKEY_CURRENT_USER\\Software\\Fabrikam\\]", L""}},
        {"another root", {header, L"", L"[HKEY_CLASSES_ROOT\\exefile\\]", good, L""}},
        {"a root's short name", {header, L"", L"[HKCU\\Software\\Fabrikam\\]", good, L""}},
        {"a root without a key", {header, L"", L"[HKEY_CURRENT_USER\\]", good, L""}},
        {"a key outside SOFTWARE", {header, L"", L"[HKEY_CURRENT_USER\\Environment\\]", good, L""}},
        {"a key beside SOFTWARE", {header, L"", L"[HKEY_LOCAL_MACHINE\\SOFTWAREX\\Tool\\]", good, L""}},
        {"a key without its trailing backslash", {header, L"", L"[HKEY_CURRENT_USER\\Software\\Fabrikam]", good}},
        {"an empty key name", {header, L"", L"[HKEY_CURRENT_USER\\Software\\\\Fabrikam\\]", good}},
        {"an unclosed key line", {header, L"", L"[HKEY_CURRENT_USER\\Software\\", good}},
        {"a value before any key", {header, L"", good, L""}},
        {"no header", {key, good, L""}},
        {"another header", {L"REGEDIT4", L"", key, good, L""}},
        {"a comment", {header, L"", L"; made by hand", key, good, L""}},
        {"dword form", {header, L"", key, L"\"N\"=dword:00000001", L""}},
        {"plain hex form", {header, L"", key, L"\"N\"=hex:01,02", L""}},
        {"upper-case hex", {header, L"", key, L"\"N\"=hex(3):0A", L""}},
        {"a type with a leading zero", {header, L"", key, L"\"N\"=hex(03):0a", L""}},
        {"a one-digit byte", {header, L"", key, L"\"N\"=hex(3):a,0b", L""}},
        {"a trailing comma", {header, L"", key, L"\"N\"=hex(3):0a,", L""}},
        {"a continuation line", {header, L"", key, L"\"N\"=hex(3):0a,\\", L"  0b", L""}},
        {"spaces between bytes", {header, L"", key, L"\"N\"=hex(3):0a, 0b", L""}},
        {"an unclosed name", {header, L"", key, L"\"N=\"x\"", L""}},
        {"an unclosed text", {header, L"", key, L"\"N\"=\"C:\\\\x.exe", L""}},
        {"an escape the writer does not make", {header, L"", key, L"\"N\"=\"a\\nb\"", L""}},
        {"text after the string", {header, L"", key, L"\"N\"=\"a\" ", L""}},
        {"an empty quoted name", {header, L"", key, L"\"\"=\"a\"", L""}},
        {"no '='", {header, L"", key, L"\"N\" \"a\"", L""}},
        {"a bare word", {header, L"", key, L"N=\"a\"", L""}},
        {"the same value twice", {header, L"", key, good, L"", key, L"\"PATH\"=\"C:\\\\new.exe\"", L""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseLines(c.lines));
    }
}

TEST(RegBackupText, OnlyTheWritersBytesAreText) {
    const std::string file = FileOf({Value(L"Path", kSz, Utf16(L"C:\\old.exe"))});
    // The untouched file must read first; otherwise the refusals below could come from the sample
    // itself and prove nothing about the changes made to it.
    ASSERT_TRUE(ParseFile(file));
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string bareLineFeeds = file;
    // Steps by two to stay on whole UTF-16 units, and stops while four bytes are left to compare.
    // Where 0d 00 0a 00 is found, the first two bytes go and 0a 00 stays; the next step then
    // passes over that line feed. The pattern needs its explicit length of 4, as it contains
    // nulls.
    for (size_t i = 0; i + 3 < bareLineFeeds.size(); i += 2)
        if (bareLineFeeds.compare(i, 4, std::string("\r\0\n\0", 4)) == 0) bareLineFeeds.erase(i, 2);
    // The cuts count bytes, not characters: the byte-order mark takes 2 and a line end takes 4.
    // Removing 8 from the end therefore drops the line ends of both the blank line and the value
    // line, while the null is inserted just before the final line end.
    const std::vector<Case> cases = {
        {"no byte-order mark", file.substr(2)},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + file.substr(2)},
        {"an odd number of bytes", file + "x"},
        {"no line end after the last line", file.substr(0, file.size() - 8)},  // the value line, without its blank line
        {"lines ended by line feeds only", bareLineFeeds},
        {"a null in the last line", file.substr(0, file.size() - 4) + std::string(2, '\0') + file.substr(file.size() - 4)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseFile(c.bytes));
    }
}

TEST(RegBackupText, StampsComeFromTheNameAndSortNewestFirst) {
    const auto stamp = RegBackupStamp(L"registry-20261215-184207.reg");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(*stamp, (BackupStamp{2026, 12, 15, 18, 42, 7}));
    EXPECT_TRUE(RegBackupStamp(L"REGISTRY-20261215-184207.REG")) << "names in any case, as the pruning has them";
    // The first four names have the right shape but an impossible part: month 13, day 0, hour 24
    // and minute 60. The fifth has the right number of digits with the hyphen one place too early,
    // and the last two lack the prefix and extension or the digits.
    for (const wchar_t* name : {L"registry-20261315-184207.reg", L"registry-20261200-184207.reg",
                                L"registry-20261215-244207.reg", L"registry-20261215-186007.reg",
                                L"registry-2026121-1842070.reg", L"clean-20261215-184207.txt", L"registry-.reg"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_FALSE(RegBackupStamp(name));
    }
    // Names without a valid stamp are left out, not sorted last: notes.txt and the one with month
    // 13 and day 99 both disappear. Within 15 December the time decides, so 184207 comes before
    // 090000.
    EXPECT_EQ(RegBackupsNewestFirst({L"registry-20251231-235959.reg", L"notes.txt", L"registry-20261215-184207.reg",
                                     L"registry-20261215-090000.reg", L"registry-20261399-000000.reg",
                                     L"registry-20260101-000000.reg"}),
              (std::vector<std::wstring>{L"registry-20261215-184207.reg", L"registry-20261215-090000.reg",
                                         L"registry-20260101-000000.reg", L"registry-20251231-235959.reg"}));
}

}  // namespace

// A backup in exactly the writer's form, planted by another program: each
// value it names is one the removal never takes, so the whole backup is
// refused, with the reason the Restore window shows.
TEST(RegBackupText, ABackupNamingWhatNoRemovalTakesIsRefusedWithItsReason) {
    // The Windows folder is fixed and the expansion hands its text back unchanged, so the verdicts
    // do not depend on the machine that runs the test.
    const RestoreRules rules{L"C:\\Windows\\", [](const std::wstring& text) { return text; }};
    const std::wstring run = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";
    const std::wstring ifeo =
        L"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\vlsethc.exe\\";
    const std::wstring settingsCommand = L"\\SOFTWARE\\Classes\\ms-settings\\Shell\\Open\\command\\";
    const std::wstring tool = L"\\SOFTWARE\\Fabrikam\\Tool\\";
    const std::wstring keep = L"\\Software\\Orrinvale\\Vesperlock\\Keep\\";
    struct Case {
        const char* what;
        BackupValue value;
        const wchar_t* reason;  // nothing: a removal could have taken it
    };
    // The reasons also fix which check speaks first. The keep list's text, Folder, is no path
    // either, yet the reason given is about the key. An empty value name is shown as (Default).
    // The last entry must remain one that a removal could take, with a key and name no refused
    // case shares, because the loop puts it in front of each refused value.
    const std::vector<Case> cases = {
        {"a Run entry", Value(L"Updater", kSz, Utf16(L"C:\\Tools\\evil.exe"), RegRoot::CurrentUser, run),
         L"it names a key the cleaning never looks at (HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
         L"Run\\Updater)"},
        {"an IFEO debugger", Value(L"Debugger", kSz, Utf16(L"C:\\Tools\\evil.exe"), RegRoot::LocalMachine, ifeo),
         L"it names a key the cleaning never looks at (HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\"
         L"CurrentVersion\\Image File Execution Options\\vlsethc.exe\\Debugger)"},
        {"a settings page's command", Value(L"", kSz, Utf16(L"C:\\Tools\\evil.exe"), RegRoot::CurrentUser,
                                            settingsCommand),
         L"it names a key the cleaning never looks at (HKEY_CURRENT_USER\\SOFTWARE\\Classes\\ms-settings\\Shell\\Open\\"
         L"command\\(Default))"},
        {"a DWORD", Value(L"Level", kDword, {1, 0, 0, 0}),
         L"it holds a value that is not text, which the cleaning never removes "
         L"(HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\Level)"},
        {"a multi-string", Value(L"List", kMultiSz, Utf16(std::wstring(L"C:\\a.exe\0C:\\b.exe\0", 18))),
         L"it holds a value that is not text, which the cleaning never removes "
         L"(HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\List)"},
        {"binary data", Value(L"Blob", kBinary, {0x43, 0x3a}),
         L"it holds a value that is not text, which the cleaning never removes "
         L"(HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\Blob)"},
        {"the program's keep list", Value(L"C:\\", kSz, Utf16(L"Folder"), RegRoot::CurrentUser, keep),
         L"it names Vesperlock's own settings (HKEY_CURRENT_USER\\Software\\Orrinvale\\Vesperlock\\Keep\\C:\\)"},
        {"text that is no path", Value(L"Mode", kSz, Utf16(L"fast")),
         L"its text does not name a program's path, which the cleaning never removes "
         L"(HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\Mode)"},
        {"a path inside Windows", Value(L"Shell", kSz, Utf16(L"C:\\Windows\\evil.exe")),
         L"its text does not name a program's path, which the cleaning never removes "
         L"(HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\Shell)"},
        {"a stale path", Value(L"Player", kSz, Utf16(L"C:\\Old\\player.exe -min"), RegRoot::CurrentUser, tool),
         nullptr},
        {"an expandable one, on a drive not fixed now", Value(L"", kExpandSz, Utf16(L"E:\\Gone\\viewer.exe,0")),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::wstring> reason = NeverRemovedReason(c.value, rules);
        // For a value that may be restored the test ends here; the backup check below is only for
        // refused ones.
        if (!c.reason) {
            EXPECT_FALSE(reason) << testing::PrintToString(reason.value_or(L""));
            continue;
        }
        ASSERT_TRUE(reason);
        EXPECT_EQ(*reason, c.reason);
        // In the writer's own form, among values a removal does take: the
        // backup reads, and the first such value refuses all of it.
        const auto parsed = ParseFile(FileOf({cases.back().value, c.value}));
        ASSERT_TRUE(parsed);
        // Compares both optionals whole: the backup must give the very reason its refused value
        // gave alone, not merely some refusal.
        EXPECT_EQ(BackupRefusal(*parsed, rules), reason);
    }
}
