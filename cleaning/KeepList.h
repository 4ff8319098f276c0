// The user's keep list: files, folders and registry values that no analysis
// offers again. A kept folder keeps everything below it. Pure: the expansion
// of short (8.3) names is handed in, so that the matching is the same in the
// program and in the native tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class KeepKind : unsigned char { File, Folder, Value };

struct KeepEntry {
    KeepKind Kind = KeepKind::File;
    // A file's or folder's full path, or a registry value as
    // RegistryValueText gives it ("HKEY_CURRENT_USER\SOFTWARE\Tool\Name").
    std::wstring What;
};

// The long form of a path whose parts may be short (8.3) names; the path
// itself when it cannot be expanded (it is gone, say). Windows'
// GetLongPathNameW in the program.
using LongPathExpander = std::function<std::wstring(const std::wstring& path)>;

// What a scan asks of the keep list once per folder it lists.
class KeptInFolder {
public:
    // The whole folder is kept (it, or a folder above it, is an entry).
    bool All() const { return all_; }
    // A file of the folder, by its name as the folder lists it.
    bool Keeps(std::wstring_view name) const;

private:
    friend class KeepList;
    bool all_ = false;
    std::vector<std::wstring> names_;  // folded for comparison
};

class KeepList {
public:
    KeepList() = default;
    // Each file and folder entry is expanded once, here.
    KeepList(std::vector<KeepEntry> entries, LongPathExpander expand);

    const std::vector<KeepEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // Compared as Windows compares file names (without regard to case), a
    // trailing backslash or none, short names expanded.
    KeptInFolder ForFolder(const std::wstring& folder) const;
    bool KeepsFile(const std::wstring& path) const;
    bool KeepsValue(std::wstring_view keyAndName) const;

private:
    std::vector<KeepEntry> entries_;  // as stored
    LongPathExpander expand_;
    // folded long forms, for matching
    std::vector<std::wstring> files_, folders_, values_;
};
