#include "cleaning/files/FolderScan.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cleaning/files/FolderScanRules.h"
#include "cleaning/PassControl.h"
#include "win32/FileSystem.h"
#include "win32/OpenFolder.h"

namespace {

struct Scan {
    FoundFiles& found;
    PassControl& pass;
    int locationLength;  // stored with every entry for the removal
    bool recursive;
    ScanFiles which;
    const KeepList* keep;  // none: nothing is kept
    const PlaceCheck& leadsWhereAllowed;
    std::uint64_t keepChangedSince;  // 0: no file is too young to go
    // Read from the location's own handle: the scan enters no link or mount
    // point, so every folder it lists is on that volume.
    std::optional<uint32_t> volumeSerial;
    // One listing for each depth of the walk, reused from folder to folder:
    // a folder's listing goes on while its sub-folders are listed.
    std::vector<std::unique_ptr<win32::FolderListing>> listings;

    win32::FolderListing& ListingAt(size_t depth) {
        while (listings.size() <= depth) listings.push_back(std::make_unique<win32::FolderListing>());
        return *listings[depth];
    }
};

// The folder being listed, by the path the found list keeps and by the path
// that reaches exactly it; it is registered with the found list on its first
// collected file, so that folders without one cost nothing in the list.
struct FolderInScan {
    const std::wstring& path;
    const std::wstring& exactPath;
    size_t depth;
    FileIdentity identity;
    std::optional<uint32_t> number;
    KeptInFolder kept;  // what the keep list keeps of its files
};

// expectedIndex: the file index its entry in the folder above gave, when it gave one.
void ScanTree(Scan& scan, const std::wstring& folder, const std::wstring& exactFolder, size_t depth,
              std::optional<uint64_t> expectedIndex);

// The location as it is held open: a folder proper, not a link by its own
// name (Wine's handle follows a link, so its attributes cannot tell), and
// where the handle really leads is allowed. Judged on the handle, so that
// nothing swapped in after the location rules looked is listed.
bool HeldLocationIsAllowed(const win32::OpenFolder& held, const std::wstring& exactFolder,
                           const PlaceCheck& leadsWhereAllowed) {
    if (!held.IsPlainFolder()) return false;
    const DWORD attributes = EntryAttributes(exactFolder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    if (!leadsWhereAllowed) return true;
    const std::wstring real = held.FinalPath();
    // Windows XP tells no final path; it has no symbolic links, and a
    // junction on the location shows in its attributes.
    if (real.empty()) return GetLastError() == ERROR_CALL_NOT_IMPLEMENTED;
    return leadsWhereAllowed(real);
}

void EnterSubFolder(Scan& scan, const FolderInScan& folder, const win32::ListedEntry& entry) {
    const std::wstring_view name = entry.name;
    if (!scan.recursive) return;
    std::wstring path = folder.path;
    path.append(name);
    if (!SubFolderWithinLimit(path.size())) return;
    path += L'\\';
    std::wstring exactPath = folder.exactPath;
    exactPath.append(name);
    exactPath += L'\\';
    ScanTree(scan, path, exactPath, folder.depth + 1, entry.fileIndex);
}

void CollectFile(Scan& scan, FolderInScan& folder, const win32::ListedEntry& entry) {
    const std::wstring_view name = entry.name;
    if (!IsCollectable(name, entry.attributes)) return;
    if (scan.which == ScanFiles::ShortcutsOnly && !IsShortcutName(name)) return;
    if (folder.kept.Keeps(name)) {
        scan.found.CountKept();
        return;
    }
    if (scan.keepChangedSince &&
        ChangedSince(entry.creationTime, entry.lastWriteTime, scan.keepChangedSince)) {
        scan.found.CountRecent();
        return;
    }
    if (!folder.number) folder.number = scan.found.AddFolder(folder.path, scan.locationLength, folder.identity);
    scan.found.AddFile(*folder.number, name, entry.size);
    scan.pass.Progress(scan.found.Count());
}

void ScanEntry(Scan& scan, FolderInScan& folder, const win32::ListedEntry& entry) {
    // Once the pass is cancelled the enumeration still runs to its end, one
    // pump per entry, but nothing is looked at any more.
    scan.pass.Pump();
    if (!scan.pass.Working()) return;
    switch (ClassifyEntry(entry.name, entry.attributes)) {
    case EntryKind::SubFolder: EnterSubFolder(scan, folder, entry); break;
    case EntryKind::File: CollectFile(scan, folder, entry); break;
    case EntryKind::Skip: break;
    }
}

void ScanTree(Scan& scan, const std::wstring& folder, const std::wstring& exactFolder, size_t depth,
              std::optional<uint64_t> expectedIndex) {
    // Held open while it is listed, so that it cannot be renamed or swapped
    // meanwhile, and listed through that same handle: the identity read here
    // is that of the folder listed, and the folder is opened once.
    // A sub-folder's entry said it is no link, and gave its file index: what
    // the handle opened must be that same folder, not a link or another
    // folder put there since. The location is looked at here (and the
    // removal looks at every folder's handle again).
    win32::OpenFolder held;
    if (!held.Open(exactFolder, win32::FolderSharing::Pinned)) return;
    if (!scan.volumeSerial) {
        if (!HeldLocationIsAllowed(held, exactFolder, scan.leadsWhereAllowed)) return;
        scan.volumeSerial = held.VolumeSerial();
        if (!scan.volumeSerial) return;
    }
    const std::optional<uint64_t> index = held.FileIndex();
    if (!index || (expectedIndex && *expectedIndex != *index)) return;
    win32::FolderListing& listing = scan.ListingAt(depth);
    listing.Start(held);
    win32::ListedEntry entry;
    if (!listing.Next(entry)) return;  // unreadable or empty: nothing to collect
    FolderInScan current{folder, exactFolder, depth, FileIdentity{*scan.volumeSerial, *index}, std::nullopt, {}};
    if (scan.keep) current.kept = scan.keep->ForFolder(folder);
    do {
        ScanEntry(scan, current, entry);
    } while (listing.Next(entry));
}

}  // namespace

void ScanFolder(FoundFiles& found, const std::wstring& folder, bool recursive, PassControl& pass, ScanFiles which,
                const KeepList* keep, const PlaceCheck& leadsWhereAllowed, std::uint64_t keepChangedSince) {
    if (!pass.Working()) return;
    if (keep && keep->Empty()) keep = nullptr;
    Scan scan{found, pass, static_cast<int>(folder.size()), recursive, which, keep, leadsWhereAllowed,
              keepChangedSince, std::nullopt, {}};
    ScanTree(scan, folder, win32::ExactPath(folder, folder.size()), 0, std::nullopt);
}
