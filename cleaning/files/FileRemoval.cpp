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
class Removal {
public:
    Removal(const FoundFiles& list, CategoryReport* report) : list_(list), report_(report) {}

    void Remove(int index) {
        const uint32_t folder = list_.FolderOf(index);
        if (folder != folder_) {
            FinishRun();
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
        if (!report_) return;
        list_.BuildPath(index, path_);
        if (reason)
            report_->NotRemoved.push_back({path_, *reason});
        else
            report_->RemovedFiles.push_back({path_, list_.Size(index)});
    }

    // The number of files deleted.
    int Finish() {
        FinishRun();
        return deleted_;
    }

    // The folders files were deleted from, each once for every run of its
    // files.
    const std::vector<uint32_t>& DeletedFrom() const { return deletedFrom_; }

private:
    void StartRun(uint32_t folder, int index) {
        folder_ = folder;
        deletedInRun_.clear();
        reportRunStart_ = report_ ? report_->RemovedFiles.size() : 0;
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
    void FinishRun() {
        size_t stayed = 0;
        if (!deletedInRun_.empty() && !StillAtItsPath()) stayed = TakeBackFilesStillThere();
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
    size_t TakeBackFilesStillThere() {
        size_t stayedCount = 0;
        size_t kept = reportRunStart_;
        for (size_t k = 0; k < deletedInRun_.size(); ++k) {
            list_.BuildName(deletedInRun_[k], name_);
            const bool stayed = held_.Contains(name_);
            if (stayed) {
                --deleted_;
                ++stayedCount;
            }
            if (!report_) continue;
            RemovedFile& removed = report_->RemovedFiles[reportRunStart_ + k];
            if (stayed)
                report_->NotRemoved.push_back({removed.Path, NotRemovedReason::FolderBecameLink});
            else if (kept++ != reportRunStart_ + k)
                report_->RemovedFiles[kept - 1] = std::move(removed);
        }
        if (report_) report_->RemovedFiles.resize(kept);
        return stayedCount;
    }

    const FoundFiles& list_;
    CategoryReport* report_;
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
    size_t reportRunStart_ = 0;  // the run's first entry in the report's removed files

    std::wstring name_, path_;  // reused for each file in turn
};

int RemoveListed(const FoundFiles& list, PassControl& pass, CategoryReport* report, const ItemTicks* ticks,
                 std::vector<uint32_t>* deletedFrom) {
    const int count = list.Count();  // taken once
    Removal removal(list, report);
    for (int i = 0; i < count; ++i) {
        pass.Pump();
        if (!pass.Working()) continue;  // the rest is still run through, one pump each
        if (ticks && !ticks->Ticked(i)) {
            if (report) report->KeptByUser.push_back(list.Path(i));
        } else {
            removal.Remove(i);
        }
        pass.Progress(count - i - 1);
    }
    const int deleted = removal.Finish();
    if (deletedFrom) *deletedFrom = removal.DeletedFrom();
    return deleted;
}

}  // namespace

int RemoveFiles(const FoundFiles& list, PassControl& pass, CategoryReport* report, const ItemTicks* ticks) {
    return RemoveListed(list, pass, report, ticks, nullptr);
}

int RemoveFilesAndEmptiedFolders(const FoundFiles& list, const std::vector<std::wstring>& locations,
                                 PassControl& pass, CategoryReport* report, const ItemTicks* ticks) {
    std::vector<uint32_t> deletedFrom;
    const int deleted = RemoveListed(list, pass, report, ticks, &deletedFrom);
    const int folders = RemoveEmptiedFolders(list, deletedFrom, locations, pass);
    if (report) report->EmptyFoldersRemoved += folders;
    return deleted;
}
