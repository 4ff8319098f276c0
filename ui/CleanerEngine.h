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
#include "settings/SettingsStore.h"
#include "ui/CleanerPasses.h"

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
    void LockPass() { passLock_ = std::make_unique<NamedLock>(external::kPassMutexName, 0); }
    void UnlockPass() { passLock_.reset(); }

private:
    RemovalReport report_;
    std::unique_ptr<NamedLock> passLock_;
};

// What the passes need that is the same for the window and the unattended
// run: the saved mask, the engine's scans and removals, the message pump and
// the power-off. Each host adds the registry commit, the question, the view
// and what follows a removal.
class EngineHost : public CleanerHost {
public:
    // The mask is loaded into and read from these settings, which outlive the host.
    explicit EngineHost(Settings& settings) : settings_(settings) {}

    std::wstring ReloadMask() override;
    std::wstring CurrentMask() override;
    void ClearFoundLists() override { engine_.ClearFoundLists(); }
    void ScanCategory(int category) override { engine_.ScanCategory(category); }
    void ScanRegistry() override { engine_.ScanRegistry(); }
    int FoundCount(int category) override { return engine_.FoundCount(category); }
    int RemoveCategory(int category) override { return engine_.RemoveCategory(category); }
    void Pump() override;
    void PowerOff() override;
    void RemovalBegins() override { engine_.BeginRemoval(); }

protected:
    CleanerEngine engine_;

private:
    Settings& settings_;
};
