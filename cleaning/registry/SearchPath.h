// Whether a file exists, at its path or on the search path, as a 64-bit
// program would see the system folders.
#pragma once

#include <string>

#include "cleaning/registry/FileCheckPass.h"
#include "cleaning/locations/Locations.h"

// Whether a file exists at the path itself or, under the path's file name,
// in any folder of where.SearchDirs, as a 64-bit program sees them (a 32-bit
// process on 64-bit Windows, where.Wow64Mode, looks with the file-system
// redirection off), answered by the pass's records: Present
// at the first hit; Absent only when every look answered "not found";
// Unknown when none found it and some look could not tell.
FileLookup LookUpOnPath(const std::wstring& path, const Locations& where, FileCheckPass& pass);
