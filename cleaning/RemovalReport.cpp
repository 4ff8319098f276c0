/*
 * Keeps one outcome byte for each found file and turns those bytes into counts, freed bytes and
 * path-by-path visits. Begin ties the outcomes to a found list and must come before an outcome is
 * set; each setter then goes through Set, which keeps the running totals in step with the bytes.
 * The visits read the bytes back and ask the list for paths and sizes. The category and whole-pass
 * totals add these figures to the items that are named in full.
 */
#include "cleaning/RemovalReport.h"

const wchar_t* ReasonText(NotRemovedReason reason) {
    switch (reason) {
    case NotRemovedReason::InUse: return L"in use";
    case NotRemovedReason::AccessDenied: return L"access denied";
    case NotRemovedReason::Gone: return L"gone";
    case NotRemovedReason::ChangedSinceAnalysis: return L"changed since the analysis";
    case NotRemovedReason::FolderBecameLink: return L"refused because a folder became a link";
    case NotRemovedReason::StillPresent: return L"still present after the import";
    case NotRemovedReason::FilePresentAgain: return L"its file is present again";
    case NotRemovedReason::ImporterNotStarted: return L"reg.exe could not be started";
    case NotRemovedReason::ImporterUnfinished: return L"reg.exe did not finish in time";
    // Leaves the switch for the shared text below, which also serves a value outside the
    // enumerators.
    case NotRemovedReason::Failed: break;
    }
    return L"could not be deleted";
}

void FileOutcomes::Begin(const FoundFiles& list) {
    // Only the address is kept, so later calls read sizes, folders and paths from the caller's
    // list.
    list_ = &list;
    outcomes_.assign(static_cast<size_t>(list.Count()), kNotReached);
    removed_ = refused_ = keptByUser_ = 0;
    bytesFreed_ = 0;
}

// Takes the old outcome out of the totals before counting the new one, so a file may be set more
// than once. A 500-byte file marked removed and then stayed goes from one removed and 500 bytes
// freed to one refused and 0 bytes. The size must be the same both times, or the unsigned total
// drifts.
void FileOutcomes::Set(int index, std::uint8_t outcome) {
    // at() throws for an index outside the list; a negative one becomes a huge size_t and throws
    // too.
    std::uint8_t& at = outcomes_.at(static_cast<size_t>(index));
    const auto count = [&](std::uint8_t which, int step) {
        if (which == kRemoved) {
            removed_ += step;
            const std::uint64_t size = list_->Size(index);
            bytesFreed_ = step > 0 ? bytesFreed_ + size : bytesFreed_ - size;
        } else if (which == kKeptByUser) {
            keptByUser_ += step;
        } else if (which >= kStayed) {
            refused_ += step;
        }
    };
    count(at, -1);
    at = outcome;
    count(at, +1);
}

void FileOutcomes::Removed(int index) { Set(index, kRemoved); }
void FileOutcomes::KeptByUser(int index) { Set(index, kKeptByUser); }
void FileOutcomes::StayedAfterDeletion(int index) { Set(index, kStayed); }

void FileOutcomes::Refused(int index, NotRemovedReason reason) {
    // InUse, the first reason, is stored as 4 and Failed, the last, as 13; visitRefused subtracts
    // kRefused to get the reason back.
    Set(index, static_cast<std::uint8_t>(kRefused + static_cast<int>(reason)));
}

void FileOutcomes::ForEachRemoved(const RemovedVisit& visit) const {
    std::wstring path;
    for (size_t i = 0; i < outcomes_.size(); ++i) {
        if (outcomes_[i] != kRemoved) continue;
        list_->BuildPath(static_cast<int>(i), path);
        visit(path, list_->Size(static_cast<int>(i)));
    }
}

void FileOutcomes::ForEachKeptByUser(const KeptVisit& visit) const {
    std::wstring path;
    for (size_t i = 0; i < outcomes_.size(); ++i) {
        if (outcomes_[i] != kKeptByUser) continue;
        list_->BuildPath(static_cast<int>(i), path);
        visit(path);
    }
}

// A run is what the removal went through of one folder at a stretch: files
// it did not try (kept by the user, or not reached) neither end nor start
// one.
void FileOutcomes::ForEachRefused(const RefusedVisit& visit) const {
    if (refused_ == 0) return;
    std::wstring path;
    const auto visitRefused = [&](size_t i, bool stayed) {
        const std::uint8_t outcome = outcomes_[i];
        // The first pass skips kStayed because it lies just below kRefused; the second takes
        // nothing else.
        if (stayed ? outcome != kStayed : outcome < kRefused) return;
        list_->BuildPath(static_cast<int>(i), path);
        visit(path, stayed ? NotRemovedReason::FolderBecameLink : static_cast<NotRemovedReason>(outcome - kRefused));
    };
    // With folders A, A, A, B and outcomes stayed, kept by user, in use, removed, the first run is
    // indexes 0 to 2: index 2 is visited first, then index 0. The next run starts at 3.
    const size_t count = outcomes_.size();
    size_t start = 0;
    while (start < count) {
        while (start < count && !Tried(outcomes_[start])) ++start;
        if (start == count) break;
        const uint32_t folder = list_->FolderOf(static_cast<int>(start));
        size_t end = start + 1;  // past the run's last tried file
        for (size_t i = end; i < count; ++i) {
            if (!Tried(outcomes_[i])) continue;
            if (list_->FolderOf(static_cast<int>(i)) != folder) break;
            end = i + 1;
        }
        for (size_t i = start; i < end; ++i) visitRefused(i, false);
        for (size_t i = start; i < end; ++i) visitRefused(i, true);
        start = end;
    }
}

int CategoryReport::RemovedCount() const {
    return Files.RemovedCount() + static_cast<int>(RemovedFiles.size() + RemovedValues.size());
}

int CategoryReport::NotRemovedCount() const { return Files.RefusedCount() + static_cast<int>(NotRemoved.size()); }

int CategoryReport::KeptByUserCount() const { return Files.KeptByUserCount() + static_cast<int>(KeptByUser.size()); }

std::uint64_t CategoryReport::BytesFreed() const {
    std::uint64_t total = Files.BytesFreed();
    for (const auto& file : RemovedFiles) total += file.Size;
    return total;
}

int RemovalReport::RemovedCount() const {
    int total = 0;
    for (const auto& category : Categories) total += category.RemovedCount();
    return total;
}

std::uint64_t RemovalReport::BytesFreed() const {
    std::uint64_t total = 0;
    for (const auto& category : Categories) total += category.BytesFreed();
    return total;
}

std::wstring RegistryValueText(const std::wstring& key, const std::wstring& name) {
    // KeepEntry holds registry values in this form, so a changed separator or default name would
    // no longer match entries already stored.
    return key + L"\\" + (name.empty() ? std::wstring(L"(default)") : name);
}
