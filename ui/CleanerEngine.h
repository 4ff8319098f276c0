// The engine side of the cleaner's passes, shared by the cleaner window and
// the unattended run: scanning and removing each category, the registry
// commit, the removal report and its log.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cleaning/FoundItems.h"
#include "cleaning/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"
#include "cleaning/RunLocks.h"
#include "settings/Settings.h"
#include "ui/CleanerPasses.h"

// Where the cleaning locations come from: the system's discovery, or a fixed
// set.
using LocationSource = std::function<Locations()>;

// Owns its locations, what a cleaner finds and the control of its passes.
class CleanerEngine {
public:
    // Starts with the given locations and takes them afresh from the source
    // as each analysis begins: a browser or profile added while the program
    // runs is cleaned by the next analysis. The pump lets the program's
    // windows work during a pass.
    CleanerEngine(Locations initial, LocationSource discover, PassControl::MessagePump pump);
    // Always cleans these locations.
    CleanerEngine(const Locations& where, PassControl::MessagePump pump);

    // The locations of the last analysis (before the first one, those it
    // was made with).
    const Locations& Where() const { return where_; }
    PassControl& Pass() { return pass_; }
    const FoundItems& Found() const { return found_; }

    // As each analysis begins: empties the found lists and takes the
    // locations afresh, each judged by the location rules again.
    void BeginAnalysis();
    void ScanCategory(int category);  // 1 to 6: every location of the category
    void ScanRegistry();              // category 7
    int FoundCount(int category) const;

    void BeginRemoval() { report_ = RemovalReport{}; }
    int RemoveCategory(int category);  // 1 to 6: files deleted
    RegCommitResult CommitRegistry();
    const RemovalReport& Report() const { return report_; }
    // Writes the log of the last removal; its path, or empty when it could
    // not be written.
    std::wstring WriteLog(const std::wstring& startedBy) const;

    // The pass lock, shared with the other copies (see cleaning/RunLocks.h).
    // Takes it without waiting; false while another copy holds it.
    bool TakePassLock();
    // Waits at most timeoutMs for it, pumping the program's messages while it
    // waits, as long as the pass control is working: stopping it gives up
    // the wait. True when it is held.
    bool WaitForPassLock(DWORD timeoutMs);
    void ReleasePassLock() { passLock_.reset(); }

private:
    LocationSource discover_;
    Locations where_;  // the found items keep a reference: assigned, never replaced
    std::optional<LocationRules> passRules_;  // of this analysis, made at its first scan
    PassControl pass_;
    FoundItems found_;
    RemovalReport report_;
    std::unique_ptr<NamedLock> passLock_;
};

// What the passes need that is the same for the window and the unattended
// run: the saved mask, the engine's scans and removals, the message pump and
// the power-off. Each host adds the registry commit, the question, the view
// and what follows a removal.
class EngineHost : public CleanerHost {
public:
    // initial, discover: the engine's locations until its first analysis,
    // and where it takes them as each analysis begins; settings: the mask is
    // loaded into and read from them, and they outlive the host.
    EngineHost(Locations initial, LocationSource discover, Settings& settings);

    std::wstring ReloadMask() override;
    std::wstring CurrentMask() override;
    void ClearFoundLists() override { engine_.BeginAnalysis(); }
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
