// The text formats of the stale-registry-value scan that need no registry:
// the lines of the registry script, its descriptions and its undo script,
// the import's command line and the backups' names. Pure. The rules that
// judge a value are StaleValueRules.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/WindowsVersion.h"
#include "cleaning/StampedFiles.h"

// The two roots the scan walks.
enum class RegRoot { CurrentUser, LocalMachine };

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
std::wstring RegRootName(RegRoot root);

// True when the text holds a carriage return, a line feed or a null; such
// names and key paths cannot be written as one line of a script (a null, which
// the native API allows in a name, ends the importer's reading of the file).
bool BreaksScriptLine(std::wstring_view text);

// First line of every registry script.
inline constexpr const wchar_t* kRegScriptHeader = L"Windows Registry Editor Version 5.00";

// A value name in the quoted form of a script: backslash and double quote
// escaped with a backslash.
std::wstring QuotedRegName(std::wstring_view name);

// "[HKEY_...\key\path\]"; keyPath begins and ends with a backslash.
std::wstring RegKeyHeaderLine(RegRoot root, std::wstring_view keyPath);

// "\"name\"=-", or "@=-" for the unnamed default value.
std::wstring RegDeletionLine(std::wstring_view name);

// What the user sees for one stale value: the program file it names is
// missing. Root, key path, name, " = " and the reduced path.
std::wstring RegDescriptionLine(RegRoot root, std::wstring_view keyPath, std::wstring_view name,
                                std::wstring_view path);

// The line of an undo script that sets a value back to the given type and
// raw data. A string whose data is exactly its text and one terminating null,
// without line breaks, is written as a quoted string; an expandable string as
// hex(2); anything else, odd strings included, as hex(type), so that the
// import gives back the very same bytes.
std::wstring RegRestoreLine(std::wstring_view name, uint32_t type, const std::vector<uint8_t>& data);

// How reg.exe is made to import into the 64-bit view, where the system has
// one. reg.exe takes the view switch "/reg:64" as it comes from Windows 7 on;
// the reg.exe of XP knows no switch after the file name, and that of 64-bit
// XP, Server 2003 and Vista only with an update the program cannot see, so
// there the 64-bit reg.exe itself is started, which imports into its own
// view. Where there is no 64-bit view (32-bit Windows), there is one view and
// no switch is needed.
struct RegImportWay {
    bool ViewSwitch = false;     // "/reg:64" after the script
    bool NativeProgram = false;  // the 64-bit reg.exe, started with the file-system redirection off
    bool operator==(const RegImportWay&) const = default;
};
RegImportWay RegImportWayFor(base::WindowsVersion version, bool systemHas64BitView);

// Command line that has the system's reg.exe import a script in that way;
// reg.exe reads its arguments from argv, so its own name comes first.
std::wstring RegImportCommandLine(std::wstring_view regExePath, std::wstring_view scriptPath, RegImportWay way);

// "registry-YYYYMMDD-HHMMSS.reg" for the given local time.
std::wstring RegBackupFileName(int year, int month, int day, int hour, int minute, int second);

// True for names RegBackupFileName can give; only those are ever pruned.
bool IsRegBackupFileName(std::wstring_view name);
// The wildcard that lists a folder's backups.
std::wstring RegBackupWildcard();

// The backups to delete so that `keep` of the program's own remain: the one
// just written (named `written`) and the newest others, by the time each
// records (see StampedFilesToPrune). Names that are not backups, and files
// that do not read as one, are never returned.
std::vector<std::wstring> RegBackupsToPrune(std::vector<RecordedFile> files, size_t keep,
                                            std::wstring_view written = {});
