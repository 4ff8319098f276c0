// The decisions and text formats of the stale-registry-value scan that need
// no registry: which keys are skipped, which texts and paths name a gone
// program file, and the lines of the registry script, its descriptions and
// its undo script. Pure: file look-ups are supplied by the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "base/WindowsVersion.h"
#include "cleaning/PathReduction.h"
#include "cleaning/StampedFiles.h"
#include "win32/FileSystem.h"

// Answers a look for a file at a path; supplied by the caller.
using FileLook = std::function<FileLookup(const std::wstring&)>;

// The two roots the scan walks.
enum class RegRoot { CurrentUser, LocalMachine };

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
std::wstring RegRootName(RegRoot root);

// True when the upper-cased key path contains one of the key words whose
// subtrees belong to the system or to vendors whose values look stale on
// purpose (plain substring test, so a word inside another word counts).
bool HasExcludedKeyWord(std::wstring_view keyPath);

// The tests on a value's text as stored, in their order: it looks like a
// full path on a fixed drive, without short-name, variable or argument
// characters. Whether it names an existing file is StalePath's to ask.
bool PassesTextTests(const std::wstring& text, std::wstring_view fixedDrives);

// True for the extensions of program files: .exe .com .bat .cmd .dll .ocx
// .cpl .scr .sys .drv .msc .msi, in any letter case.
bool NamesProgramFile(std::wstring_view path);

// What judging one value needs from the machine, as it is now.
struct StaleValueRules {
    std::wstring fixedDrives;  // upper-case letters of the fixed drives
    std::wstring winDir;       // ends with a backslash
    Expansion expand;          // the program's expansion of variables
    FileLook asWritten;        // the file at the path as written
    FileLook onSearchPath;     // the path itself, then its name in every search folder
};

// The most places where a path may end (see ReduceToCandidatePaths) that a
// text may hold and still be judged: each is a look on its own and on the
// search path, as long as the text. Real command lines hold a few; a text
// with more is unknown, so its value is kept.
inline constexpr size_t kMostPathPlaces = 32;

// The most characters that all the paths a text may name hold together: each
// is looked at on its own and in every search folder, so the work follows
// their sum. Four paths as long as the longest the system can name; a text
// beyond it is unknown, and its value kept.
inline constexpr size_t kMostCandidateCharacters = 4 * 32767;

// The paths a text may name when it reads as a stale value's text before any
// file is looked at: it passes the text tests, holds at most
// kMostPathPlaces places where a path may end, whose paths hold at most
// kMostCandidateCharacters characters together, and the first path it may
// name ends in a dot and three characters and lies outside the Windows
// folder, and no path it may name still holds a variable ("%NAME%") that the
// expansion left, one the system does not define. Nothing otherwise. The scan judges with it, and the restore puts
// back only values it reads as a path.
std::optional<std::vector<std::wstring>> PathShapeCandidates(const std::wstring& text, std::wstring_view fixedDrives,
                                                             std::wstring_view winDir, const Expansion& expand);

// The path that a stale value's description shows, or nothing when the
// value is not stale. Stale means: its text passes the text tests and names
// no existing file as written; the first path it may name (see
// ReduceToCandidatePaths) ends in a dot and three characters and lies
// outside the Windows folder; every path it may name is surely absent, on
// its own and on the search path (a look that cannot tell keeps the value);
// and the first names a program file, or the folder that would hold it is
// gone too (a data file in a folder that exists is a setting whose file the
// program will make).
std::optional<std::wstring> StalePath(const std::wstring& text, const StaleValueRules& rules);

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
