#include "cleaning/files/FileRemoval.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/files/EmptiedFolders.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"
#include "win32/OpenFolder.h"

namespace {

enum class FolderAccess { Open, Gone, AccessDenied, Failed, NotTheScannedFolder };

std::optional<NotRemovedReason> ReasonOf(FolderAccess access) {
    switch (access) {
    case FolderAccess::Open: return std::nullopt;
    case FolderAccess::Gone: return NotRemovedReason::Gone;
    case FolderAccess::AccessDenied: return NotRemovedReason::AccessDenied;
    case FolderAccess::Failed: return NotRemovedReason::Failed;
    case FolderAccess::NotTheScannedFolder: return NotRemovedReason::FolderBecameLink;
    }
    return NotRemovedReason::Failed;
}

std::optional<NotRemovedReason> ReasonOf(win32::Deletion deletion) {
    switch (deletion) {
    case win32::Deletion::Deleted: return std::nullopt;
    case win32::Deletion::Gone: return NotRemovedReason::Gone;
    case win32::Deletion::InUse: return NotRemovedReason::InUse;
    case win32::Deletion::AccessDenied: return NotRemovedReason::AccessDenied;
    case win32::Deletion::Failed: return NotRemovedReason::Failed;
    }
    return NotRemovedReason::Failed;
}

// Removes the files of one found list. Found files come folder by folder, so
// a folder is opened and checked once for a run of its files (and again
// after the files of its sub-folders); its files are deleted by name
// relative to its handle.
class Removal : public FileRemover {
public:
    explicit Removal(const FoundFiles& list) : list_(list) {}

    void Remove(int index, FileOutcomes* outcomes) override {
        const uint32_t folder = list_.FolderOf(index);
        if (folder != folder_) {
            FinishRun(outcomes);
            StartRun(folder, index);
        }
        std::optional<NotRemovedReason> reason = ReasonOf(access_);
        if (!reason) {
            list_.BuildName(index, name_);
            reason = ReasonOf(held_.DeleteFile(name_));
        }
        if (!reason) {
            ++deleted_;
            deletedInRun_.push_back(index);
        }
        if (!outcomes) return;
        if (reason)
            outcomes->Refused(index, *reason);
        else
            outcomes->Removed(index);
    }

    int Finish(FileOutcomes* outcomes) override {
        FinishRun(outcomes);
        return deleted_;
    }

    // The folders files were deleted from, each once for every run of its
    // files.
    const std::vector<uint32_t>& DeletedFrom() const { return deletedFrom_; }

private:
    void StartRun(uint32_t folder, int index) {
        folder_ = folder;
        deletedInRun_.clear();
        scanned_ = list_.Identity(folder);
        exactPath_ = win32::ExactPath(list_.FolderPath(folder), static_cast<size_t>(list_.LocationLength(index)));
        access_ = OpenScannedFolder(list_.LocationLength(index));
    }

    FolderAccess OpenScannedFolder(int locationLength) {
        if (!scanned_) return FolderAccess::NotTheScannedFolder;
        if (!held_.Open(exactPath_, win32::FolderSharing::Shared)) {
            switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND: return FolderAccess::Gone;
            case ERROR_ACCESS_DENIED: return FolderAccess::AccessDenied;
            default: return FolderAccess::Failed;
            }
        }
        // A link opened itself is no plain folder; one that the system
        // followed (or another folder put in its place) has another index.
        if (!held_.IsPlainFolder() || held_.FileIndex() != scanned_->FileIndex || !OnScannedVolume(locationLength)) {
            held_.Close();
            return FolderAccess::NotTheScannedFolder;
        }
        return FolderAccess::Open;
    }

    // The volume is asked once for each location: under Wine that costs
    // about as much as deleting ten files, and the scan entered no link or
    // mount point, so the location's folders share its volume.
    bool OnScannedVolume(int locationLength) {
        const std::wstring& path = list_.FolderPath(folder_);
        const size_t length = static_cast<size_t>(locationLength);
        if (volumeChecked_ && checkedLocation_.size() == length && path.compare(0, length, checkedLocation_) == 0)
            return true;
        if (held_.VolumeSerial() != scanned_->VolumeSerial) return false;
        checkedLocation_.assign(path, 0, length);
        volumeChecked_ = true;
        return true;
    }

    // Some file systems (Wine's among them) carry out a deletion by the path
    // the file had when it was opened: once the folder has been renamed, such
    // a deletion reports success and leaves the file, and the path may lead
    // through a link by then. So when the folder's path no longer leads to
    // it, the run's deletions are checked through the handle, and a file
    // still there counts as refused.
    void FinishRun(FileOutcomes* outcomes) {
        size_t stayed = 0;
        if (!deletedInRun_.empty() && !StillAtItsPath()) stayed = TakeBackFilesStillThere(outcomes);
        if (deletedInRun_.size() > stayed) deletedFrom_.push_back(folder_);
        held_.Close();
    }

    // The file index settles it: the folder was checked whole at the start
    // of the run, and this only decides whether the run's deletions are
    // looked at again.
    bool StillAtItsPath() const {
        win32::OpenFolder atPath;
        return atPath.Open(exactPath_, win32::FolderSharing::Shared) &&
               atPath.FileIndex() == scanned_->FileIndex;
    }

    // How many stayed.
    size_t TakeBackFilesStillThere(FileOutcomes* outcomes) {
        size_t stayedCount = 0;
        for (const int index : deletedInRun_) {
            list_.BuildName(index, name_);
            if (!held_.Contains(name_)) continue;
            --deleted_;
            ++stayedCount;
            if (outcomes) outcomes->StayedAfterDeletion(index);
        }
        return stayedCount;
    }

    const FoundFiles& list_;
    int deleted_ = 0;

    uint32_t folder_ = UINT32_MAX;  // the folder of the run under way
    std::optional<FileIdentity> scanned_;
    std::wstring exactPath_;
    win32::OpenFolder held_;
    FolderAccess access_ = FolderAccess::Failed;
    std::wstring checkedLocation_;  // the location whose volume was checked
    bool volumeChecked_ = false;
    std::vector<int> deletedInRun_;
    std::vector<uint32_t> deletedFrom_;

    std::wstring name_;  // reused for each file in turn
};

}  // namespace

int RemoveFilesWith(FileRemover& remover, const FoundFiles& list, PassControl& pass, CategoryReport* report,
                    const ItemTicks* ticks) {
    FileOutcomes* outcomes = report ? &report->Files : nullptr;
    if (outcomes) outcomes->Begin(list);
    const int count = list.Count();  // taken once
    for (int i = 0; i < count; ++i) {
        pass.Pump();
        if (!pass.Working()) continue;  // the rest is still run through, one pump each
        if (ticks && !ticks->Ticked(i)) {
            if (outcomes) outcomes->KeptByUser(i);
        } else {
            remover.Remove(i, outcomes);
        }
        pass.Progress(count - i - 1);
    }
    return remover.Finish(outcomes);
}

int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report, const ItemTicks* ticks) {
    Removal removal(list);
    return RemoveFilesWith(removal, list, pass, report, ticks);
}

int RemoveFilesAndEmptiedFolders(const FoundFiles& list, const std::vector<std::wstring>& locations,
                                 PassControl& pass, CategoryReport* report, const ItemTicks* ticks) {
    Removal removal(list);
    const int deleted = RemoveFilesWith(removal, list, pass, report, ticks);
    const int folders = RemoveEmptiedFolders(list, removal.DeletedFrom(), locations, pass);
    if (report) report->EmptyFoldersRemoved += folders;
    return deleted;
}
