// One cleaning run, whoever asked for it: the analysis, the removal, the
// registry commit and the log, the pass lock shared with the other copies,
// and "Shutdown" as a run followed by the power-off. The cleaner window and
// the unattended run (/AUTO, /SHUTDOWN) each supply a CleaningRunCaller; the
// run reaches them only through it. Pure: the system is behind RunEngine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cleaning/KeepList.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"

// The registry commit as a run sees it.
struct RegistryCommit {
    // The number of values really deleted (0 when none were left to import),
    // or nothing when no script was imported.
    std::optional<int> Cleaned;
    // Why nothing could be imported, in a sentence for the user; empty when
    // nothing went wrong.
    std::wstring Error;
};

// What a run does to the machine: the cleaner engine (cleaning/CleanerEngine.h),
// or a test's fake.
class RunEngine {
public:
    virtual ~RunEngine() = default;
    // The running flag and the pump the scans and removals use.
    virtual PassControl& Pass() = 0;
    // Empties the found lists (every item ticked again) and takes the
    // locations afresh; the scans that follow leave out what keep keeps.
    virtual void BeginAnalysis(KeepList keep) = 0;
    // The next analyses leave the files of the temporary folders made or
    // written at or after this file-time (an automatic run's rule); 0: none.
    virtual void KeepTempFilesChangedSince(std::uint64_t /*fileTime*/) {}
    virtual void ScanCategory(int category) = 0;  // a file category: every location of it
    virtual void ScanRegistry() = 0;              // kRegistryCategory
    virtual int FoundCount(int category) const = 0;
    // The sizes of a file category's found files together.
    virtual std::uint64_t FoundBytes(int category) const = 0;
    // The items the keep list kept out of the category in this analysis.
    virtual int KeptCount(int category) const = 0;
    // Leaves out of the coming removal what keep keeps of the found items:
    // the list may have changed since the analysis. A fake keeps nothing.
    virtual void LeaveOutKept(const KeepList& /*keep*/) {}
    // A new removal report, with the counts the keep list kept.
    virtual void BeginRemoval() = 0;
    // A file category: the files deleted (those the user left ticked).
    virtual int RemoveCategory(int category) = 0;
    virtual RegistryCommit CommitRegistry() = 0;
    virtual const RemovalReport& Report() const = 0;
    // Writes the log of the last removal; its path, or empty when it could
    // not be written.
    virtual std::wstring WriteLog(const std::wstring& startedBy) const = 0;
    // The pass lock, shared with the other copies: taken without waiting
    // (false while another copy holds it); waited for with the program's
    // messages handled, until it comes, the pass control stops or the
    // unattended wait is over; let go.
    virtual bool TakePassLock() = 0;
    virtual bool WaitForPassLock() = 0;
    virtual void ReleasePassLock() = 0;
};

enum class PassKind : unsigned char { Analysis, Removal };

// What a caller supplies: the mask, what it shows of the run's progress, the
// answers to the run's questions and what follows a removal.
class CleaningRunCaller {
public:
    virtual ~CleaningRunCaller() = default;

    // The category mask, read as each analysis begins.
    virtual std::wstring Mask() = 0;
    // The user's keep list, read as each analysis begins (after the mask)
    // and again as each removal begins.
    virtual KeepList Keep() = 0;
    // A file-time: the files of the temporary folders made or written at or
    // after it stay (a program may be at work on them while nobody watches
    // the run); 0: none stays for its age.
    virtual std::uint64_t TempFilesKeptSince() { return 0; }

    // What a caller shows of the run; one with nothing on screen keeps
    // these empty defaults.
    // A pass begins (the running flag is set) or has ended (cleared).
    // mask: the one this analysis uses; partOfShutdown: the power-off
    // follows the run.
    virtual void AnalysisBegins(const std::wstring& /*mask*/, bool /*partOfShutdown*/) {}
    virtual void RemovalBegins(bool /*partOfShutdown*/) {}
    virtual void PassEnded(PassKind /*kind*/) {}
    // During a category's work, at most every 250 ms: the items found so
    // far, or those the removal has still to go through.
    virtual void CategoryProgress(int /*category*/, int /*items*/) {}
    // A category's analysis is over (whether it was scanned or not): the
    // items found and, for a file category, their sizes together; kept: the
    // items the keep list left out.
    virtual void CategoryFound(int /*category*/, int /*count*/, std::optional<std::uint64_t> /*bytes*/, int /*kept*/) {}
    // A category's removal is over: the items removed, or nothing when it
    // removed no file (or imported no registry script); for a file category
    // the bytes freed.
    virtual void CategoryCleaned(int /*category*/, std::optional<int> /*removed*/,
                                 std::optional<std::uint64_t> /*freed*/) {}
    // "Shutdown" waits for another copy's pass to end, as a pass of its own.
    virtual void LockWaitBegins() {}
    virtual void LockWaitEnded() {}

    // The user asked to stop the pass: true when it is to stop.
    virtual bool ConfirmCancel() = 0;
    // Nothing could be imported, for the reason given.
    virtual void TellError(const std::wstring& message) = 0;
    // Another copy is cleaning and nothing was started.
    virtual void TellOtherCopyCleaning() = 0;
    // A removal pass has ended and its log is written (logPath empty: it
    // could not be).
    virtual void RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) = 0;
    // The last step of "Shutdown".
    virtual void PowerOff() = 0;
};

class CleaningRun {
public:
    CleaningRun(RunEngine& engine, CleaningRunCaller& caller) : engine_(engine), caller_(caller) {}
    ~CleaningRun();
    CleaningRun(const CleaningRun&) = delete;
    CleaningRun& operator=(const CleaningRun&) = delete;

    bool Working() { return engine_.Pass().Working(); }
    // During a pass (the press arrives through its pump): asks the caller,
    // and stops the pass when it says so.
    void OfferCancel();

    // One pass each, holding the pass lock for its duration; while another
    // copy holds it, the caller is told and nothing starts, and during a
    // pass nothing starts either. startedBy names the caller in the log.
    void Analyze();
    void Remove(const std::wstring& startedBy);

    // The unattended run: takes the pass lock (false while another copy
    // holds it) and keeps it until the run is destroyed.
    bool HoldPassLock();
    // Analysis, then removal (/AUTO).
    void Clean(const std::wstring& startedBy);
    // "Shutdown": waits for another copy's pass to end, then analyzes,
    // removes and powers off. A cancelled pass ends only itself: the next
    // step still runs, and the power-off is still requested. A wait given up
    // or run out starts nothing.
    void CleanAndPowerOff(const std::wstring& startedBy);

private:
    // The lock for one pass; false (and the caller told) when refused.
    bool TakeLockForPass();
    void ReleaseLockAfterPass();
    bool WaitForLock();
    void RunAnalysis(bool partOfShutdown);
    void RunRemoval(const std::wstring& startedBy, bool partOfShutdown);
    // Pumps and tells whether the pass goes on.
    bool StillWorking();
    void ShowProgressIn(int category);

    RunEngine& engine_;
    CleaningRunCaller& caller_;
    bool heldForRun_ = false;  // the unattended run's, from HoldPassLock to the end
    bool lockHeld_ = false;    // across more than one pass: "Shutdown", or heldForRun_
};
