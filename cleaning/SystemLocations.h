// Process-wide path globals, the location lists and the routines that fill
// them. Filled once at start-up, read by everything that cleans.
#pragma once

#include <memory>
#include <string>

#include "base/StringList.h"

extern std::wstring AppDir;           // no trailing backslash (a drive root keeps its own)
extern std::wstring WinDir;           // trailing backslash
extern std::wstring SysDir;           // trailing backslash
extern std::wstring ProgramFilesDir;  // trailing backslash
extern bool Wow64Mode;                // 32-bit process on 64-bit Windows
extern std::wstring UserProfileDir;   // trailing backslash
extern std::wstring RecentDir;        // trailing backslash
extern std::wstring TempDir;          // as the TEMP variable expands
extern int WinMajorVersion;


// Location lists; created and freed by the main window.
extern std::unique_ptr<base::StringList> IECacheDirs;
extern std::unique_ptr<base::StringList> FirefoxCacheDirs;
extern std::unique_ptr<base::StringList> ChromeCacheDirs;
extern std::unique_ptr<base::StringList> EdgeCacheDirs;
extern std::unique_ptr<base::StringList> TempDirs;
extern std::unique_ptr<base::StringList> SearchDirs;

// Sets the path globals (but WinMajorVersion) and fills the six lists,
// which must exist and be empty.
void DiscoverLocations();

// The system's major version number; 7 when it cannot be read.
int ReadWinMajorVersion();
// Creates the six location lists, empty, and fills them (DiscoverLocations).
void CreateLocationLists();

// Expands environment variables; with Wow64Mode, the Program Files markers
// name the native folders instead.
std::wstring ExpandPathVars(const std::wstring& text);

// Upper-case letters of the fixed drives, A to Z.
std::wstring DiscoverFixedDrives();

// Full path of the registry script that a removal pass leaves behind; empty
// when the temporary folder is unknown.
std::wstring RegScriptPath();
// Deletes a leftover registry script, ignoring failure.
void DeleteLeftoverRegScript();
