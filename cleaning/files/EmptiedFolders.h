// The folders a removal leaves empty, removed after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"
#include "cleaning/PassControl.h"

// Removes, while the pass is working, the folders of list numbered in
// deletedFrom (those the removal deleted files from) that are now empty, and
// then each folder above one of them that this leaves empty, up to but never
// including the location it was scanned from. Every folder goes after the
// folders below it. A folder is never one of locations, and never one that
// is, or is reached from its location through, a link, a junction or a
// mount point, nor another folder than the scan saw there. A folder that
// holds anything stays: nothing inside a folder is deleted here. Folders
// that held no found file stay as they are, empty or not: they may be a
// program's own. Returns how many folders went.
int RemoveEmptiedFolders(const FoundFiles& list, const std::vector<uint32_t>& deletedFrom,
                         const std::vector<std::wstring>& locations, PassControl& pass);
