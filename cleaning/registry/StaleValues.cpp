#include "cleaning/registry/StaleValues.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cleaning/registry/FileCheckPass.h"
#include "cleaning/registry/RegBackupText.h"
#include "cleaning/registry/RegImport.h"
#include "win32/FileSystem.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/SearchPath.h"
#include "cleaning/locations/SystemLocations.h"
#include "win32/DebugLog.h"
#include "win32/FreshFile.h"
#include "win32/Handles.h"
#include "win32/Registry.h"
#include "win32/TextFiles.h"
#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/RegFiles.h"

namespace {

constexpr REGSAM kView = kRegImportView;
DWORD pauseBeforeImportMs = kPauseBeforeImportMs;
constexpr size_t kBackupsKept = 10;

}  // namespace

namespace {

using StaleValueList = std::vector<StaleValue>;

using RawValue = RegRawValue;

RegRoot RootOf(HKEY root) { return root == HKEY_LOCAL_MACHINE ? RegRoot::LocalMachine : RegRoot::CurrentUser; }

RawValue SeenOf(const StaleValue& value) { return {value.Type, value.Data}; }

std::wstring DescriptionOf(const StaleValue& value) {
    return RegDescriptionLine(RootOf(value.Root), value.KeyPath, value.Name, value.Path);
}

// The script's two header lines.
std::vector<std::wstring> ScriptHeader() { return {kRegScriptHeader, L""}; }

// A value's entry in a script: its key, the line that sets it, a blank line.
void AddScriptEntry(std::vector<std::wstring>& lines, const StaleValue& value, std::wstring valueLine) {
    lines.push_back(RegKeyHeaderLine(RootOf(value.Root), value.KeyPath));
    lines.push_back(std::move(valueLine));
    lines.push_back(L"");
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The text of string data up to its first null.
std::wstring TextOf(const std::vector<uint8_t>& data) { return base::Utf16LeString(data); }

// The data of a value that comes with the listing of its key: a string of
// up to 255 characters, which most are.
constexpr DWORD kListedDataBytes = 512;

// The text of a string value; nothing for other types or when it cannot be
// read. An expandable string is taken as stored.
std::optional<std::wstring> StringValue(const win32::RegKey& key, const win32::ListedValue& value) {
    if (!IsStringType(value.Type)) return std::nullopt;
    if (value.HasData) return TextOf(value.Data);  // as stored, not expanded
    return win32::ReadString(key, value.Name);
}

// --- the values after the scan -------------------------------------------

using ValueState = RegValueState;

// Looks at a collected value as it is now, reading it when raw is given.
ValueState ReadCurrentValue(const StaleValue& value, RawValue* raw) {
    return ReadRegValue(value.Root, value.KeyPath, value.Name, raw);
}

// A collected value as it stands just before the removal.
struct Recheck {
    bool Kept = false;  // unchanged since the analysis and still stale: it goes into the script
    RawValue Now;
};

// Reads every collected value again and asks once more whether its file is
// absent. Fills outcomes for the values that are left alone; false when a
// value exists but cannot be read (it could be neither compared nor restored).
bool RecheckValues(const StaleValueList& values, const StaleValueRules& rules, std::vector<Recheck>& checks,
                   std::vector<RegValueResult>& outcomes) {
    checks.assign(values.size(), {});
    outcomes.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        RegValueResult outcome{DescriptionOf(values[i]), RegValueOutcome::NotImported};
        const ValueState state = ReadCurrentValue(values[i], &checks[i].Now);
        if (state == ValueState::Unknown) return false;
        if (state == ValueState::Gone)
            outcome.Outcome = RegValueOutcome::GoneSinceAnalysis;
        else if (KeyPathLeadsThroughLink(values[i].Root, values[i].KeyPath))
            outcome.Outcome = RegValueOutcome::ChangedSinceAnalysis;  // a key on its way became a link
        else if (!(checks[i].Now == SeenOf(values[i])))
            outcome.Outcome = RegValueOutcome::ChangedSinceAnalysis;
        else if (!StalePath(TextOf(values[i].Data), rules))
            outcome.Outcome = RegValueOutcome::FilePresentAgain;
        else
            checks[i].Kept = true;
        outcomes.push_back(std::move(outcome));
    }
    return true;
}

// The script that deletes the values at the indexes for which keep holds.
template <typename Keep>
std::vector<std::wstring> DeletionScript(const StaleValueList& values, Keep keep) {
    std::vector<std::wstring> lines = ScriptHeader();
    for (size_t i = 0; i < values.size(); ++i)
        if (keep(i)) AddScriptEntry(lines, values[i], RegDeletionLine(values[i].Name));
    return lines;
}

// After reg.exe's run: which of the values handed to it are gone. When it
// could not be started nothing is asked: nothing of ours deleted them.
int RecordImportOutcomes(const StaleValueList& values, const std::vector<Recheck>& checks, RegImportRun run,
                         std::vector<RegValueResult>& outcomes) {
    int removed = 0;
    for (size_t i = 0; i < checks.size(); ++i) {
        if (!checks[i].Kept) continue;
        if (run == RegImportRun::NotStarted) {
            outcomes[i].Outcome = RegValueOutcome::ImportNotStarted;
            continue;
        }
        const bool gone = ReadCurrentValue(values[i], nullptr) == ValueState::Gone;
        const RegValueOutcome left =
            run == RegImportRun::TimedOut ? RegValueOutcome::ImportUnfinished : RegValueOutcome::NotRemoved;
        outcomes[i].Outcome = gone ? RegValueOutcome::Removed : left;
        removed += gone ? 1 : 0;
    }
    return removed;
}

std::wstring KeyText(HKEY root, const std::wstring& keyPath) {
    std::wstring key = RegRootName(RootOf(root)) + keyPath;
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    return key;
}

std::wstring KeyText(const StaleValue& value) { return KeyText(value.Root, value.KeyPath); }

NotRemovedReason ReasonOf(RegValueOutcome outcome) {
    switch (outcome) {
    case RegValueOutcome::NotRemoved: return NotRemovedReason::StillPresent;
    case RegValueOutcome::ChangedSinceAnalysis: return NotRemovedReason::ChangedSinceAnalysis;
    case RegValueOutcome::GoneSinceAnalysis: return NotRemovedReason::Gone;
    case RegValueOutcome::FilePresentAgain: return NotRemovedReason::FilePresentAgain;
    case RegValueOutcome::ImportNotStarted: return NotRemovedReason::ImporterNotStarted;
    case RegValueOutcome::ImportUnfinished: return NotRemovedReason::ImporterUnfinished;
    default: return NotRemovedReason::Failed;
    }
}

// Lists every collected value in the report: removed, or not with its reason.
// Without one outcome per value the import did not take place, and none was removed.
void ReportValues(CategoryReport* report, const StaleValueList& values, const std::vector<RegValueResult>& outcomes) {
    if (!report) return;
    const bool complete = outcomes.size() == values.size();
    for (size_t i = 0; i < values.size(); ++i) {
        const StaleValue& value = values[i];
        const RegValueOutcome outcome = complete ? outcomes[i].Outcome : RegValueOutcome::NotImported;
        if (outcome == RegValueOutcome::Removed)
            report->RemovedValues.push_back({KeyText(value), value.Name, TextOf(value.Data)});
        else
            report->NotRemoved.push_back({RegistryValueText(KeyText(value), value.Name), ReasonOf(outcome)});
    }
}

// --- the undo script -----------------------------------------------------

// The lines that set every value about to be deleted back as it is now.
std::vector<std::wstring> BuildUndoScript(const StaleValueList& values, const std::vector<Recheck>& checks) {
    std::vector<std::wstring> undo = ScriptHeader();
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i].Kept)
            AddScriptEntry(undo, values[i], RegRestoreLine(values[i].Name, checks[i].Now.Type, checks[i].Now.Data));
    return undo;
}

std::wstring NewBackupPath(const std::wstring& dir) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return dir + L"\\" + RegBackupFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

// Keeps the newest backups, and always the one just written, whatever the
// others say (a clock set back). A backup records no time of its own beyond
// the file's last write; a file that does not read as a backup is none of
// ours, and neither counts nor goes: nor does one naming a value no removal
// takes, which the Restore window refuses as well.
void PruneBackups(const std::wstring& dir, const std::wstring& written, const RestoreRules& rules) {
    const std::wstring writtenName = written.substr(dir.size() + 1);
    std::vector<RecordedFile> files;
    for (const std::wstring& name : FileNamesIn(dir, RegBackupWildcard())) {
        if (!IsRegBackupFileName(name)) continue;
        const auto start = win32::ReadFileStart(dir + L"\\" + name, kLargestBackupBytes + 1);
        std::optional<uint64_t> recorded;
        if (start && start->Size <= kLargestBackupBytes) {
            const std::optional<std::wstring> text = DecodeBackupBytes(start->Bytes);
            const auto values = text ? ParseRegBackup(*text) : std::nullopt;
            if (values && !BackupRefusal(*values, rules)) recorded = start->LastWritten;
        }
        files.push_back({name, recorded});
    }
    for (const auto& name : RegBackupsToPrune(std::move(files), kBackupsKept, writtenName)) DeleteOwnFile(dir + L"\\" + name);
}

// Writes the undo script of the values about to be deleted; its path, or
// empty when it could not be written or read back complete.
std::wstring WriteUndoScript(const std::vector<std::wstring>& undo, const RestoreRules& rules) {
    const std::wstring dir = RegBackupDir();
    if (dir.empty() || !MakeFolders(dir)) return {};
    const std::wstring path = NewBackupPath(dir);
    const std::string bytes = win32::TextFileBytes(undo, win32::TextEncoding::Utf16Le);
    if (!win32::SaveNewFile(path, bytes)) return {};
    PruneBackups(dir, path, rules);
    // Read back after the pruning: the values go only while their backup is there.
    if (!win32::FileHolds(path, bytes)) return {};
    return path;
}

std::wstring BackupFailureMessage() {
    const std::wstring dir = RegBackupDir();
    return L"The backup of the registry values could not be saved in " +
           (dir.empty() ? std::wstring(L"the local application data folder") : dir) +
           L", so no registry value was removed.";
}

RegCommitResult Failure(RegCommitStatus status, const std::wstring& message) {
    RegCommitResult result;
    result.Status = status;
    result.Message = message;
    return result;
}

}  // namespace

StaleValueRules StaleValues::RulesNow(FileCheckPass& checks) const {
    StaleValueRules rules;
    rules.fixedDrives = fixedDrives_();
    rules.winDir = where_.WinDir;
    rules.expand = [this](const std::wstring& text) { return ExpandPathVars(text, where_); };
    rules.asWritten = [&checks](const std::wstring& p) { return checks.LookUp(p, FileView::AsSeen); };
    rules.onSearchPath = [this, &checks](const std::wstring& p) { return LookUpOnPath(p, where_, checks); };
    return rules;
}

// One value of an open key: collected when its text names a program file
// that is surely gone.
void StaleValues::ExamineValue(const win32::RegKey& key, HKEY root, const std::wstring& keyPath,
                               const win32::ListedValue& value, const StaleValueRules& rules) {
    const std::optional<std::wstring> text = StringValue(key, value);
    if (!text) return;
    const std::optional<std::wstring> path = StalePath(*text, rules);
    if (!path) return;
    if (BreaksScriptLine(value.Name) || BreaksScriptLine(keyPath)) return;
    if (scanKeep_ && scanKeep_->KeepsValue(RegistryValueText(KeyText(root, keyPath), value.Name))) {
        ++kept_;
        return;
    }
    // The exact bytes judged, so that the removal can tell a value changed
    // since. Short data came with the enumeration; long data is read again,
    // and a value that changed while it was examined is left alone.
    RawValue seen{value.Type, value.Data};
    if (!value.HasData && (win32::ReadRawValue(key, value.Name, seen) != ERROR_SUCCESS ||
                           seen.Type != value.Type || TextOf(seen.Data) != *text))
        return;
    Add({root, keyPath, value.Name, seen.Type, std::move(seen.Data), *path});
}

void StaleValues::Add(StaleValue value) {
    values_.push_back(std::move(value));
    pass_.Progress(Count());
}

StaleValues::StaleValues(const Locations& where, PassControl& pass, FixedDriveSource fixedDrives,
                         const FileSystemCalls& calls)
    : where_(where), pass_(pass), fixedDrives_(std::move(fixedDrives)), calls_(calls) {
    Reset();
}

StaleValues::~StaleValues() = default;

void StaleValues::Reset() {
    values_.clear();
    kept_ = 0;
}

std::wstring StaleValues::ValueText(int index) const {
    if (index < 0 || index >= Count()) return {};
    const StaleValue& value = values_[static_cast<size_t>(index)];
    return RegistryValueText(KeyText(value), value.Name);
}

base::StringList StaleValues::Found() const {
    base::StringList lines;
    for (const StaleValue& value : values_) lines.Add(DescriptionOf(value));
    return lines;
}

base::StringList StaleValues::Script() const {
    base::StringList lines;
    for (std::wstring& line : DeletionScript(values_, [](size_t) { return true; })) lines.Add(std::move(line));
    return lines;
}

void StaleValues::ScanKey(HKEY root, const std::wstring& keyPath, FileCheckPass* checks, const KeepList* keep) {
    if (!pass_.Working()) return;
    FileCheckPass ownChecks(calls_);
    scanKeep_ = keep && !keep->Empty() ? keep : nullptr;
    Walk(root, keyPath, RulesNow(checks ? *checks : ownChecks));
    scanKeep_ = nullptr;
}

void StaleValues::Walk(HKEY root, const std::wstring& keyPath, const StaleValueRules& rules) {
    if (!pass_.Working()) return;
    if (HasExcludedKeyWord(keyPath)) return;
    // All access, though the walk only reads: a key the user could not change
    // is one the import could not clean either, and it is passed over with
    // every key below it. In the 64-bit view, where reg.exe imports
    // (kRegImportView), so that the walk judges the values the removal deletes.
    // A key that cannot be opened so gives empty lists.
    const win32::RegKey key = win32::OpenKey(root, keyPath, KEY_ALL_ACCESS | kView);
    const std::vector<std::wstring> subKeys = win32::SubKeyNames(key);
    const std::vector<win32::ListedValue> values = win32::ListValues(key, kListedDataBytes);
    for (const auto& value : values) {
        pass_.Pump();
        if (pass_.Working()) ExamineValue(key, root, keyPath, value, rules);
    }
    for (const auto& name : subKeys) {
        pass_.Pump();
        // A link leads to another key, which may be one the walk leaves out
        // (the machine's Run key, say): that key is walked where it lies, or not at all.
        if (pass_.Working() && !name.empty() && !IsRegistryLink(root, keyPath + name))
            Walk(root, keyPath + name + L"\\", rules);
    }
}

RegCommitResult StaleValues::CommitValues(const StaleValueList& values) {
    if (values.empty()) return {};
    Sleep(pauseBeforeImportMs);

    std::vector<Recheck> checks;
    std::vector<RegValueResult> outcomes;
    FileCheckPass freshChecks(calls_);  // the files as they are now, not as the analysis listed them
    if (!RecheckValues(values, RulesNow(freshChecks), checks, outcomes))
        return Failure(RegCommitStatus::ValuesNotReadAgain,
                       L"The registry values could not be read again; nothing was removed.");
    if (std::none_of(checks.begin(), checks.end(), [](const Recheck& c) { return c.Kept; })) {
        RegCommitResult result = Failure(RegCommitStatus::NothingLeft, L"");
        result.Values = std::move(outcomes);
        return result;
    }

    const std::wstring script = RegScriptPath(where_);
    const auto kept = [&checks](size_t i) { return checks[i].Kept; };
    std::wstring backup;
    const auto writeBackup = [&] {
        const RestoreRules rules{where_.WinDir, [this](const std::wstring& text) { return ExpandPathVars(text, where_); }};
        backup = WriteUndoScript(BuildUndoScript(values, checks), rules);
        return !backup.empty();
    };
    const HeldImportResult import = ImportHeldScript(where_.SysDir, script, DeletionScript(values, kept), writeBackup);
    if (import.Status == HeldImportStatus::NotWritten)
        return Failure(RegCommitStatus::ScriptNotWritten,
                       L"The registry script could not be saved in the temporary folder, so no registry value "
                       L"was removed.");
    if (import.Status == HeldImportStatus::Stopped)
        return Failure(RegCommitStatus::BackupNotWritten, BackupFailureMessage());
    if (import.Status == HeldImportStatus::Changed)
        return Failure(RegCommitStatus::ScriptChanged,
                       L"The registry script in the temporary folder was changed by another program, so no registry "
                       L"value was removed.");
    const RegImportRun run = import.Run;

    RegCommitResult result;
    result.Status = RegCommitStatus::Imported;
    result.Import = run;
    result.Removed = RecordImportOutcomes(values, checks, run, outcomes);
    result.Values = std::move(outcomes);
    result.BackupPath = backup;
    return result;
}

RegCommitResult StaleValues::Commit(CategoryReport* report, const ItemTicks* ticks) {
    // The values the user unticked go nowhere: not into the script, nor the
    // undo script.
    StaleValueList chosen;
    chosen.reserve(values_.size());
    for (int i = 0; i < Count(); ++i) {
        if (!ticks || ticks->Ticked(i))
            chosen.push_back(values_[static_cast<size_t>(i)]);
        else if (report)
            report->KeptByUser.push_back(ValueText(i));
    }
    RegCommitResult result = CommitValues(chosen);
    ReportValues(report, chosen, result.Values);
    if (report) report->BackupPath = result.BackupPath;
    return result;
}

void StaleValues::SetPauseBeforeImport(DWORD ms) { pauseBeforeImportMs = ms; }
