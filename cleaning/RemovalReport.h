// What a removal pass did, category by category: the items it removed (with
// their sizes) and the items it found but left, each with its reason. Filled
// by the file removal and the registry commit, read by the cleaning log and
// the tray notice. Pure: no system calls here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cleaning/Categories.h"

enum class NotRemovedReason {
    InUse,                 // another program holds the file open
    AccessDenied,          // the user may not delete it
    Gone,                  // it no longer existed when the removal reached it
    ChangedSinceAnalysis,  // a registry value whose data is not what the analysis saw
    FolderBecameLink,      // a folder on its path was swapped for a link: refused
    StillPresent,          // a registry value the import left in place, for no reason known
    FilePresentAgain,      // a registry value whose file was back (or could not be looked at) before the import
    ImporterNotStarted,    // a registry value left because reg.exe could not be started
    ImporterUnfinished,    // a registry value still there when reg.exe's wait ran out
    Failed,                // any other failure of the deletion
};

// The log's wording of a reason.
const wchar_t* ReasonText(NotRemovedReason reason);

struct RemovedFile {
    std::wstring Path;
    std::uint64_t Size = 0;
};

struct RegistryItem {
    std::wstring Key;   // root and key path, e.g. HKEY_CURRENT_USER\SOFTWARE\Vendor\Tool
    std::wstring Name;  // empty for the default value
    std::wstring Data;  // the text the analysis read
};

// "Key\Name" of a registry value, "Key\(default)" for the default value.
std::wstring RegistryValueText(const std::wstring& key, const std::wstring& name);

struct NotRemovedItem {
    std::wstring What;  // a file's full path, or a value as Key\Name
    NotRemovedReason Reason = NotRemovedReason::Failed;
};

struct CategoryReport {
    std::vector<RemovedFile> RemovedFiles;
    std::vector<RegistryItem> RemovedValues;
    std::wstring BackupPath;  // undo script of the registry values; empty when none
    std::vector<NotRemovedItem> NotRemoved;
    int EmptyFoldersRemoved = 0;  // sub-folders the file removal left empty
    // Found items the user unticked in Details: a file's full path, or a
    // value as Key\Name. Left alone on purpose, so not "not removed".
    std::vector<std::wstring> KeptByUser;
    // Items the analysis left out for the user's keep list.
    int KeptByList = 0;

    int RemovedCount() const { return static_cast<int>(RemovedFiles.size() + RemovedValues.size()); }
    // Kept by the user and by the keep list together.
    int KeptCount() const { return static_cast<int>(KeptByUser.size()) + KeptByList; }
    std::uint64_t BytesFreed() const;
};

// Category k at index k - 1.
struct RemovalReport {
    std::array<CategoryReport, kCategoryCount> Categories;

    CategoryReport& Of(int category) { return Categories.at(static_cast<size_t>(category - 1)); }
    const CategoryReport& Of(int category) const { return Categories.at(static_cast<size_t>(category - 1)); }
    int RemovedCount() const;
    std::uint64_t BytesFreed() const;
};
