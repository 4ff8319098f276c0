// Category 7, "Temporary registry values": the walk that collects string
// values naming program files that are gone, the registry script that
// deletes them, and its import by the system's reg.exe.
//
// Scan and import work in the 64-bit registry view, so that a value is only
// ever deleted where it was found stale; the 64-bit view of
// HKEY_LOCAL_MACHINE\SOFTWARE also holds Wow6432Node, the 32-bit programs'
// keys, which the walk therefore covers as well.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "cleaning/FileCheckPass.h"
#include "cleaning/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/RegScriptText.h"
#include "cleaning/RemovalReport.h"

namespace win32 {
class RegistryKey;
}
// What the scan keeps of each value; defined where it is used.
namespace stale {
struct CollectedValue;
struct RawValue;
struct ValueEntry;
}  // namespace stale

enum class RegCommitStatus {
    NothingFound,      // the script held its header only: no file written, nothing imported
    Imported,          // script and undo script written, reg.exe run on the script
    ScriptNotWritten,  // "Dusklatch.reg" could not be written: nothing imported
    BackupNotWritten,  // the undo script could not be written: nothing imported
    ScriptChanged,     // the script no longer held what was written: nothing imported
    NothingLeft,       // every collected value changed or went since the analysis: nothing imported
};

// What became of one collected value in a removal.
enum class RegValueOutcome {
    Removed,               // gone after the import
    NotRemoved,            // still there after the import (no right to delete it, say)
    ChangedSinceAnalysis,  // its type or data differ from what the analysis saw: left alone
    GoneSinceAnalysis,     // deleted by someone else before the import: left alone
    FilePresentAgain,      // its file is back, or cannot be looked at, since the analysis: left alone
    NotImported,           // the import did not take place (see the status)
};

struct RegValueResult {
    std::wstring Description;  // its description line
    RegValueOutcome Outcome = RegValueOutcome::NotImported;
};

// Outcome of StaleValues::Commit. What the cleaner window does with it:
// - Imported: show Removed as the category's cleaned count (green only when
//   Removed > 0). Removed counts the collected values that are really gone
//   after the import, queried again in the same view; a value the import
//   could not delete is not counted.
// - ScriptNotWritten, BackupNotWritten: show Message, a plain sentence, in the
//   message window; the category's count stays as the analysis left it and
//   the pass ends normally.
// - ScriptChanged: as ScriptNotWritten.
// - NothingLeft: show 0 cleaned.
// - NothingFound: leave the count as it is.
struct RegCommitResult {
    RegCommitStatus Status = RegCommitStatus::NothingFound;
    int Removed = 0;
    std::wstring Message;     // empty unless nothing could be imported for a fault
    std::wstring BackupPath;  // the undo script of this import; empty unless Imported
    std::vector<RegValueResult> Values;  // one per collected value, in the order found, once re-read
};

// The upper-case letters of the fixed drives as they are when asked: a
// drive can come and go while the program runs (a USB disk reports itself
// as fixed).
using FixedDriveSource = std::function<std::wstring()>;

// The stale values an analysis collected: the description lines the window
// lists, the registry script that deletes them and each value as it was
// read. One per cleaner, UI-thread only.
class StaleValues {
public:
    // The drives are read at the start of every walk and again before the
    // import; calls are the file look-ups' system calls.
    StaleValues(const Locations& where, PassControl& pass, FixedDriveSource fixedDrives,
                const FileSystemCalls& calls = SystemFileCalls());
    StaleValues(const StaleValues&) = delete;
    StaleValues& operator=(const StaleValues&) = delete;
    ~StaleValues();

    // Forgets the values collected so far and leaves the script with its two
    // header lines. Called at the start of every analysis pass.
    void Reset();

    // Walks the key at keyPath (beginning and ending with a backslash) below
    // root (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE) and every key below it,
    // depth first, adding one description line and three script lines per
    // stale value. Pumps the message queue once per value name and once per
    // sub-key name; once the pass is cancelled nothing more is examined, but
    // what was collected stays. With a file-check pass (the analysis holds
    // one around its two walks) each folder named by values costs one look,
    // not one per value; without one, the walk holds its own.
    void ScanKey(HKEY root, const std::wstring& keyPath, FileCheckPass* checks = nullptr);

    // The removal of category 7. After a second's pause, reads every collected
    // value again and drops from the script each one whose type or data changed
    // since the analysis, or that is gone, or whose file is no longer surely
    // absent (judged again with the drives and files as they are now); saves the rest of the script as
    // "Dusklatch.reg" (UTF-16LE with a byte-order mark) at RegScriptPath(where) and
    // holds it open, readable by others but not writable, renamable or
    // deletable, until reg.exe has finished; writes the undo script of the
    // values about to be deleted; checks that the file still holds exactly the
    // bytes written, and only then has reg.exe import it.
    // Does not pump: the thread blocks for the pause and the import.
    // With a report, each collected value is added to it as removed (with the
    // data the analysis read) or not removed with its reason, and the undo
    // script's path.
    RegCommitResult Commit(CategoryReport* report = nullptr);

    // One description line per collected value.
    const base::StringList& Found() const { return found_; }
    int Count() const { return found_.Count(); }
    // The lines of the registry script.
    const base::StringList& Script() const { return script_; }

private:
    // The rules of one judgement, with the drives as they are now and the
    // files as the pass sees them.
    StaleValueRules RulesNow(FileCheckPass& checks) const;
    void Walk(HKEY root, const std::wstring& keyPath, const StaleValueRules& rules);
    void ExamineValue(const win32::RegistryKey& reg, HKEY root, const std::wstring& keyPath,
                      const stale::ValueEntry& value, const StaleValueRules& rules);
    void Add(HKEY root, const std::wstring& keyPath, const std::wstring& name, const std::wstring& path,
             stale::RawValue seen, const std::wstring& data);
    RegCommitResult CommitCollectedValues();

    const Locations& where_;
    PassControl& pass_;
    FixedDriveSource fixedDrives_;
    const FileSystemCalls& calls_;
    base::StringList found_;
    base::StringList script_;
    std::vector<stale::CollectedValue> collected_;  // behind the script's deletion entries, in the same order
};

// Runs sysDir + "reg.exe" hidden and detached on the script (see
// RegImportCommandLine), and waits for it at most 10 seconds.
void RunRegImport(const std::wstring& sysDir, const std::wstring& script);

// Folder of the undo scripts: Orrinvale\Vesperlock\Backup under the user's
// local application-data folder; empty when that folder is unknown. The ten
// newest undo scripts are kept; importing one restores the values it names.
std::wstring RegBackupDir();
