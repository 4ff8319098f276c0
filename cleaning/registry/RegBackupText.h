// The undo backups as the restore reads them. Pure: the files are read and the registry is
// touched elsewhere (cleaning/registry/BackupRestore).
//
// Only the form the removal writes is read (see BuildUndoScript in
// cleaning/registry/StaleValues and RegRestoreLine): UTF-16LE with a byte-order mark
// and CRLF lines; the header line; key lines "[HKEY_CURRENT_USER\...\]" or
// "[HKEY_LOCAL_MACHINE\...\]"; value lines that set a value ("@" or a quoted
// name, then a quoted string or hex(type): bytes); blank lines. Anything else
// (a deletion, another root, a value before any key, a line the writer does
// not make) makes the whole backup unreadable: it can be listed but nothing
// is restored from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/StaleValueRules.h"

// A backup holds at most a few thousand short values; a bigger file is none of ours.
inline constexpr size_t kLargestBackupBytes = 16 * 1024 * 1024;

// One value a backup sets back.
struct BackupValue {
    RegRoot Root = RegRoot::CurrentUser;
    std::wstring KeyPath;  // with its leading and trailing backslash, as the writer has it
    std::wstring Name;     // empty for the default value
    uint32_t Type = 0;
    std::vector<uint8_t> Data;  // exactly as it was stored
    bool operator==(const BackupValue&) const = default;
};

// The text of a backup file's bytes: UTF-16LE after a byte-order mark, an
// even number of bytes. Nothing for anything else.
std::optional<std::wstring> DecodeBackupBytes(std::string_view bytes);

// The values of a backup's text, in the file's order; nothing when the text
// is not entirely of the form the removal writes, or names a value twice.
std::optional<std::vector<BackupValue>> ParseRegBackup(std::wstring_view text);

// What a restore may put back: only what a removal could have removed. The
// removal takes string values (REG_SZ, REG_EXPAND_SZ) that the scan walks
// (no excluded key word, never the program's own settings) and whose text
// reads as a path (PathShapeCandidates, with any drive letter: a drive fixed
// then may be gone now). A backup naming anything else was not written by
// the removal, whatever its form.
struct RestoreRules {
    std::wstring winDir;  // ends with a backslash
    Expansion expand;     // the program's expansion of variables
};

// Why this value could never have been removed, for the Restore window
// ("... cannot be read: <why>"); nothing when a removal could have taken it.
std::optional<std::wstring> NeverRemovedReason(const BackupValue& value, const RestoreRules& rules);

// Why a backup's values cannot be restored: the first value's reason;
// nothing when every one could have been removed.
std::optional<std::wstring> BackupRefusal(const std::vector<BackupValue>& values, const RestoreRules& rules);

// The lines of a script that sets these values, in the writer's own form
// (header, then key line, value line and a blank line per value).
std::vector<std::wstring> RegBackupScript(const std::vector<BackupValue>& values);

// The local time in a backup's name.
struct BackupStamp {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    auto operator<=>(const BackupStamp&) const = default;
};

// The time in a name IsRegBackupFileName accepts; nothing for other names
// and for a month, day or time of day that cannot be.
std::optional<BackupStamp> RegBackupStamp(std::wstring_view fileName);

// The backup names among these, newest first by the stamp in the name.
std::vector<std::wstring> RegBackupsNewestFirst(std::vector<std::wstring> names);

// A value's data as text: a string's text up to its first null; two hex
// digits per byte, separated by commas, for any other type.
std::wstring DataText(const BackupValue& value);

// "HKEY_CURRENT_USER\Software\Key\Name": where a value lives; "(Default)"
// stands for the unnamed value.
std::wstring BackupValuePlace(const BackupValue& value);

// What became of one value of a backup in a restore.
enum class RestoreOutcome {
    Restored,      // absent before, imported, and read back with the backup's type and bytes
    AlreadyThere,  // present with the backup's type and bytes: nothing to do
    OtherData,     // present with other type or data: left as it is, never overwritten
    NotReadable,   // its key or value could not be looked at: left alone
    NotRestored,   // imported, but not there with the backup's data afterwards (see the import)
};

// How the import of a restore went, for the values handed to it.
enum class RestoreImport {
    NotNeeded,       // no value was absent: nothing imported
    Finished,        // reg.exe ended
    NotWritten,      // the filtered script could not be written in the temporary folder
    ScriptChanged,   // another program changed the script before the import
    ValueCameBack,   // a value to put back was written anew while the script was prepared: nothing imported
    NotStarted,      // reg.exe could not be started
    TimedOut,        // reg.exe had not ended within its wait
};

struct RestoredValue {
    BackupValue Value;
    RestoreOutcome Outcome = RestoreOutcome::NotRestored;
};
