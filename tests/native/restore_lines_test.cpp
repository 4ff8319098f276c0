// The texts of the Restore window.
#include <gtest/gtest.h>

#include "cleaning/RemovalReport.h"
#include "ui/RestoreLines.h"

namespace {

// Checks the sentences built from backed-up registry values: the question, the list of backups,
// the line for one value and the report after a restore. The helpers build values with data laid
// out as the registry stores it, and the tests pair them with outcomes and compare whole lines, so
// wording, plurals and order are all fixed here. The last test also follows restored values into a
// keep list and looks them up again.
constexpr uint32_t kSz = 1, kExpandSz = 2, kBinary = 3;

// Splits each character into its low byte, then its high byte, so L"C" becomes 43 00 and, with the
// terminating null, 43 00 00 00. This relies on 16-bit wchar_t.
std::vector<uint8_t> Utf16(std::wstring_view text) {
    std::vector<uint8_t> data;
    for (wchar_t ch : text) {
        data.push_back(static_cast<uint8_t>(ch & 0xFF));
        data.push_back(static_cast<uint8_t>(ch >> 8));
    }
    data.insert(data.end(), {0, 0});
    return data;
}

// The key starts and ends with a backslash, so that root name, key and value name join into a full
// path with no separator added.
BackupValue Value(std::wstring name, uint32_t type, std::vector<uint8_t> data,
                  RegRoot root = RegRoot::CurrentUser, std::wstring key = L"\\Software\\Fabrikam\\Tool\\") {
    return {root, std::move(key), std::move(name), type, std::move(data)};
}

TEST(RestoreLines, WindowTexts) {
    const BackupStamp stamp{2026, 12, 15, 18, 42, 7};
    EXPECT_EQ(RestoreQuestion(12, stamp), L"Put back 12 registry values removed on 15 Dec 2026 at 18:42?");
    // The day has no leading zero but the hour and minute do, and the noun follows the count.
    EXPECT_EQ(RestoreQuestion(1, {2027, 1, 5, 8, 3, 0}), L"Put back 1 registry value removed on 5 Jan 2027 at 08:03?");
    EXPECT_EQ(BackupListLine(stamp, 12), L"15 Dec 2026 at 18:42:07 - 12 values");
    EXPECT_EQ(BackupListLine(stamp, 1), L"15 Dec 2026 at 18:42:07 - 1 value");
    EXPECT_EQ(BackupListLine(stamp, std::nullopt), L"15 Dec 2026 at 18:42:07 - cannot be read");
    EXPECT_EQ(BackupValueLine(Value(L"Path", kSz, Utf16(L"C:\\old.exe"))),
              L"HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\Path = C:\\old.exe");
    // The length of 14 keeps the null and the four characters behind it in the string: 9 + 1 + 4.
    // The line must end at that null, and a value with no name is shown as (Default).
    EXPECT_EQ(BackupValueLine(Value(L"", kExpandSz, Utf16(std::wstring(L"%A%\\b.exe\0junk", 14)))),
              L"HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\(Default) = %A%\\b.exe");
    EXPECT_EQ(BackupValueLine(Value(L"Blob", kBinary, {0x00, 0xab}, RegRoot::LocalMachine, L"\\SOFTWARE\\V\\")),
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V\\Blob = 00,ab");
}

TEST(RestoreLines, TheReportCountsAndNamesWhatWasLeftAlone) {
    const BackupValue a = Value(L"A", kSz, Utf16(L"C:\\a.exe"));
    const BackupValue b = Value(L"B", kSz, Utf16(L"C:\\b.exe"));
    const BackupValue c = Value(L"C", kSz, Utf16(L"C:\\c.exe"));
    const std::wstring place = L"    HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\";
    EXPECT_EQ(RestoreReportLines({{a, RestoreOutcome::Restored}, {b, RestoreOutcome::Restored},
                                  {c, RestoreOutcome::OtherData}},
                                 RestoreImport::Finished),
              (std::vector<std::wstring>{L"2 registry values restored.",
                                         L"Skipped, 1 value exists again with other data and was left as is:",
                                         place + L"C"}));
    // The report groups by outcome in its own order, not in that of the input: C, which could not
    // be read, is listed before B, although B comes first here.
    EXPECT_EQ(RestoreReportLines({{a, RestoreOutcome::AlreadyThere}, {b, RestoreOutcome::NotRestored},
                                  {c, RestoreOutcome::NotReadable}},
                                 RestoreImport::NotStarted),
              (std::vector<std::wstring>{L"No registry value was restored.",
                                         L"1 value was already there with the same data.",
                                         L"Could not be read, so left alone:", place + L"C",
                                         L"1 value not restored: reg.exe could not be started.", place + L"B"}));
    EXPECT_EQ(RestoreReportLines({{a, RestoreOutcome::Restored}}, RestoreImport::Finished),
              (std::vector<std::wstring>{L"1 registry value restored."}));
}

TEST(RestoreLines, WhatWasPutBackIsKeptAndTheReportSaysSo) {
    const BackupValue a = Value(L"A", kSz, Utf16(L"C:\\a.exe"));
    const BackupValue dflt = Value(L"", kSz, Utf16(L"C:\\d.exe"), RegRoot::LocalMachine, L"\\SOFTWARE\\V\\");
    const BackupValue other = Value(L"C", kSz, Utf16(L"C:\\c.exe"));
    const BackupValue failed = Value(L"F", kSz, Utf16(L"C:\\f.exe"));
    const std::vector<RestoredValue> values = {{a, RestoreOutcome::Restored},
                                               {dflt, RestoreOutcome::AlreadyThere},
                                               {other, RestoreOutcome::OtherData},
                                               {failed, RestoreOutcome::NotRestored}};
    // As the scan names a value, so that the keep list matches it.
    const std::vector<KeepEntry> kept = KeepEntriesAfterRestore(values);
    // Restored and AlreadyThere both leave the backed-up data in the registry, so both are kept;
    // OtherData and NotRestored give no entry, which leaves two of the four.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Kind, KeepKind::Value);
    EXPECT_EQ(kept[0].What, L"HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool\\A");
    // Here the unnamed value is written (default) in lower case, unlike the (Default) that
    // BackupValueLine displays.
    EXPECT_EQ(kept[1].What, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V\\(default)");
    const KeepList list(kept, nullptr);
    // The key is passed without its trailing backslash, yet must produce the same text as the
    // entry made from the backup.
    EXPECT_TRUE(list.KeepsValue(RegistryValueText(L"HKEY_CURRENT_USER\\Software\\Fabrikam\\Tool", L"A")));
    EXPECT_TRUE(list.KeepsValue(RegistryValueText(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V", L"")));

    struct Case {
        // True when the keep list took the values, false when adding them failed, and nullopt when
        // the report says nothing about it.
        std::optional<bool> keptOnList;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {true, {L"1 registry value restored and added to your keep list."}},
        {false,
         {L"1 registry value restored.",
          L"They could not be added to your keep list, so a later cleaning may remove them again."}},
        {std::nullopt, {L"1 registry value restored."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreReportLines({{a, RestoreOutcome::Restored}}, RestoreImport::Finished, c.keptOnList), c.lines);
    // Even with true passed, the first line must not mention the keep list when no value was
    // restored.
    EXPECT_EQ(RestoreReportLines({{failed, RestoreOutcome::NotRestored}}, RestoreImport::NotStarted, true)[0],
              L"No registry value was restored.");
}

}  // namespace
