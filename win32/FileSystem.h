// Existence tests for folders and files, with the error rules the engine
// relies on (an unreadable entry can still count as present).
#pragma once

#include <string>
#include <vector>

bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);

// FileExists with what a miss tells about the folder: FolderMissing when the
// system reports the path (a folder on the way to the file) as not found, so
// that nothing below that folder exists either.
enum class FileLookup { Present, Absent, FolderMissing };
FileLookup LookUpFile(const std::wstring& path);

// Creates a folder and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::wstring& path);

// Names of the files (not folders) in folder dir that match a wildcard pattern.
std::vector<std::wstring> FileNamesIn(const std::wstring& dir, const std::wstring& pattern);
