// The rules that decide, from a directory entry alone, what the folder scan
// collects and where it descends. Pure: no file-system access here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cleaning/ScanFiles.h"

enum class EntryKind {
    Skip,       // nothing to do with it
    SubFolder,  // a real sub-folder, to be scanned when the scan is recursive
    File,       // a file, to be tested by IsCollectable
};

// "." and "..", and every folder that is a link of any kind (junction,
// symbolic link, mount point), are skipped: following one would take the scan,
// and later the removal, out of the location it was given.
EntryKind ClassifyEntry(std::wstring_view name, std::uint32_t attributes);

// Read-only plus archive and nothing else marks a file the user protected.
bool IsPassedOverAttributes(std::uint32_t attributes);

// The registry script this program writes into the temporary folder.
bool IsOwnScriptName(std::wstring_view name);

// Program and data files: the upper-cased extension (from the last dot on)
// occurs anywhere in the excluded-extension string.
bool HasExcludedExtension(std::wstring_view name);

// A shortcut: the name ends in ".lnk", in any letter case.
bool IsShortcutName(std::wstring_view name);

// Whether a file entry goes into the found list.
bool IsCollectable(std::wstring_view name, std::uint32_t attributes);

// A file-time (100 ns since 1601) that many hours before now.
std::uint64_t FileTimeHoursBefore(std::uint64_t now, int hours);
// Whether a file was made or written at or after since: the later of its
// creation and last-write times counts, since an installer that unpacks
// files gives them the archive's old write times.
bool ChangedSince(std::uint64_t created, std::uint64_t written, std::uint64_t since);

// Whether a sub-folder whose path (without trailing backslash) has this many
// characters is entered: its search pattern must still fit in MAX_PATH.
bool SubFolderWithinLimit(std::size_t pathLength);
