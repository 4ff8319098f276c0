// Removing the files a scan found, and the folders that this leaves empty.
#pragma once

#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"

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
