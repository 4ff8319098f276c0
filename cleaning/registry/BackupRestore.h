// The restore of the undo backups the removal of stale registry values
// writes (see RegBackupDir): their list, and the putting back of the values
// that are absent now. A value that exists again is never overwritten, and
// the backup file itself is never changed or deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleaning/registry/RegBackupText.h"

struct RegBackup {
    std::wstring Path;
    BackupStamp Stamp;
    std::optional<std::vector<BackupValue>> Values;  // nothing when the file is not a readable backup
    std::wstring Why;                                // without Values: why it cannot be read
};

// The backups in dir (names IsRegBackupFileName accepts), newest first, each
// read, parsed and judged by the rules.
std::vector<RegBackup> ListRegBackups(const std::wstring& dir, const RestoreRules& rules);

struct BackupReading {
    std::optional<std::vector<BackupValue>> Values;
    std::wstring Why;  // without Values: why it cannot be read
};

// The values of one backup file; none when it cannot be read (a link among
// others), is not of the form the removal writes, or names a value that a
// removal could never have taken (BackupRefusal) or a value under a key that
// is a registry link to another (reg.exe would write where it leads).
BackupReading ReadRegBackup(const std::wstring& path, const RestoreRules& rules);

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
