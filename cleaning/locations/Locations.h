// Location discovery written against a view of the machine, so that the
// rules can be exercised with any folders, drives and environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "cleaning/locations/LocationGuard.h"

// Shell folder ids as the system numbers them.
enum ShellFolder : int {
    kCsidlRecent = 8,
    kCsidlAppData = 26,
    kCsidlLocalAppData = 28,
    kCsidlInternetCache = 32,
    kCsidlHistory = 34,
    kCsidlProgramFiles = 38,
};
constexpr unsigned kDriveFixed = 3;

// What a path names on disk, as far as the cleaning rules care.
enum class FolderKind {
    Absent,      // nothing there (or the way to it is missing)
    Folder,      // a plain folder
    Link,        // a folder that is a reparse point: a symbolic link, junction or mount point
    NotFolder,   // a file
    Unreadable,  // the attributes cannot be read for another reason (access denied, say)
};

class SystemView {
public:
    virtual ~SystemView() = default;
    virtual std::wstring UserName() const = 0;
    virtual std::wstring ModulePath() const = 0;
    virtual std::wstring WindowsDir() const = 0;  // empty on failure, as the system gives it
    virtual std::wstring SystemDir() const = 0;
    virtual std::wstring FolderPath(int csidl) const = 0;  // empty on failure
    virtual std::wstring Env(const std::wstring& name) const = 0;  // empty when missing
    virtual bool FolderExists(const std::wstring& path) const = 0;
    virtual uint32_t LogicalDrives() const = 0;                 // bit 0 stands for A
    virtual unsigned DriveType(const std::wstring& root) const = 0;
    virtual std::wstring IniRead(const std::wstring& file, const std::wstring& section,
                                 const std::wstring& key) const = 0;  // empty when missing
    // True when the file has the section with at least one key in it.
    virtual bool IniHasSection(const std::wstring& file, const std::wstring& section) const = 0;
    // The platform's expansion; the text itself when the result would not fit.
    virtual std::wstring ExpandEnvironment(const std::wstring& text) const = 0;
    // The full path with 8.3 names resolved, in the file system's case
    // folding; empty when it cannot be worked out.
    virtual std::wstring LongFullPath(const std::wstring& path) const { return path; }
    virtual FolderKind KindOf(const std::wstring& path) const = 0;
    // Where the folder really is, every link on the way followed, as the
    // system names an open handle of it (\\?\C:\...); empty when it cannot
    // be opened.
    virtual std::wstring FinalPath(const std::wstring& folder) const = 0;
    virtual bool FileExists(const std::wstring& path) const = 0;
    // The string form of the user's security identifier (S-1-5-21-...);
    // empty when it cannot be read.
    virtual std::wstring UserSid() const = 0;
    // The user's and the public known folders that are defined here
    // (pictures, music, downloads, ...), each as the system names it.
    virtual std::vector<std::wstring> KnownUserFolders() const = 0;
};

// Where the program is and where it cleans: discovered at start-up, and
// again as each analysis begins (cleaning/CleanerEngine), so that a folder
// made or moved meanwhile counts.
struct Locations {
    std::wstring AppDir;           // no trailing backslash (a drive root keeps its own)
    std::wstring WinDir;           // trailing backslash
    std::wstring SysDir;           // trailing backslash
    std::wstring ProgramFilesDir;  // trailing backslash
    std::wstring UserProfileDir;   // trailing backslash
    std::wstring RecentDir;        // trailing backslash
    std::wstring TempDir;          // as the TEMP variable expands
    bool Wow64Mode = false;        // 32-bit process on 64-bit Windows
    int WinMajorVersion = 0;
    base::StringList IECacheDirs, FirefoxCacheDirs, ChromeCacheDirs, EdgeCacheDirs, TempDirs, SearchDirs;
};

Locations DiscoverLocationsIn(const SystemView& sys, int winMajorVersion);

// The Program Files markers take precedence over the platform's expansion
// when wow64 is set; otherwise the platform expands.
std::wstring ExpandPathVarsIn(const std::wstring& text, bool wow64, const SystemView& sys);

std::wstring FixedDrivesIn(const SystemView& sys);

// Directory part of a full file path, as the program's own folder is given.
std::wstring ExtractFileDir(const std::wstring& path);

// Pieces of a PATH-like value, each ending with a backslash, empty pieces left out.
base::StringList SplitSearchPath(const std::wstring& value);

// More shell folders that no cleaning location may be or hold.
enum ProtectedShellFolder : int {
    kCsidlPersonal = 5,
    kCsidlDesktopDirectory = 16,
    kCsidlCommonAppData = 35,
    kCsidlProfile = 40,
    kCsidlSystemX86 = 41,
    kCsidlProgramFilesX86 = 42,
};

// The folders that the location guard protects on this machine: the
// Windows, system and Program Files folders, the profile, the application-data
// folders and every folder of the user's own documents and media (the
// user's and the public ones), each both as named and where it really is.
std::vector<ProtectedFolder> ProtectedFoldersIn(const Locations& loc, const SystemView& sys);

// Whether a folder may be cleaned: the guard allows its text, the folder
// itself is no link, and the guard allows the place it really leads to
// (every link on the way followed) for that text: a folder reached through a
// link higher up that lands inside a protected folder its text does not name
// is refused. A folder that is not there yet passes on its text alone; it is
// looked at again when a pass begins to scan it.
class LocationRules {
public:
    // loc: the locations discovered so far (the folders the guard protects
    // come from them); sys outlives the rules.
    LocationRules(const Locations& loc, const SystemView& sys);
    bool Allows(const std::wstring& folder) const;
    // Whether the folder may be cleaned where it really leads (real, as the
    // system names an open handle of it): the rule of Allows, on a place
    // already known.
    bool AllowsReaching(const std::wstring& folder, const std::wstring& real) const;

private:
    const SystemView& sys_;
    LocationGuard guard_;
};

// The category table's location half: the places of the Locations that a
// file category cleans, each a location list or one folder. Every file row of
// the table (cleaning/Categories.h) names one of these, and each of these is
// named by a row.
struct CleanedPlace {
    base::StringList Locations::* list = nullptr;
    std::wstring Locations::* folder = nullptr;
};
inline constexpr CleanedPlace kCleanedPlaces[] = {
    {.list = &Locations::TempDirs},        {.list = &Locations::IECacheDirs},
    {.list = &Locations::FirefoxCacheDirs}, {.list = &Locations::ChromeCacheDirs},
    {.list = &Locations::EdgeCacheDirs},    {.folder = &Locations::RecentDir},
};

constexpr bool IsCleanedPlace(base::StringList Locations::* list, std::wstring Locations::* folder) {
    for (const CleanedPlace& place : kCleanedPlaces)
        if (place.list == list && place.folder == folder) return true;
    return false;
}

// Drops from every cleaned place each location the rules do not allow.
void KeepAllowedLocations(Locations& loc, const LocationRules& rules);
