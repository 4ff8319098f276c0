// File checks of the registry analysis that cost once per folder, not once
// per value.
#pragma once

#include <memory>
#include <string>

#include "win32/FileSystem.h"

// How the file system is seen: as this 32-bit process normally sees it, or
// with the WOW64 redirection switched off (the native system folders).
enum class FileView { AsSeen, Native };

// Answers whether files exist from a per-folder record kept for the
// object's lifetime (one analysis pass): a
// folder found missing answers "absent" for every file below it, and a folder
// checked more than once is listed once into a case-insensitive set of names.
// A file created in such a folder after that stays unseen until the next
// pass. Folders that cannot be listed, or hold more than a set number of
// entries, and paths a listing cannot speak for (see CacheablePath) are
// checked file by file as LookUpFile does: a folder that cannot be listed
// never answers "absent" for its files. One pass at a time, on the
// user-interface thread.
class FileCheckPass {
public:
    explicit FileCheckPass(const FileSystemCalls& calls = SystemFileCalls());
    FileCheckPass(const FileCheckPass&) = delete;
    FileCheckPass& operator=(const FileCheckPass&) = delete;
    ~FileCheckPass();

    // LookUpFile(path) as the given view sees it (the caller has switched
    // the redirection accordingly).
    FileLookup LookUp(const std::wstring& path, FileView view);
    bool Exists(const std::wstring& path, FileView view) { return LookUp(path, view) == FileLookup::Present; }

private:
    struct Records;
    std::unique_ptr<Records> records_;
};
