// The program's own files (the registry script, the undo backups, the logs)
// are created new, never written through whatever was put in their place.
#pragma once

#include <windows.h>

#include <string>

#include "win32/Handles.h"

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

// Deletes the program's own file of that name, the entry itself: never what
// a link of that name leads to. True when no entry of that name is left.
bool DeleteOwnFile(const std::wstring& path);
