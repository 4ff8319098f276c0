// The restore of the undo backups the removal of stale registry values
// writes (see RegBackupDir): their list, and the putting back of the values
// that are absent now. A value that exists again is never overwritten, and
// the backup file itself is never changed or deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleaning/RegBackupText.h"

struct RegBackup {
    std::wstring Path;
    BackupStamp Stamp;
    std::optional<std::vector<BackupValue>> Values;  // nothing when the file is not a readable backup
};

// The backups in dir (names IsRegBackupFileName accepts), newest first, each
// read and parsed.
std::vector<RegBackup> ListRegBackups(const std::wstring& dir);

// The values of one backup file; nothing when it cannot be read or is not of
// the form the removal writes.
std::optional<std::vector<BackupValue>> ReadRegBackup(const std::wstring& path);

struct RestoreResult {
    RestoreImport Import = RestoreImport::NotNeeded;
    std::vector<RestoredValue> Values;  // one per value handed in, in its order
    size_t Count(RestoreOutcome outcome) const;
};

// Puts the values back that are absent now, each in the 64-bit view: a value
// present with the same type and bytes is already there, one present with
// other data is skipped. The absent ones are written by our own writer into
// a script at scriptPath (in the temporary folder), held and checked as the
// removal's script is, imported by sysDir's reg.exe, and deleted afterwards;
// each imported value is then read back and counts as restored only with
// the backup's type and bytes.
RestoreResult RestoreValues(const std::vector<BackupValue>& values, const std::wstring& sysDir,
                            const std::wstring& scriptPath);
