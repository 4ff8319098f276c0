// The registry helpers and the settings they hold, on the prefix's registry.
#include <gtest/gtest.h>

#include <map>

#include "cleaning/locations/SystemLocations.h"
#include "settings/KeepListStore.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "win32/Registry.h"
#include "base/ExternalNames.h"
#include "base/Text.h"

using namespace testsupport;

namespace {

// Has to name the same key as external::kSettingsKey, since the tests store values under this path
// and expect the settings functions to find them there.
const std::wstring kSettings = L"SOFTWARE\\Orrinvale\\Vesperlock";
const std::wstring kScratch = L"SOFTWARE\\VesperlockTests";

// Both trees are deleted before and after each test, so no stored value carries over. The Run key
// lies outside them, so a test that writes the autostart entry must remove it itself.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        DeleteTree(HKEY_CURRENT_USER, kScratch);
    }
    void TearDown() override { SetUp(); }

    // Loads into a fresh Settings each time, so a mask left from an earlier load cannot pass for
    // the one just read.
    static std::wstring LoadedMask() {
        Settings settings;
        settings.LoadMask();
        return settings.Mask;
    }
};

}  // namespace

// The stored text is trimmed, then fitted to seven characters: 10101 gets two ones appended and
// becomes 1010111, while 101010101 loses its last two and becomes 1010101. What the characters are
// is not checked.
TEST_F(SettingsStore, MaskIsReadTrimmedAndFittedToTheCategories) {
    struct Case {
        const char* what;
        DWORD type;
        std::wstring data;  // raw text; REG_DWORD cases store 1011011 as a number
        const wchar_t* expected;
    };
    // %PATH%1 is itself exactly seven characters long, so fitting leaves it alone and any
    // expansion would show up as a different mask.
    const Case cases[] = {
        {"plain", REG_SZ, L"1010101", L"1010101"},
        {"blanks around", REG_SZ, L" 1010101 ", L"1010101"},
        {"tab and line break around", REG_SZ, L"\t0000001\r\n", L"0000001"},
        {"expandable, not expanded", REG_EXPAND_SZ, L"1100110", L"1100110"},
        {"other characters are kept", REG_SZ, L"1x11111", L"1x11111"},
        {"empty", REG_SZ, L"", L"1111111"},
        // Fewer categories than now: each keeps its choice, the new ones are on.
        {"five characters", REG_SZ, L"10101", L"1010111"},
        // Written by a version with more categories: the known ones are read.
        {"nine characters", REG_SZ, L"101010101", L"1010101"},
        {"a number", REG_DWORD, L"", L"1111111"},
        {"percent variable stays", REG_EXPAND_SZ, L"%PATH%1", L"%PATH%1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        // The number has the digits of a plausible mask, yet the all-ones default is expected: a
        // value that is not text counts as no mask at all.
        if (c.type == REG_DWORD) {
            const DWORD number = 1011011;
            SetRawValue(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", REG_DWORD, &number, sizeof(number));
        } else {
            SetString(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", c.data, c.type);
        }
        EXPECT_EQ(LoadedMask(), c.expected);
        // Loading never writes the default back.
        DWORD type = 0;
        std::vector<BYTE> data;
        // ReadRawValue bypasses the settings code and shows what the registry really holds. The
        // number case tells most here, because a default written back as text would change its
        // type.
        ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", type, data));
        EXPECT_EQ(type, c.type);
    }
    // With the key itself gone the default must come from memory alone. The check after it catches
    // a loader that opens its key by creating it.
    DeleteTree(HKEY_CURRENT_USER, kSettings);
    EXPECT_EQ(LoadedMask(), L"1111111");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings)) << "a read must not create the key";
}

TEST_F(SettingsStore, MaskTextEndsAtTheFirstNullInTheData) {
    const wchar_t data[] = L"1010101\0garbage";  // two nulls inside, one at the end
    // sizeof covers the whole array, so the text behind the inner null really is stored and the
    // reader has to stop by itself.
    SetRawValue(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", REG_SZ, data, sizeof(data));
    EXPECT_EQ(LoadedMask(), L"1010101");

    // Data without any terminating null is read to its end.
    const wchar_t bare[] = {L'0', L'1', L'1', L'1', L'1', L'1', L'0'};
    // Stores 14 bytes, seven characters with nothing after them. The reader must take the length
    // from the data size; a search for a null would run past the end.
    SetRawValue(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", REG_SZ, bare, sizeof(bare));
    EXPECT_EQ(LoadedMask(), L"0111110");
}

TEST_F(SettingsStore, WritesReplaceTheValueWithTheirOwnType) {
    const DWORD number = 7;
    // Starts with a number in a nested key, so the text written next has to replace both the type
    // and the data of an existing value.
    SetRawValue(HKEY_CURRENT_USER, kScratch + L"\\Deep\\Er", L"Name", REG_DWORD, &number, sizeof(number));
    win32::RegWriteString(HKEY_CURRENT_USER, L"\\" + kScratch + L"\\Deep\\Er", L"Name", L"text");
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kScratch + L"\\Deep\\Er", L"Name", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data.size(), 10u) << "four characters and one null";

    // Neither New nor Key exists yet, so this also shows that a write creates the missing keys on
    // the way.
    win32::RegWriteBool(HKEY_CURRENT_USER, L"\\" + kScratch + L"\\New\\Key", L"Flag", true);
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kScratch + L"\\New\\Key", L"Flag", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // Has to be an ASSERT, because the next line indexes into data. The first byte is the low one,
    // so it alone tells 1 from 0.
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0], 1);
    win32::RegWriteBool(HKEY_CURRENT_USER, L"\\" + kScratch + L"\\New\\Key", L"Flag", false);
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kScratch + L"\\New\\Key", L"Flag", type, data));
    EXPECT_EQ(data[0], 0);

    EXPECT_EQ(win32::RegReadString(HKEY_CURRENT_USER, L"\\" + kScratch + L"\\New\\Key", L"Flag"), L"")
        << "numbers are not read as text";
}

// SetUp has removed the key, so if one of these calls opened it by creating it, the last KeyExists
// would see it.
TEST_F(SettingsStore, AskingAndRemovingNeverCreateTheKey) {
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings));
    EXPECT_FALSE(win32::RegRemoveValue(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName));
    EXPECT_FALSE(win32::RegValueExists(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName));
    EXPECT_FALSE(WizardSeen());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings));

    // Any type counts as present.
    SetString(HKEY_CURRENT_USER, kSettings, L"Wizard", L"yes");
    EXPECT_TRUE(win32::RegValueExists(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName));
    // The result says whether a value was really deleted: true here, false on the second call.
    // RemoveAutostartEntry differs, as it also reports success when there was nothing to remove.
    EXPECT_TRUE(win32::RegRemoveValue(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kSettings, L"Wizard"));
    EXPECT_FALSE(win32::RegRemoveValue(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName)) << "nothing left to delete";
}

// A key that refuses writes: every settings write says it failed, and the
// reads still answer.
TEST_F(SettingsStore, WritesTellWhetherTheyReachedTheRegistry) {
    const std::wstring run = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    Settings settings;
    settings.Mask = L"1010101";
    // The same calls must first succeed with access granted, so that the failures below can only
    // come from the refusal. The last of them also creates the scratch key, which KeyAccessRefused
    // needs to be able to open.
    EXPECT_TRUE(settings.SaveMask());
    EXPECT_TRUE(MarkWizardSeen());
    EXPECT_TRUE(MarkWizardSeen()) << "already there";
    EXPECT_TRUE(WriteAutostartEntry(L"C:\\Vesperlock\\Vesperlock.exe"));
    EXPECT_TRUE(RemoveAutostartEntry());
    EXPECT_TRUE(RemoveAutostartEntry()) << "no entry left";
    EXPECT_TRUE(win32::RegWriteBool(HKEY_CURRENT_USER, L"\\" + kScratch, L"Flag", true));

    // Clears the mask and the wizard mark saved above but brings the key back with an unrelated
    // value, so that there is a key to refuse and anything found in it later would be a write that
    // got through.
    DeleteTree(HKEY_CURRENT_USER, kSettings);
    SetString(HKEY_CURRENT_USER, kSettings, L"Other", L"x");
    SetString(HKEY_CURRENT_USER, run, L"Dusklatch", L"\"C:\\x.exe\"");
    {
        // Only KEY_SET_VALUE is denied, so opening for reading still works. The old rights come
        // back at the end of this block, which the removal after it depends on.
        const KeyAccessRefused settingsKey(HKEY_CURRENT_USER, kSettings, KEY_SET_VALUE);
        const KeyAccessRefused runKey(HKEY_CURRENT_USER, run, KEY_SET_VALUE);
        const KeyAccessRefused scratchKey(HKEY_CURRENT_USER, kScratch, KEY_SET_VALUE);
        settings.Mask = L"0101010";
        EXPECT_FALSE(settings.SaveMask());
        EXPECT_FALSE(MarkWizardSeen());
        EXPECT_FALSE(WizardSeen());
        EXPECT_FALSE(WriteAutostartEntry(L"C:\\Vesperlock\\Vesperlock.exe"));
        EXPECT_FALSE(RemoveAutostartEntry());
        EXPECT_TRUE(AutostartEntryExists()) << "reads still answer";
        EXPECT_FALSE(win32::RegWriteString(HKEY_CURRENT_USER, L"\\" + kScratch, L"Name", L"text"));
        EXPECT_FALSE(win32::RegWriteBool(HKEY_CURRENT_USER, L"\\" + kScratch, L"Flag", false));
        // The failed save left nothing to read, so loading replaces the 0101010 held in memory
        // with the default.
        settings.LoadMask();
        EXPECT_EQ(settings.Mask, L"1111111");
    }
    // The refused write and the refused removal must both have left the entry exactly as it was
    // put there.
    EXPECT_EQ(win32::RegReadString(HKEY_CURRENT_USER, run, L"Dusklatch"), L"\"C:\\x.exe\"");
    EXPECT_TRUE(RemoveAutostartEntry());
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete"));
}

TEST_F(SettingsStore, HelpersUseTheSixtyFourBitViewOfMachineKeysForReading) {
    // HKLM\Software is split in two views under WOW64; the helpers read the 64-bit one.
    const std::wstring key = L"SOFTWARE\\VesperlockViewTest";
    // Both calls use the same path, and only the view flag keeps the two values apart. Reading
    // native therefore proves which view the helper opened.
    SetString(HKEY_LOCAL_MACHINE, key, L"V", L"native", REG_SZ, KEY_WOW64_64KEY);
    SetString(HKEY_LOCAL_MACHINE, key, L"V", L"wow", REG_SZ, KEY_WOW64_32KEY);
    EXPECT_EQ(win32::RegReadString(HKEY_LOCAL_MACHINE, L"\\" + key, L"V"), L"native");
    // Each view holds its own key, so each needs its own deletion. TearDown only cleans
    // HKEY_CURRENT_USER.
    DeleteTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
    DeleteTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY);
}

// The uninstaller's mark (a DWORD 1, as it writes it) puts the entry back for
// the program as it now lies; without the mark an entry the user removed
// stays away; a Run key that refuses the write keeps the mark for the next
// start.
TEST_F(SettingsStore, AutostartComesBackOnlyWhereTheUninstallerLeftItsMark) {
    const std::wstring run = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring exe = L"C:\\Program Files (x86)\\Orrinvale\\Vesperlock\\Vesperlock.exe";
    const DWORD on = 1;
    // A lambda because the mark is used up by a successful restore and has to be set again for the
    // next case.
    const auto mark = [&] {
        SetRawValue(HKEY_CURRENT_USER, kSettings, L"RestoreAutostart", REG_DWORD, &on, static_cast<DWORD>(sizeof on));
    };
    const auto marked = [&] { return ValueExists(HKEY_CURRENT_USER, kSettings, L"RestoreAutostart"); };
    // The fixture does not clear the Run key, so an entry left there would spoil the first check.
    ASSERT_TRUE(RemoveAutostartEntry());

    RestoreAutostartAfterReinstall(exe);
    EXPECT_FALSE(AutostartEntryExists()) << "no mark: an entry the user removed stays away";

    mark();
    {
        // Refuses the write but not the read, so the function can see that the entry is missing
        // and still fail to add it. The mark must then outlive the call.
        const KeyAccessRefused runKey(HKEY_CURRENT_USER, run, KEY_SET_VALUE);
        RestoreAutostartAfterReinstall(exe);
        EXPECT_FALSE(AutostartEntryExists());
        EXPECT_TRUE(marked()) << "the entry could not be written: the next start tries again";
    }
    // Nothing has changed since the failed try except that access is back, so this call stands for
    // the next start: the entry is written and the mark goes.
    RestoreAutostartAfterReinstall(exe);
    EXPECT_EQ(win32::RegReadString(HKEY_CURRENT_USER, L"\\" + run, L"Dusklatch"), AutostartCommand(exe));
    EXPECT_FALSE(marked());

    // An entry written meanwhile (by the wizard of this copy) is left as it is.
    mark();
    // The entry names another path than exe, so an overwrite would be visible. The mark is still
    // dropped, because an entry exists and nothing is left to restore.
    ASSERT_TRUE(WriteAutostartEntry(L"C:\\Elsewhere\\Vesperlock.exe"));
    RestoreAutostartAfterReinstall(exe);
    EXPECT_EQ(win32::RegReadString(HKEY_CURRENT_USER, L"\\" + run, L"Dusklatch"),
              AutostartCommand(L"C:\\Elsewhere\\Vesperlock.exe"));
    EXPECT_FALSE(marked());
    EXPECT_TRUE(RemoveAutostartEntry());
}

// The quotes matter because the path contains spaces: without them Windows could take C:\Program
// as the program and the rest as arguments.
TEST_F(SettingsStore, AutostartEntryIsTheQuotedExecutablePath) {
    EXPECT_EQ(AutostartCommand(L"C:\\Program Files (x86)\\Vesperlock\\Vesperlock.exe"),
              L"\"C:\\Program Files (x86)\\Vesperlock\\Vesperlock.exe\"");
}

// The keep list as stored: one value per entry under the settings key's
// "Keep", named by the path or Key\Name, its data the kind word.
TEST_F(SettingsStore, KeepListEntriesRoundTripOncePerName) {
    // The paths can serve as value names because the registry allows backslashes in those, though
    // not in the names of keys.
    const std::wstring keepKey = kSettings + L"\\Keep";
    EXPECT_TRUE(LoadKeepEntries().empty()) << "no key, no entries";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keepKey)) << "reading creates nothing";

    ASSERT_TRUE(AddKeepEntry({KeepKind::File, L"C:\\Temp\\notes.txt"}));
    ASSERT_TRUE(AddKeepEntry({KeepKind::Folder, L"C:\\Temp\\project\\"}));
    ASSERT_TRUE(AddKeepEntry({KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\(default)"}));
    // Registry value names ignore case, so this write lands on the first entry instead of adding a
    // fourth, and still counts as a success.
    ASSERT_TRUE(AddKeepEntry({KeepKind::File, L"c:\\temp\\NOTES.TXT"})) << "the same entry again";
    // An empty name would address the key's default value, so such an entry is turned down.
    EXPECT_FALSE(AddKeepEntry({KeepKind::File, L""}));

    std::map<std::wstring, KeepKind> stored;
    // PathKey brings the names to one upper-case form, which is why the look-ups below are spelled
    // in capitals whatever case was stored.
    for (const KeepEntry& entry : LoadKeepEntries()) stored[base::PathKey(entry.What)] = entry.Kind;
    EXPECT_EQ(stored.size(), 3u) << "names compare without regard to case: stored once";
    EXPECT_EQ(stored[L"C:\\TEMP\\NOTES.TXT"], KeepKind::File);
    EXPECT_EQ(stored[L"C:\\TEMP\\PROJECT\\"], KeepKind::Folder);
    EXPECT_EQ(stored[L"HKEY_CURRENT_USER\\SOFTWARE\\TOOL\\(DEFAULT)"], KeepKind::Value);
    EXPECT_EQ(win32::RegReadString(HKEY_CURRENT_USER, keepKey, L"C:\\Temp\\project\\"), L"Folder");

    // Values another program put there are passed over, not guessed at.
    SetString(HKEY_CURRENT_USER, keepKey, L"C:\\odd kind", L"Everything");
    const DWORD number = 1;
    SetRawValue(HKEY_CURRENT_USER, keepKey, L"C:\\a number", REG_DWORD, &number, sizeof(number));
    SetString(HKEY_CURRENT_USER, keepKey, L"", L"Folder");  // the default value names nothing
    // Six values now lie under the key, but only three have a name, text data and a known kind
    // word. Counting the entries directly also rules out a second copy that differs only in case.
    EXPECT_EQ(LoadKeepEntries().size(), 3u);

    const KeepList list = LoadKeepList();
    // Folder entries cover what lies below them at a deeper level too: the file is in sub, while
    // the entry names only project.
    EXPECT_TRUE(list.KeepsFile(L"C:\\Temp\\project\\sub\\x.tmp"));
    EXPECT_TRUE(list.KeepsValue(L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\(default)"));

    // Removal ignores case like adding does. The second call finds nothing, still reports success
    // and must not touch the others, so three entries become two.
    EXPECT_TRUE(RemoveKeepEntry({KeepKind::File, L"C:\\TEMP\\notes.txt"}));
    EXPECT_TRUE(RemoveKeepEntry({KeepKind::File, L"C:\\Temp\\never there"})) << "no such entry is left";
    EXPECT_EQ(LoadKeepEntries().size(), 2u);
}
