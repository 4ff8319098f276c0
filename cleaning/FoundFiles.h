// The files an analysis found in one category, kept compactly: each folder
// once, the names packed in blocks (one byte per character when every
// character fits), an entry as a folder number, a name reference and the
// file's size. A million found files take about 30 bytes each; full paths are
// built only when a file is deleted or the list is shown. Each folder keeps
// the identity its handle gave during the scan, so that the removal can tell
// whether the folder at that path is still the one that was scanned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIdentity.h"

class FoundFiles {
public:
    FoundFiles() = default;
    FoundFiles(const FoundFiles&) = delete;
    FoundFiles& operator=(const FoundFiles&) = delete;

    // Registers a folder (a full path ending with a backslash) scanned from a
    // location whose path has locationLength characters, with the identity
    // read from the folder's handle; returns the number that AddFile takes.
    // A folder without one is never removed from.
    uint32_t AddFolder(std::wstring_view folder, int locationLength, std::optional<FileIdentity> identity);
    // Appends a file of a registered folder, in the order found. False (and
    // nothing kept) for a name of more than 32,767 characters.
    bool AddFile(uint32_t folder, std::wstring_view name, uint64_t size);
    // Appends a file by its full path (split at its last backslash).
    bool Add(std::wstring_view path, int locationLength, uint64_t size = 0,
             std::optional<FileIdentity> identity = std::nullopt);
    void Clear();

    int Count() const { return static_cast<int>(count_); }
    // The sum of the sizes of every entry.
    uint64_t TotalSize() const { return totalSize_; }
    // The files the scan found but the user's keep list keeps: counted, not
    // listed.
    void CountKept() { ++kept_; }
    int KeptCount() const { return kept_; }
    // The files an automatic run left because they changed lately (a
    // program may be at work on them): counted, not listed.
    void CountRecent() { ++recent_; }
    int RecentCount() const { return recent_; }
    // The full path of entry index (0 to Count() - 1).
    std::wstring Path(int index) const;
    // Writes the full path of entry index into path, reusing its storage.
    void BuildPath(int index, std::wstring& path) const;
    std::wstring operator[](int index) const { return Path(index); }
    int LocationLength(int index) const;
    uint64_t Size(int index) const;
    // The folder of entry index, its path (ending with a backslash) and
    // identity, and the file's name alone.
    uint32_t FolderOf(int index) const;
    const std::wstring& FolderPath(uint32_t folder) const { return folders_.at(folder).path; }
    std::optional<FileIdentity> Identity(uint32_t folder) const { return folders_.at(folder).identity; }
    int FolderLocationLength(uint32_t folder) const { return folders_.at(folder).locationLength; }
    void BuildName(int index, std::wstring& name) const;
    // Every full path, in order (for the item list).
    std::vector<std::wstring> Items() const;

private:
    struct Folder {
        std::wstring path;
        int locationLength;
        std::optional<FileIdentity> identity;
    };
    struct Entry {
        uint32_t folder;
        uint32_t name;  // block number << 16 | offset in the block
        uint64_t size;
    };
    static constexpr size_t kEntriesPerBlock = 4096;
    static constexpr size_t kNameBlockBytes = 65536;

    const Entry& EntryAt(int index) const;
    uint32_t StoreName(std::wstring_view name);
    void AppendName(uint32_t reference, std::wstring& out) const;

    std::vector<Folder> folders_;
    std::vector<std::unique_ptr<Entry[]>> entryBlocks_;
    std::vector<std::unique_ptr<uint8_t[]>> nameBlocks_;
    size_t nameBlockUsed_ = kNameBlockBytes;  // of the last name block; full: none yet
    size_t count_ = 0;
    uint64_t totalSize_ = 0;
    int kept_ = 0;
    int recent_ = 0;
};
