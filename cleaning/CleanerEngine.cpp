#include "cleaning/CleanerEngine.h"

#include <algorithm>

#include "cleaning/CleaningLogFile.h"
#include "cleaning/registry/FileCheckPass.h"
#include "win32/FileSystem.h"
#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/locations/SystemLocations.h"

CleanerEngine::CleanerEngine(Locations initial, LocationSource discover, PassControl::MessagePump pump)
    : discover_(std::move(discover)),
      where_(std::move(initial)),
      pass_(std::move(pump)),
      found_(where_, pass_, &DiscoverFixedDrives) {}

CleanerEngine::CleanerEngine(const Locations& where, PassControl::MessagePump pump)
    : CleanerEngine(where, [where] { return where; }, std::move(pump)) {}

void CleanerEngine::BeginAnalysis(KeepList keep) {
    // The report names its files through the found lists: it goes with them.
    report_ = RemovalReport{};
    found_.Clear();
    keep_ = std::move(keep);
    where_ = discover_();
    passRules_.reset();
}

void CleanerEngine::ScanCategory(int category) {
    FoundFiles* found = found_.FilesOf(category);
    if (!found) return;
    // Every location is looked at again just before it is scanned: one that
    // has become a link, or now leads where the guard refuses, is passed over.
    if (!passRules_) passRules_.emplace(CurrentLocationRules(where_));
    const LocationRules& rules = *passRules_;
    const categories::Source& source = categories::Of(category).where;
    const std::uint64_t keepChangedSince = source.list == &Locations::TempDirs ? recentSince_ : 0;
    for (const std::wstring& folder : categories::FoldersOf(where_, category)) {
        // A single folder (not a list's) is scanned only when it is there.
        // The scan judges again, on the folder it holds open, where it leads.
        if (rules.Allows(folder) && (source.list || DirectoryExists(folder)))
            ScanFolder(*found, folder, source.recursive, pass_, source.files, &keep_,
                       [&](const std::wstring& real) { return rules.AllowsReaching(folder, real); },
                       keepChangedSince);
    }
}

void CleanerEngine::ScanRegistry() {
    FileCheckPass fileChecks;  // folders are looked at once for both walks
    found_.Registry.ScanKey(HKEY_CURRENT_USER, L"\\SOFTWARE\\", &fileChecks, &keep_);
    found_.Registry.ScanKey(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\", &fileChecks, &keep_);
}

int CleanerEngine::FoundCount(int category) const { return found_.CountOf(category); }

void CleanerEngine::LeaveOutKept(const KeepList& keep) {
    if (keep.Empty()) return;
    for (int k = 1; k <= kCategoryCount; ++k)
        if (const FoundFiles* files = found_.FilesOf(k)) KeepWhatTheListKeeps(*files, keep, found_.TicksOf(k));
    ItemTicks& values = found_.TicksOf(kRegistryCategory);
    for (int i = 0; i < found_.Registry.Count(); ++i)
        if (keep.KeepsValue(found_.Registry.ValueText(i))) values.Keep(i);
}

void CleanerEngine::BeginRemoval() {
    report_ = RemovalReport{};
    for (int k = 1; k <= kCategoryCount; ++k) {
        report_.Of(k).KeptByList = found_.KeptCountOf(k);
        report_.Of(k).KeptAsRecent = found_.RecentCountOf(k);
    }
}

int CleanerEngine::RemoveCategory(int category) {
    const FoundFiles* found = found_.FilesOf(category);
    if (!found) return 0;
    const ItemTicks& ticks = found_.TicksOf(category);
    if (categories::Of(category).where.removesEmptiedFolders)
        return RemoveFilesAndEmptiedFolders(*found, categories::FoldersOf(where_, category), pass_,
                                            &report_.Of(category), &ticks);
    return RemoveFiles(*found, pass_, &report_.Of(category), &ticks);
}

RegistryCommit CleanerEngine::CommitRegistry() {
    const RegCommitResult result =
        found_.Registry.Commit(&report_.Of(kRegistryCategory), &found_.TicksOf(kRegistryCategory));
    switch (result.Status) {
    case RegCommitStatus::Imported:
        return {result.Removed, {}};
    case RegCommitStatus::NothingLeft:
        return {0, {}};
    default:
        // The category keeps the count of its analysis; a fault says why.
        return {std::nullopt, result.Message};
    }
}

bool CleanerEngine::TakePassLock() {
    if (passLock_ && passLock_->Held()) return true;
    passLock_ = std::make_unique<NamedLock>(external::kPassMutexName, 0);
    return passLock_->Held();
}

bool CleanerEngine::WaitForPassLock(DWORD timeoutMs) {
    // Short slices: a message wakes the wait at once, a slice bounds the
    // time a throttled pump may leave one waiting.
    constexpr DWORD kSliceMs = 50;
    if (TakePassLock()) return true;
    const DWORD start = GetTickCount();  // differences stay right across its wrap
    for (;;) {
        pass_.Pump();
        const DWORD waited = GetTickCount() - start;
        if (!pass_.Working() || waited >= timeoutMs) return false;
        if (passLock_->WaitUnlessMessage(std::min<DWORD>(timeoutMs - waited, kSliceMs))) return true;
    }
}

std::wstring CleanerEngine::WriteLog(const std::wstring& startedBy) const {
    return WriteCleaningLog(startedBy, report_);
}
