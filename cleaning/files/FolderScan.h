// Collecting the files of the cleaning locations, and removing them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cleaning/files/FolderScanRules.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/KeepList.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"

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
using PlaceCheck = std::function<bool(const std::wstring& finalPath)>;
void ScanFolder(FoundFiles& found, const std::wstring& folder, bool recursive, PassControl& pass,
                ScanFiles which = ScanFiles::All, const KeepList* keep = nullptr,
                const PlaceCheck& leadsWhereAllowed = {});

// Deletes the files that list names, while the pass is working, and returns
// how many were deleted. Each folder is opened once and its files deleted by
// their exact names relative to it, only while it is still the folder the
// scan saw (same identity, not a link). The list itself is not changed. With a report, each
// file deleted is added to it with its size from the analysis, and each file
// not deleted with its reason; files the cancellation passed over are in
// neither. With ticks, a file the user unticked is not touched; the report
// lists it as kept by the user.
int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report = nullptr,
                const ItemTicks* ticks = nullptr);

// RemoveFiles, then the sub-folders that its deletions left empty (see
// RemoveEmptiedFolders; never one of locations, the list's locations). Not
// after a cancellation. With a report, the number of folders removed is
// added to its EmptyFoldersRemoved.
int RemoveFilesAndEmptiedFolders(const FoundFiles& list, const std::vector<std::wstring>& locations,
                                 PassControl& pass, CategoryReport* report = nullptr,
                                 const ItemTicks* ticks = nullptr);
