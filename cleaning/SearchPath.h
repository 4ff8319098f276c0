// Whether a file exists, at its path or on the search path, as a 64-bit
// program would see the system folders.
#pragma once

#include <string>

// Switches the file-system redirection of a 32-bit process on 64-bit
// Windows off (disable true) or back on. True when the system call was made.
bool SetFsRedirection(bool disable);

// True when a file exists at the path itself or, under the path's file name,
// in any folder of SearchDirs. Within a FileCheckPass the folders' records
// of that pass answer.
bool FileExistsOnPath(const std::wstring& path);
