#include "cleaning/FolderScan.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "win32/FileSystem.h"
#include "cleaning/PassControl.h"
#include "cleaning/FolderScanRules.h"
#include "win32/Handles.h"

namespace {

struct Scan {
    FoundFiles& found;
    PassControl& pass;
    int locationLength;  // stored with every entry for the removal
    bool recursive;
};

// The folder being listed; it is registered with the found list on its first
// collected file, so that folders without one cost nothing.
struct FolderInScan {
    const std::wstring& path;
    std::optional<uint32_t> number;
};

void ScanTree(const Scan& scan, const std::wstring& folder);

void EnterSubFolder(const Scan& scan, const std::wstring& folder, std::wstring_view name) {
    if (!scan.recursive) return;
    std::wstring path = folder;
    path.append(name);
    if (!SubFolderWithinLimit(path.size())) return;
    path += L'\\';
    ScanTree(scan, path);
}

void CollectFile(const Scan& scan, FolderInScan& folder, std::wstring_view name, const WIN32_FIND_DATAW& entry) {
    if (!IsCollectable(name, entry.dwFileAttributes)) return;
    if (!folder.number) folder.number = scan.found.AddFolder(folder.path, scan.locationLength);
    const uint64_t size = static_cast<uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
    scan.found.AddFile(*folder.number, name, size);
}

void ScanEntry(const Scan& scan, FolderInScan& folder, const WIN32_FIND_DATAW& entry) {
    // Once the pass is cancelled the enumeration still runs to its end, one
    // pump per entry, but nothing is looked at any more.
    scan.pass.Pump();
    if (!scan.pass.Working()) return;
    const std::wstring_view name = entry.cFileName;
    switch (ClassifyEntry(name, entry.dwFileAttributes)) {
    case EntryKind::SubFolder: EnterSubFolder(scan, folder.path, name); break;
    case EntryKind::File: CollectFile(scan, folder, name, entry); break;
    case EntryKind::Skip: break;
    }
}

void ScanTree(const Scan& scan, const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    win32::FindHandle find(FindFirstFileW((folder + L"*.*").c_str(), &entry));
    if (!find) return;  // missing, unreadable or empty: nothing to collect
    FolderInScan current{folder, std::nullopt};
    do {
        ScanEntry(scan, current, entry);
    } while (FindNextFileW(find.get(), &entry));
}

// Whether the folders between a scanned location and a file are still real
// folders: one swapped for a link since the analysis would make the deletion
// act on files outside the location. Folders that passed once are not looked
// at again during the same removal, so a folder of many files costs one check.
class LocationGuard {
public:
    bool StaysInside(const std::wstring& path, int locationLength) {
        const size_t nameStart = path.rfind(L'\\');
        if (nameStart == std::wstring::npos) return true;
        if (locationLength == lastLocationLength_ && nameStart == lastFolder_.size() &&
            path.compare(0, nameStart, lastFolder_) == 0)
            return true;
        // Without a recorded location, every folder below the root is checked.
        const size_t first = locationLength > 0 ? static_cast<size_t>(locationLength) : path.find(L'\\') + 1;
        for (size_t at = path.find(L'\\', first); at != std::wstring::npos && at <= nameStart;
             at = path.find(L'\\', at + 1)) {
            if (!IsRealFolder(path.substr(0, at))) return false;
        }
        lastFolder_.assign(path, 0, nameStart);
        lastLocationLength_ = locationLength;
        return true;
    }

private:
    bool IsRealFolder(const std::wstring& folder) {
        if (verified_.count(folder)) return true;
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        verified_.insert(folder);
        return true;
    }

    std::unordered_set<std::wstring> verified_;
    std::wstring lastFolder_;  // the folder of the last file that passed, with its location
    int lastLocationLength_ = -1;
};

enum class DeleteOutcome { Deleted, Gone, InUse, AccessDenied, Failed };

DeleteOutcome FailureOutcome(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return DeleteOutcome::Gone;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return DeleteOutcome::InUse;
    case ERROR_ACCESS_DENIED: return DeleteOutcome::AccessDenied;
    default: return DeleteOutcome::Failed;
    }
}

// Deletes one found file if it still is a file.
// Most found files are plain files that are still there, and one call
// settles them: a look at the attributes first would cost about as much as
// the deletion saves. Read-only files, folders and files in use fail that
// call, and then get the full treatment: the existence test, the attribute
// word reset to archive only, and a second attempt.
DeleteOutcome DeleteFoundFile(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) return DeleteOutcome::Deleted;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return DeleteOutcome::Gone;
    if (!FileExists(path)) return DeleteOutcome::Gone;  // a folder does not count
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    if (DeleteFileW(path.c_str())) return DeleteOutcome::Deleted;
    return FailureOutcome(GetLastError());
}

void Record(CategoryReport* report, const std::wstring& path, uint64_t size, DeleteOutcome outcome) {
    if (!report) return;
    switch (outcome) {
    case DeleteOutcome::Deleted: report->RemovedFiles.push_back({path, size}); return;
    case DeleteOutcome::Gone: report->NotRemoved.push_back({path, NotRemovedReason::Gone}); return;
    case DeleteOutcome::InUse: report->NotRemoved.push_back({path, NotRemovedReason::InUse}); return;
    case DeleteOutcome::AccessDenied: report->NotRemoved.push_back({path, NotRemovedReason::AccessDenied}); return;
    case DeleteOutcome::Failed: report->NotRemoved.push_back({path, NotRemovedReason::Failed}); return;
    }
}

}  // namespace

void ScanFolder(FoundFiles& found, const std::wstring& folder, bool recursive, PassControl& pass) {
    if (!pass.Working()) return;
    const Scan scan{found, pass, static_cast<int>(folder.size()), recursive};
    ScanTree(scan, folder);
}

int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report) {
    const int count = list.Count();  // taken once
    int deleted = 0;
    LocationGuard guard;
    std::wstring path;  // built for each file in turn
    for (int i = 0; i < count; ++i) {
        pass.Pump();
        if (!pass.Working()) continue;  // the rest is still run through, one pump each
        list.BuildPath(i, path);
        if (!guard.StaysInside(path, list.LocationLength(i))) {
            if (report) report->NotRemoved.push_back({path, NotRemovedReason::FolderBecameLink});
            continue;
        }
        const DeleteOutcome outcome = DeleteFoundFile(path);
        if (outcome == DeleteOutcome::Deleted) ++deleted;
        Record(report, path, list.Size(i), outcome);
    }
    return deleted;
}
