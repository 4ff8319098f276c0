// Existence tests for folders and files, with the error rules the engine
// relies on (an unreadable entry can still count as present).
#pragma once

#include <string>

bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);

// FileExists with what a miss tells about the folder: FolderMissing when the
// system reports the path (a folder on the way to the file) as not found, so
// that nothing below that folder exists either.
enum class FileLookup { Present, Absent, FolderMissing };
FileLookup LookUpFile(const std::wstring& path);
