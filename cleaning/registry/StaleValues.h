// The registry category ("Temporary registry values"): the walk that
// collects string values naming program files that are gone, the registry
// script that deletes them, and its import by the system's reg.exe.
//
// Scan and import work in the 64-bit registry view, so that a value is only
// ever deleted where it was found stale; the 64-bit view of
// HKEY_LOCAL_MACHINE\SOFTWARE also holds Wow6432Node, the 32-bit programs'
// keys, which the walk therefore covers as well.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "cleaning/registry/FileCheckPass.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/KeepList.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/RegImport.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/StaleValueRules.h"
#include "cleaning/RemovalReport.h"

namespace win32 {
struct ListedValue;
}

// One stale value as the analysis read it. Its description line, its entry
// in the registry script, the check before the removal, the undo script and
// the cleaning log all come from it.
struct StaleValue {
    HKEY Root = nullptr;        // HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE
    std::wstring KeyPath;       // with its leading and trailing backslash
    std::wstring Name;          // empty for the default value
    DWORD Type = REG_NONE;      // REG_SZ or REG_EXPAND_SZ
    std::vector<uint8_t> Data;  // exactly as stored
    std::wstring Path;          // the reduced path of the missing program file
};

enum class RegCommitStatus {
    NothingFound,        // the script held its header only: no file written, nothing imported
    Imported,            // script and undo script written, reg.exe asked to import the script (see Import)
    ScriptNotWritten,    // "Dusklatch.reg" could not be written: nothing imported
    BackupNotWritten,    // the undo script could not be written: nothing imported
    ScriptChanged,       // the script no longer held what was written: nothing imported
    NothingLeft,         // every collected value changed or went since the analysis: nothing imported
    ValuesNotReadAgain,  // a collected value exists but could not be read again: nothing imported
};

// What became of one collected value in a removal.
enum class RegValueOutcome {
    Removed,               // gone after the import
    NotRemoved,            // still there after the import (no right to delete it, say)
    ChangedSinceAnalysis,  // its type or data differ from what the analysis saw: left alone
    GoneSinceAnalysis,     // deleted by someone else before the import: left alone
    FilePresentAgain,      // its file is back, or cannot be looked at, since the analysis: left alone
    ImportNotStarted,      // reg.exe could not be started
    ImportUnfinished,      // still there when reg.exe's wait ran out
    NotImported,           // the import did not take place (see the status)
};

struct RegValueResult {
    std::wstring Description;  // its description line
    RegValueOutcome Outcome = RegValueOutcome::NotImported;
};

// Outcome of StaleValues::Commit, as the cleaning run passes it on to its
// caller (CleanerEngine::CommitRegistry):
// - Imported: Removed is the category's cleaned count. Removed counts the
//   collected values that are really gone after the import, queried again
//   in the same view; a value the import could not delete is not counted,
//   nor is any when reg.exe did not start.
// - ScriptNotWritten, BackupNotWritten, ScriptChanged, ValuesNotReadAgain:
//   Message, a plain sentence, is told to the caller; the category's count
//   stays as the analysis left it and the pass ends normally.
// - NothingLeft: 0 cleaned.
// - NothingFound: the count stays as it is.
struct RegCommitResult {
    RegCommitStatus Status = RegCommitStatus::NothingFound;
    RegImportRun Import = RegImportRun::Finished;  // with Imported: how reg.exe's run went
    int Removed = 0;
    std::wstring Message;     // empty unless nothing could be imported for a fault
    std::wstring BackupPath;  // the undo script of this import; empty unless Imported
    // One per value handed to the removal (the collected values the user left
    // ticked), in the order found, once re-read.
    std::vector<RegValueResult> Values;
};

// How long a removal waits before it reads the collected values again.
inline constexpr DWORD kPauseBeforeImportMs = 1000;

// The upper-case letters of the fixed drives as they are when asked: a
// drive can come and go while the program runs (a USB disk reports itself
// as fixed).
using FixedDriveSource = std::function<std::wstring()>;

// The stale values an analysis collected, each as it was read; the
// description lines the window lists and the registry script that deletes
// them are written from them when asked for. One per cleaner, UI-thread only.
class StaleValues {
public:
    // The drives are read at the start of every walk and again before the
    // import; calls are the file look-ups' system calls.
    StaleValues(const Locations& where, PassControl& pass, FixedDriveSource fixedDrives,
                const FileSystemCalls& calls = SystemFileCalls());
    StaleValues(const StaleValues&) = delete;
    StaleValues& operator=(const StaleValues&) = delete;
    ~StaleValues();

    // Forgets the values collected so far (and the count of those kept),
    // which leaves the script with its two header lines. Called at the start
    // of every analysis pass.
    void Reset();

    // Walks the key at keyPath (beginning and ending with a backslash) below
    // root (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE) and every key below it,
    // depth first, collecting every stale value as it reads it. Pumps the
    // message queue once per value name and once per sub-key name; once the
    // pass is cancelled nothing more is examined, but what was collected stays. With a file-check pass (the analysis holds
    // one around its two walks) each folder named by values costs one look,
    // not one per value; without one, the walk holds its own. A stale value
    // that the keep list keeps (as RegistryValueText names it) is counted in
    // KeptCount, not collected.
    void ScanKey(HKEY root, const std::wstring& keyPath, FileCheckPass* checks = nullptr,
                 const KeepList* keep = nullptr);

    // The registry category's removal. After a second's pause, reads every collected
    // value again (one that exists but cannot be read stops the removal) and
    // drops from the script each one whose type or data changed since the
    // analysis, or that is gone, or whose file is no longer surely absent
    // (judged again with the drives and files as they are now); saves the rest of the script as
    // "Dusklatch.reg" (UTF-16LE with a byte-order mark) at RegScriptPath(where) and
    // holds it open, readable by others but not writable, renamable or
    // deletable, until reg.exe has finished; writes the undo script of the
    // values about to be deleted; checks that the file still holds exactly the
    // bytes written, and only then has reg.exe import it.
    // Does not pump: the thread blocks for the pause and the import.
    // With a report, each collected value is added to it as removed (with the
    // data the analysis read) or not removed with its reason, and the undo
    // script's path. With ticks, the values the user unticked are left out of
    // the script and the undo script, and reported as kept by the user.
    RegCommitResult Commit(CategoryReport* report = nullptr, const ItemTicks* ticks = nullptr);

    // Sets the pause before every later removal of this process (kPauseBeforeImportMs
    // unless set). Only the tests, which remove hundreds of times, shorten it:
    // nothing a user runs or sets reaches it.
    static void SetPauseBeforeImport(DWORD ms);

    // One description line per collected value, in the order found.
    base::StringList Found() const;
    int Count() const { return static_cast<int>(values_.size()); }
    // Stale values the keep list kept out of this analysis.
    int KeptCount() const { return kept_; }
    // Value index as Key\Name (RegistryValueText), the form of a keep-list
    // entry; empty for an index out of range.
    std::wstring ValueText(int index) const;
    // The lines of the registry script that deletes every collected value:
    // its two header lines, then three lines per value.
    base::StringList Script() const;

private:
    // The rules of one judgement, with the drives as they are now and the
    // files as the pass sees them.
    StaleValueRules RulesNow(FileCheckPass& checks) const;
    void Walk(HKEY root, const std::wstring& keyPath, const StaleValueRules& rules);
    void ExamineValue(const win32::RegKey& key, HKEY root, const std::wstring& keyPath,
                      const win32::ListedValue& value, const StaleValueRules& rules);
    void Add(StaleValue value);
    RegCommitResult CommitValues(const std::vector<StaleValue>& values);

    const Locations& where_;
    PassControl& pass_;
    FixedDriveSource fixedDrives_;
    const FileSystemCalls& calls_;
    std::vector<StaleValue> values_;  // in the order found
    int kept_ = 0;
    const KeepList* scanKeep_ = nullptr;  // during ScanKey only
};
