// What a removal pass did, category by category: the items it removed (with
// their sizes) and the items it found but left, each with its reason. Filled
// by the file removal and the registry commit, read by the cleaning log and
// the tray notice. Pure: no system calls here.
//
// A file category can hold a million found files, so its files are not
// named here: the report keeps an outcome a file beside the found list that
// names them (FileOutcomes), and the log builds each path as it writes its
// line. The registry commit's few values are named in full.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cleaning/Categories.h"
#include "cleaning/FoundFiles.h"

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

// What the file removal did with each file of one found list, one byte a
// file in the list's order. The list names the files: it must outlive the
// outcomes and stay as it was (only a new analysis clears it, and the
// engine begins a new report with it).
class FileOutcomes {
public:
    // Every file of list not reached (yet).
    void Begin(const FoundFiles& list);

    void Removed(int index);
    void KeptByUser(int index);  // unticked in Details, left alone on purpose
    void Refused(int index, NotRemovedReason reason);
    // A file whose deletion the system reported done but which is still
    // there: its folder had moved away meanwhile. Refused, because a folder
    // became a link, and counted so from the end of its folder's run.
    void StayedAfterDeletion(int index);

    int RemovedCount() const { return removed_; }
    int RefusedCount() const { return refused_; }
    int KeptByUserCount() const { return keptByUser_; }
    std::uint64_t BytesFreed() const { return bytesFreed_; }

    // The files of one outcome with their full paths, each path valid only
    // during its call. Removed and kept by the user in the list's order;
    // refused in the order the removal gave them up: run by run of files of
    // one folder, the files that stayed after their deletion (found out as
    // the run ended) after the run's other refusals.
    using RemovedVisit = std::function<void(const std::wstring& path, std::uint64_t size)>;
    using RefusedVisit = std::function<void(const std::wstring& path, NotRemovedReason reason)>;
    using KeptVisit = std::function<void(const std::wstring& path)>;
    void ForEachRemoved(const RemovedVisit& visit) const;
    void ForEachRefused(const RefusedVisit& visit) const;
    void ForEachKeptByUser(const KeptVisit& visit) const;

private:
    // One byte a file: the outcomes below, or kRefused plus the reason.
    enum Outcome : std::uint8_t { kNotReached, kRemoved, kKeptByUser, kStayed, kRefused };
    void Set(int index, std::uint8_t outcome);
    // Whether the removal went through the file (removed or refused): a run
    // of one folder is made of those.
    static bool Tried(std::uint8_t outcome) { return outcome == kRemoved || outcome >= kStayed; }

    const FoundFiles* list_ = nullptr;
    std::vector<std::uint8_t> outcomes_;
    int removed_ = 0;
    int refused_ = 0;
    int keptByUser_ = 0;
    std::uint64_t bytesFreed_ = 0;
};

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
    // The file removal's outcome for each file of the category's found list.
    FileOutcomes Files;
    // Items named in full, listed after those of Files: the registry
    // commit's values, and files removed without a found list.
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
    // Files an automatic run left in the temporary folders because they
    // changed in the last 24 hours.
    int KeptAsRecent = 0;

    int RemovedCount() const;
    int NotRemovedCount() const;
    int KeptByUserCount() const;
    // Kept by the user, by the keep list and as changed lately together.
    int KeptCount() const { return KeptByUserCount() + KeptByList + KeptAsRecent; }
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
