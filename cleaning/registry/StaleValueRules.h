// The rules that judge one registry value: which keys are never looked at,
// which texts read as the path of a program file, and which of those name
// one that is gone. Pure: file look-ups are supplied by the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/registry/PathReduction.h"
#include "win32/FileSystem.h"

// Answers a look for a file at a path; supplied by the caller.
using FileLook = std::function<FileLookup(const std::wstring&)>;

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
