// Whether a file exists, at its path or on the search path, as a 64-bit
// program would see the system folders.
#pragma once

#include <string>

#include "cleaning/FileCheckPass.h"
#include "cleaning/Locations.h"

// Switches the file-system redirection of a 32-bit process on 64-bit
// Windows (where.Wow64Mode) off (disable true) or back on. True when the
// system call was made.
bool SetFsRedirection(const Locations& where, bool disable);

// True when a file exists at the path itself or, under the path's file name,
// in any folder of where.SearchDirs. With a pass, the folders' records of
// that pass answer.
bool FileExistsOnPath(const std::wstring& path, const Locations& where, FileCheckPass* pass = nullptr);
