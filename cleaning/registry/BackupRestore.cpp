#include "cleaning/registry/BackupRestore.h"

#include <windows.h>

#include <algorithm>

#include "cleaning/registry/RegImport.h"
#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/Handles.h"

namespace {


// The bytes of the file at path, or why they are not a backup's.
std::optional<std::string> FileBytes(const std::wstring& path, std::wstring& why) {
    // The link itself is opened, never what it leads to: a backup put in
    // place as a link was not written by the removal.
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) {
        why = L"the file could not be opened";
        return std::nullopt;
    }
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        OpenedThroughLink(file.get(), path)) {
        why = L"it is a link, not a file the cleaning wrote";
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || static_cast<uint64_t>(size.QuadPart) > kLargestBackupBytes) {
        why = L"it is far larger than any backup the cleaning writes";
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
        why = L"the file could not be read";
        return std::nullopt;
    }
    return bytes;
}

HKEY RootKeyOf(RegRoot root) { return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// A key on the way to this value that is a registry link: reg.exe would
// write wherever it leads, which no user's file may steer a restore to.
bool LeadsThroughLink(const BackupValue& value) { return KeyPathLeadsThroughLink(RootKeyOf(value.Root), value.KeyPath); }

std::optional<std::wstring> LinkRefusal(const std::vector<BackupValue>& values) {
    for (const BackupValue& value : values)
        if (LeadsThroughLink(value))
            return L"it names a key that is a link to another key (" + BackupValuePlace(value) + L")";
    return std::nullopt;
}

RegValueState ReadNow(const BackupValue& value, RegRawValue& now) {
    return ReadRegValue(RootKeyOf(value.Root), value.KeyPath, value.Name, &now);
}

bool SameAsBackup(const RegRawValue& now, const BackupValue& value) {
    return now.Type == value.Type && now.Data == value.Data;
}

RestoreImport ImportOf(const HeldImportResult& held) {
    switch (held.Status) {
    case HeldImportStatus::NotWritten: return RestoreImport::NotWritten;
    case HeldImportStatus::Stopped:
    case HeldImportStatus::Changed: return RestoreImport::ScriptChanged;
    case HeldImportStatus::Imported: break;
    }
    switch (held.Run) {
    case RegImportRun::NotStarted: return RestoreImport::NotStarted;
    case RegImportRun::TimedOut: return RestoreImport::TimedOut;
    case RegImportRun::Finished: break;
    }
    return RestoreImport::Finished;
}

}  // namespace

BackupReading ReadRegBackup(const std::wstring& path, const RestoreRules& rules) {
    BackupReading reading;
    const std::optional<std::string> bytes = FileBytes(path, reading.Why);
    if (!bytes) return reading;
    const std::optional<std::wstring> text = DecodeBackupBytes(*bytes);
    std::optional<std::vector<BackupValue>> values = text ? ParseRegBackup(*text) : std::nullopt;
    if (!values) {
        reading.Why = L"it is not in the form the cleaning writes";
        return reading;
    }
    std::optional<std::wstring> refusal = BackupRefusal(*values, rules);
    if (!refusal) refusal = LinkRefusal(*values);
    if (refusal) {
        reading.Why = std::move(*refusal);
        return reading;
    }
    reading.Values = std::move(values);
    return reading;
}

std::vector<RegBackup> ListRegBackups(const std::wstring& dir, const RestoreRules& rules) {
    std::vector<RegBackup> backups;
    if (dir.empty()) return backups;
    for (const std::wstring& name : RegBackupsNewestFirst(FileNamesIn(dir, RegBackupWildcard()))) {
        const std::wstring path = dir + L"\\" + name;
        BackupReading reading = ReadRegBackup(path, rules);
        backups.push_back({path, *RegBackupStamp(name), std::move(reading.Values), std::move(reading.Why)});
    }
    return backups;
}

size_t RestoreResult::Count(RestoreOutcome outcome) const {
    return static_cast<size_t>(
        std::count_if(Values.begin(), Values.end(), [&](const RestoredValue& v) { return v.Outcome == outcome; }));
}

RestoreResult RestoreValues(const std::vector<BackupValue>& values, const std::wstring& sysDir,
                            const std::wstring& scriptPath) {
    RestoreResult result;
    std::vector<BackupValue> absent;
    for (const BackupValue& value : values) {
        RegRawValue now;
        RestoreOutcome outcome = RestoreOutcome::NotRestored;  // absent: imported below
        // A link made since the backup was listed: left alone.
        if (LeadsThroughLink(value)) {
            result.Values.push_back({value, RestoreOutcome::NotReadable});
            continue;
        }
        switch (ReadNow(value, now)) {
        case RegValueState::Present:
            outcome = SameAsBackup(now, value) ? RestoreOutcome::AlreadyThere : RestoreOutcome::OtherData;
            break;
        case RegValueState::Unknown: outcome = RestoreOutcome::NotReadable; break;
        case RegValueState::Gone: absent.push_back(value); break;
        }
        result.Values.push_back({value, outcome});
    }
    if (absent.empty()) return result;

    // Our own script of the absent values only, never a copy of the backup's text.
    // Just before the import they are looked at once more: one a program has
    // written anew meanwhile must not be overwritten.
    bool cameBack = false;
    const auto stillAbsent = [&absent, &cameBack] {
        cameBack = std::any_of(absent.begin(), absent.end(), [](const BackupValue& value) {
            RegRawValue now;
            return ReadNow(value, now) != RegValueState::Gone;
        });
        // Nor is anything imported when a key on the way became a link meanwhile.
        return !cameBack && std::none_of(absent.begin(), absent.end(), LeadsThroughLink);
    };
    const HeldImportResult held = ImportHeldScript(sysDir, scriptPath, RegBackupScript(absent), stillAbsent);
    if (held.Status != HeldImportStatus::NotWritten) DeleteOwnFile(scriptPath);
    result.Import = cameBack ? RestoreImport::ValueCameBack : ImportOf(held);
    if (held.Status != HeldImportStatus::Imported || held.Run == RegImportRun::NotStarted) return result;
    for (RestoredValue& restored : result.Values) {
        if (restored.Outcome != RestoreOutcome::NotRestored) continue;
        RegRawValue now;
        if (ReadNow(restored.Value, now) == RegValueState::Present && SameAsBackup(now, restored.Value))
            restored.Outcome = RestoreOutcome::Restored;
    }
    return result;
}
