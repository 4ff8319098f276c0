// The user's keep list: files, folders and registry values that no analysis
// offers again. A kept folder keeps everything below it. Pure: the expansion
// of short (8.3) names is handed in, so that the matching is the same in the
// program and in the native tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum class KeepKind : unsigned char { File, Folder, Value };

struct KeepEntry {
    KeepKind Kind = KeepKind::File;
    // A file's or folder's full path, or a registry value as
    // RegistryValueText gives it ("HKEY_CURRENT_USER\SOFTWARE\Tool\Name").
    std::wstring What;
};

// Why a file or folder entry can keep nothing ("not a full path": it names
// no drive's root, as "C:\" does, nor a share, as "\\server\share" does;
// "a device path" for one spelled "\\?\C:\..." or "\\.\C:\...", which no scan lists);
// nothing for a usable entry and for every value entry.
const wchar_t* UnusableKeepPath(const KeepEntry& entry);

// The name under which the Keep list window asks the file system whether a
// file or folder entry is itself a link (a scan never walks through one, so
// such an entry keeps nothing): its "." and ".." parts resolved, backslashes
// only, without a trailing one (Wine follows a link named with one). None for
// a value, an unusable entry, a drive's root, and an entry on the network,
// which is never looked at.
std::optional<std::wstring> KeepEntryNameToLookAt(const KeepEntry& entry);

// The long form of a path whose parts may be short (8.3) names; the path
// itself when it cannot be expanded (it is gone, say). Windows'
// GetLongPathNameW in the program. Asked only for a path that holds a "~"
// (every short name the system makes does) and is not on the network: an
// analysis never waits for a server because of a keep entry.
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
    const std::vector<std::wstring>* names_ = nullptr;  // folded, sorted; owned by the keep list
};

class KeepList {
public:
    KeepList() = default;
    // Each file and folder entry is expanded once, here, after its "." and
    // ".." parts are resolved. The entries go into sets, so that a scan's
    // question costs the same with ten thousand entries as with ten.
    KeepList(std::vector<KeepEntry> entries, LongPathExpander expand);

    const std::vector<KeepEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // Compared as Windows compares file names (without regard to case), a
    // trailing backslash or none, short names expanded. The answer holds a
    // pointer into the list: it must not outlive it.
    KeptInFolder ForFolder(const std::wstring& folder) const;
    bool KeepsFile(const std::wstring& path) const;
    bool KeepsValue(std::wstring_view keyAndName) const;

private:
    std::vector<KeepEntry> entries_;  // as stored
    LongPathExpander expand_;
    // folded long forms, for matching
    std::unordered_map<std::wstring, std::vector<std::wstring>> filesByFolder_;  // folder -> sorted names
    std::unordered_set<std::wstring> folders_, values_;
};
