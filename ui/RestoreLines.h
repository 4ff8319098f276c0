// The texts the Restore window shows about the undo backups and about a
// restore. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/KeepList.h"
#include "cleaning/registry/RegBackupText.h"

// "15 Dec 2026 at 18:42".
std::wstring BackupWhenText(const BackupStamp& stamp);

// A line of the backup list: "15 Dec 2026 at 18:42:07 - 12 values", "... - 1
// value", or "... - cannot be read" for an unreadable backup.
std::wstring BackupListLine(const BackupStamp& stamp, std::optional<size_t> valueCount);

// A value as the window lists it: its place, " = " and its data (the text of
// a string, up to its first null; two hex digits per byte otherwise).
std::wstring BackupValueLine(const BackupValue& value);

// The question before a restore: "Put back 12 registry values removed on 15
// Dec 2026 at 18:42?" (one value: "Put back 1 registry value removed on ...").
std::wstring RestoreQuestion(size_t valueCount, const BackupStamp& stamp);

// The window's account of a restore: how many were restored, the ones
// skipped because they exist again with other data, and why others were not.
// keptOnList: whether what was put back went onto the keep list ("2 registry
// values restored and added to your keep list."); nothing when not asked.
std::vector<std::wstring> RestoreReportLines(const std::vector<RestoredValue>& values, RestoreImport import,
                                             std::optional<bool> keptOnList = std::nullopt);

// The keep-list entries of the values a restore put back or found already
// there: the user wants them, and their program may still be missing, so
// that the next cleaning would take them again.
std::vector<KeepEntry> KeepEntriesAfterRestore(const std::vector<RestoredValue>& values);
