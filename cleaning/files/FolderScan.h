// Collecting the files of the cleaning locations (FileRemoval.h removes them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cleaning/files/FolderScanRules.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/KeepList.h"
#include "cleaning/PassControl.h"

// Appends the collectable files in folder (a full path ending with a
// backslash) to found, depth-first, going into
// sub-folders when recursive is set, with each file's size as its directory
// entry gives it. Each entry carries the length of folder: the removal needs
// to know where the scanned location ends. Each folder is held open while it
// is listed, and its identity kept with its files. Does nothing unless the
// pass is working; stops collecting as soon as it is cancelled.
// With a keep list, asked once for each folder listed, the files it keeps
// are counted in found (CountKept) instead of collected; a kept folder is
// still walked, so that every file below it is counted.
// leadsWhereAllowed, when given, is asked once with the path the system
// gives for the location's open handle (where it really leads, every link
// followed); false, or a location that is itself a link, lists nothing.
// keepChangedSince, when not 0, is a file-time: a file made or written at or
// after it is counted in found (CountRecent) instead of collected.
using PlaceCheck = std::function<bool(const std::wstring& finalPath)>;
void ScanFolder(FoundFiles& found, const std::wstring& folder, bool recursive, PassControl& pass,
                ScanFiles which = ScanFiles::All, const KeepList* keep = nullptr,
                const PlaceCheck& leadsWhereAllowed = {}, std::uint64_t keepChangedSince = 0);
