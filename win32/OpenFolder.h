// A folder held open by its handle, and the files in it deleted by name
// relative to that handle. Once the folder is open, renaming it or putting a
// link in its place cannot send a deletion anywhere else, and a name is used
// exactly as given: nothing drops a trailing blank or dot, as the rules for
// full paths do.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win32/Handles.h"

namespace win32 {

// The \\?\ form of a full path, so that it reaches the file system as
// written. The part from verbatimFrom on (names read from directory
// listings) is kept character for character; the part before it is made a
// full path first. A path that has no such form is given back unchanged.
std::wstring ExactPath(const std::wstring& path, size_t verbatimFrom);

enum class FolderSharing {
    Pinned,     // nobody may rename, move or delete the folder while it is open; listed by FolderListing
    Shared,     // others may do anything, the handle keeps to the folder it opened
    Removable,  // as Shared, and the handle may remove the folder (RemoveIfEmpty)
};

enum class Deletion { Deleted, Gone, InUse, AccessDenied, Failed };

// One entry of a folder's listing, as the file system keeps it: "." and ".."
// included, a link as the link itself (its own attributes, never followed).
struct ListedEntry {
    std::wstring_view name;  // valid until the next entry is read
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    // As FILETIME counts: 100 ns since 1601, UTC.
    std::uint64_t creationTime = 0;
    std::uint64_t lastWriteTime = 0;
    // The entry's file index on the folder's volume, the one its own handle
    // tells; none where the file system lists none.
    std::optional<std::uint64_t> fileIndex;
};

class OpenFolder;

// The entries of a folder, read through the handle it is held open by
// (opened Pinned), many at a time: what is
// listed is the folder the handle is open on, whatever its path leads to
// meanwhile. One listing at a time per folder handle; the buffer (64 KB) can
// be reused for one folder after another.
class FolderListing {
public:
    FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing();

    // Starts over with folder, which must stay open while it is listed.
    void Start(const OpenFolder& folder);
    // The next entry; false at the end, or when the folder cannot be listed.
    bool Next(ListedEntry& entry);
    // The size of the batch of entries read at once.
    static constexpr std::uint32_t kBatchBytes = 65536;

private:
    bool ReadBatch();

    const OpenFolder* folder_ = nullptr;
    std::unique_ptr<unsigned char[]> batch_;
    std::uint32_t at_ = 0;      // of the next entry in the batch
    std::uint32_t filled_ = 0;  // bytes of the batch read
    int infoClass_ = 0;         // the kind of entry asked for
    bool restart_ = true;       // the next read starts at the folder's first entry
    bool ended_ = true;
};

class OpenFolder {
public:
    // Opens the folder itself, not what a link there leads to (where the
    // system can tell them apart). False when it cannot be opened.
    bool Open(const std::wstring& exactPath, FolderSharing sharing);
    void Close() { handle_.reset(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Whether the handle is open on a folder proper: not a file, and not a
    // link or mount point opened itself.
    bool IsPlainFolder() const;
    // The file index of what the handle is open on, and its volume's serial
    // number; none when the system does not tell. Under Wine the serial
    // costs a few milliseconds (measured), the index next to nothing.
    std::optional<std::uint64_t> FileIndex() const;
    std::optional<std::uint32_t> VolumeSerial() const;

    // Deletes the file of exactly that name in this folder; never a folder,
    // and a link itself rather than its target. A read-only file loses that
    // attribute (through its own handle) and goes as well.
    Deletion DeleteFile(std::wstring_view name) const;
    // Whether a file of exactly that name is in this folder.
    bool Contains(std::wstring_view name) const;

    // The path the system resolves the handle to ("\\?\C:\..."), past every
    // link; empty when it cannot tell (Windows XP).
    std::wstring FinalPath() const;
    // Removes the folder the handle was opened on (FolderSharing::Removable)
    // when it holds nothing, as RemoveDirectory would, and closes the handle.
    // Nothing inside is ever deleted: a folder that holds anything stays.
    bool RemoveIfEmpty();

private:
    friend class FolderListing;
    FileHandle handle_;
};

}  // namespace win32
