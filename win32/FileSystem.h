// Existence tests for folders and files, with the error rules the engine
// relies on (an unreadable entry can still count as present).
#pragma once

#include <string>
#include <vector>

// True for the errors that mean a folder is not there (not found, a drive not
// ready, a network name that does not answer, a name the system refuses);
// any other failure, access denied among them, means it is there.
bool IsNotThereError(unsigned long error);

// The attributes of the entry itself, asked by its name without trailing
// separators (base::WithoutTrailingSeparator): Wine follows a link whose
// name ends with one, and a link to a folder then reads as a plain folder.
unsigned long EntryAttributes(const std::wstring& path);

bool DirectoryExists(const std::wstring& path);
// True only when LookUpFile answers Present.
bool FileExists(const std::wstring& path);

// What a look for a file tells. Absent and FolderMissing only when the
// system answered "file not found" or "path not found" (FolderMissing: a
// folder on the way to the file, so nothing below that folder exists
// either); Unknown when it could not look (no right to, a drive not ready, a
// network failure, a name it refused), which is no answer at all.
enum class FileLookup { Present, Absent, FolderMissing, Unknown };

inline bool IsAbsent(FileLookup lookup) { return lookup == FileLookup::Absent || lookup == FileLookup::FolderMissing; }

// The system calls of the look-ups (win32/FileSystemCalls.h); the real ones
// unless a test hands in others.
struct FileSystemCalls;
const FileSystemCalls& SystemFileCalls();

// A path whose last part holds a character no file name can hold names no
// file; the system is not asked.
FileLookup LookUpFile(const std::wstring& path);
FileLookup LookUpFile(const std::wstring& path, const FileSystemCalls& calls);

// The long form of a path whose parts may be short (8.3) names, as
// GetLongPathNameW gives it; empty when the system cannot give one (the path
// is not there, say).
std::wstring LongPathName(const std::wstring& path);

// Creates a folder and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::wstring& path);

// True when the entry opened (as a handle) at path is not that directory
// entry itself but what a link leads to: its final path is not its folder's
// final path and its own name. Under Wine a link to a file opens as a plain
// file even with FILE_FLAG_OPEN_REPARSE_POINT; only the final path tells.
// False where the system gives no final path.
bool OpenedThroughLink(void* entry, const std::wstring& path);

// Names of the files (not folders) in folder dir that match a wildcard pattern.
std::vector<std::wstring> FileNamesIn(const std::wstring& dir, const std::wstring& pattern);
