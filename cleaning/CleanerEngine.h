// What a cleaning run does to the machine, for the cleaner window and the
// unattended run alike: scanning and removing each category, the registry
// commit, the removal report and its log, the pass lock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cleaning/CleaningRun.h"
#include "cleaning/FoundItems.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"
#include "cleaning/RunLocks.h"

// Where the cleaning locations come from: the system's discovery, or a fixed
// set.
using LocationSource = std::function<Locations()>;

// Owns its locations, what a cleaner finds and the control of its passes.
class CleanerEngine : public RunEngine {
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
    PassControl& Pass() override { return pass_; }
    const FoundItems& Found() const { return found_; }
    // The ticks of a category's found items, which Details changes; a
    // removal deletes only the ticked ones.
    ItemTicks& TicksOf(int category) { return found_.TicksOf(category); }
    const ItemTicks& TicksOf(int category) const { return found_.TicksOf(category); }
    // Ticked and total items of a category, for its row after Details.
    CategorySelection SelectionOf(int category) const { return found_.SelectionOf(category); }
    // The keep list of the last analysis.
    const KeepList& Keep() const { return keep_; }

    // As each analysis begins: empties the found lists (and the report of
    // the last removal, whose files they name) and takes the locations
    // afresh, each judged by the location rules again; the scans leave out
    // what keep keeps.
    void BeginAnalysis(KeepList keep) override;
    void KeepTempFilesChangedSince(std::uint64_t fileTime) override { recentSince_ = fileTime; }
    void ScanCategory(int category) override;  // a file category: every location of it
    void ScanRegistry() override;              // the registry category
    int FoundCount(int category) const override;
    std::uint64_t FoundBytes(int category) const override { return found_.BytesOf(category); }
    int KeptCount(int category) const override { return found_.KeptCountOf(category); }

    // What keep keeps of the found items is unticked for good, so that an
    // entry added since the analysis keeps its items from the removal.
    void LeaveOutKept(const KeepList& keep) override;
    void BeginRemoval() override;
    int RemoveCategory(int category) override;  // a file category: the ticked files deleted
    // Imported: the values really gone; none left to import: 0; a fault
    // that kept the script from being imported: its sentence.
    RegistryCommit CommitRegistry() override;
    const RemovalReport& Report() const override { return report_; }
    std::wstring WriteLog(const std::wstring& startedBy) const override;

    // The pass lock, shared with the other copies (see cleaning/RunLocks.h).
    // Takes it without waiting; false while another copy holds it.
    bool TakePassLock() override;
    // Waits at most timeoutMs for it, pumping the program's messages while it
    // waits, as long as the pass control is working: stopping it gives up
    // the wait. True when it is held.
    bool WaitForPassLock(DWORD timeoutMs);
    // The same, for at most the unattended run's time of waiting.
    bool WaitForPassLock() override { return WaitForPassLock(kUnattendedWaitMs); }
    void ReleasePassLock() override { passLock_.reset(); }

private:
    LocationSource discover_;
    Locations where_;  // the found items keep a reference: assigned, never replaced
    std::optional<LocationRules> passRules_;  // of this analysis, made at its first scan
    PassControl pass_;
    FoundItems found_;
    KeepList keep_;  // of this analysis
    std::uint64_t recentSince_ = 0;  // a file-time; 0 when no temporary file is kept for its age
    RemovalReport report_;
    std::unique_ptr<NamedLock> passLock_;
};
