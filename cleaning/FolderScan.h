// Collecting the files of the cleaning locations, and removing them.
#pragma once

#include <string>

#include "cleaning/FoundFiles.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"

// Appends the collectable files in folder (a full path ending with a
// backslash) to found, depth-first, going into
// sub-folders when recursive is set, with each file's size as its directory
// entry gives it. Each entry carries the length of folder: the removal needs
// to know where the scanned location ends. Does nothing unless the pass is
// working; stops collecting as soon as it is cancelled.
void ScanFolder(FoundFiles& found, const std::wstring& folder, bool recursive, PassControl& pass);

// Deletes the files that list names, while the pass is working, and returns
// how many were deleted. The list itself is not changed. With a report, each
// file deleted is added to it with its size from the analysis, and each file
// not deleted with its reason; files the cancellation passed over are in
// neither.
int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report = nullptr);
