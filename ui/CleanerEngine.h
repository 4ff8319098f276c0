// The engine side of the cleaner's passes, shared by the cleaner window and
// the unattended run: scanning and removing each category, the registry
// commit, the removal report and its log.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cleaning/StaleValues.h"
#include "cleaning/RemovalReport.h"
#include "cleaning/RunLocks.h"

class CleanerEngine {
public:
    void ClearFoundLists();
    void ScanCategory(int category);  // 1 to 6: every location of the category
    void ScanRegistry();              // category 7
    int FoundCount(int category);

    void BeginRemoval() { report_ = RemovalReport{}; }
    int RemoveCategory(int category);  // 1 to 6: files deleted
    RegCommitResult CommitRegistry();
    const RemovalReport& Report() const { return report_; }
    // Writes the log of the last removal; its path, or empty when it could
    // not be written.
    std::wstring WriteLog(const std::wstring& startedBy) const;

    // Takes the pass lock without waiting, if no other copy holds it, for
    // the length of a pass. A pass of the window runs whether or not it got it.
    void LockPass() { passLock_ = std::make_unique<NamedLock>(kPassMutexName, 0); }
    void UnlockPass() { passLock_.reset(); }

private:
    RemovalReport report_;
    std::unique_ptr<NamedLock> passLock_;
};
