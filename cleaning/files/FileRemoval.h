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
// scan saw (same identity, not a link). The list itself is not changed. With
// a report, its Files record the list's outcome of each file: deleted
// (counted with its size from the analysis), or not with its reason; files
// the cancellation passed over stay not reached. With ticks, a file the user
// unticked is not touched; the report records it as kept by the user.
int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report = nullptr,
                const ItemTicks* ticks = nullptr);

// What deletes one found file for the removal: the system's, which RemoveFiles
// uses, or a benchmark's that records outcomes without touching the disk.
class FileRemover {
public:
    virtual ~FileRemover() = default;
    // Removes file index of the list, recording its outcome when given
    // outcomes. Called in the list's order, for the files to remove only.
    virtual void Remove(int index, FileOutcomes* outcomes) = 0;
    // After the last: the number of files deleted.
    virtual int Finish(FileOutcomes* outcomes) = 0;
};

// RemoveFiles with remover in place of the system's deletion: the pass,
// the ticks and the report are handled alike.
int RemoveFilesWith(FileRemover& remover, const FoundFiles& list, PassControl& pass, CategoryReport* report,
                    const ItemTicks* ticks);

// RemoveFiles, then the sub-folders that its deletions left empty (see
// RemoveEmptiedFolders; never one of locations, the list's locations). Not
// after a cancellation. With a report, the number of folders removed is
// added to its EmptyFoldersRemoved.
int RemoveFilesAndEmptiedFolders(const FoundFiles& list, const std::vector<std::wstring>& locations,
                                 PassControl& pass, CategoryReport* report = nullptr,
                                 const ItemTicks* ticks = nullptr);
