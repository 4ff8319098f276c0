// Existence tests for folders and files, with the error rules the engine
// relies on (an unreadable entry can still count as present).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/Handles.h"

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

// Creates a new file at path, opened with the given access and sharing: the
// program's own files (the registry script, the undo backups, the logs) are
// never written through a link someone put in their place. Whatever entry has
// that name is deleted first, the entry itself and never what it leads to (a
// hard link loses only this name); the file is then created with CREATE_NEW,
// so that nothing that appears there meanwhile is opened instead. Refused
// (an empty handle) when the entry is a real folder, cannot be deleted, or is
// a link that the system follows even when asked not to (Wine does that with
// Unix links): its final path is then not the path's own.
win32::FileHandle CreateFreshFile(const std::wstring& path, DWORD access, DWORD share);
