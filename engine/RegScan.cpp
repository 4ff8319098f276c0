#include "engine/RegScan.h"

#include <shlobj.h>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/CleanerState.h"
#include "engine/FileTests.h"
#include "engine/PathReduction.h"
#include "engine/Pump.h"
#include "engine/RegScanText.h"
#include "engine/SearchPath.h"
#include "engine/Unit0.h"
#include "ui/vcl/Handles.h"
#include "ui/vcl/Registry.h"

namespace {

// Every key is opened in the 64-bit view, by the walk and by the checks
// after it, because reg.exe imports with /reg:64.
constexpr REGSAM kView = KEY_WOW64_64KEY;
constexpr DWORD kImportWaitMs = 10000;
constexpr DWORD kPauseBeforeImportMs = 1000;
constexpr size_t kBackupsKept = 10;

struct CollectedValue {
    HKEY Root;
    std::wstring KeyPath;  // with its leading and trailing backslash
    std::wstring Name;
    std::wstring Data;  // the text the analysis read, for the cleaning log
};

// The values behind RegScript's deletion entries, in the same order; the
// commit backs them up before the import and queries them after it.
std::vector<CollectedValue> Collected;

RegRoot RootOf(HKEY root) { return root == HKEY_LOCAL_MACHINE ? RegRoot::LocalMachine : RegRoot::CurrentUser; }

void AddStaleValue(HKEY root, const std::wstring& keyPath, const std::wstring& name, const std::wstring& path,
                   const std::wstring& data) {
    RegScript->Add(RegKeyHeaderLine(RootOf(root), keyPath));
    RegScript->Add(RegDeletionLine(name));
    RegScript->Add(L"");
    FoundRegValues->Add(RegDescriptionLine(RootOf(root), keyPath, name, path));
    Collected.push_back({root, keyPath, name, data});
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A value as the enumeration of its key saw it. The type and the text of a
// short string come with the name: each query is a round trip to the
// registry, and a second one per value would double the cost of the walk.
struct ValueEntry {
    std::wstring Name;
    DWORD Type = REG_NONE;
    bool HasText = false;  // a string whose data fitted the enumeration's buffer
    std::wstring Text;     // up to the first null, as stored (not expanded)
};

constexpr DWORD kMaxValueName = 16383;

// Names, types and short texts of a key's values, in the system's order.
std::vector<ValueEntry> ValueSnapshot(HKEY key) {
    std::vector<ValueEntry> values;
    if (!key) return values;
    std::wstring name(kMaxValueName + 1, L'\0');
    wchar_t text[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = kMaxValueName + 1;
        DWORD size = sizeof(text);
        ValueEntry entry;
        LSTATUS status =
            RegEnumValueW(key, index, name.data(), &length, nullptr, &entry.Type, reinterpret_cast<BYTE*>(text), &size);
        if (status == ERROR_MORE_DATA) {  // long data: the name alone, the text is read when examined
            length = kMaxValueName + 1;
            size = 0;
            status = RegEnumValueW(key, index, name.data(), &length, nullptr, &entry.Type, nullptr, nullptr);
        } else if (status == ERROR_SUCCESS && IsStringType(entry.Type)) {
            const std::wstring_view data(text, size / sizeof(wchar_t));
            entry.Text = data.substr(0, data.find(L'\0'));
            entry.HasText = true;
        }
        if (status != ERROR_SUCCESS) break;  // no more values, or the key went away
        entry.Name.assign(name.data(), length);
        values.push_back(std::move(entry));
    }
    return values;
}

// The text of a string value; nothing for other types or when it cannot be
// read. An expandable string is taken as stored.
std::optional<std::wstring> StringValue(const vcl::TRegistry& reg, const ValueEntry& value) {
    if (!IsStringType(value.Type)) return std::nullopt;
    if (value.HasText) return value.Text;
    return reg.ReadString(value.Name);
}

// One value of an open key: collected when its text names a program file
// that is gone.
void ExamineValue(const vcl::TRegistry& reg, HKEY root, const std::wstring& keyPath, const ValueEntry& value) {
    const std::optional<std::wstring> text = StringValue(reg, value);
    if (!text) return;
    if (!PassesTextTests(*text, FixedDrives, FileExists)) return;
    const std::wstring path = ExtractTargetPath(*text);
    // Most stale texts are the bare path: its file was just found missing, so
    // the same look-up is not repeated.
    const FileProbe pathExists = [&](const std::wstring& p) { return p != *text && FileExists(p); };
    if (!PassesPathTests(path, WinDir, pathExists, FileExistsOnPath)) return;
    if (HasLineBreak(value.Name) || HasLineBreak(keyPath)) return;
    AddStaleValue(root, keyPath, value.Name, path, *text);
}

// --- the values after the scan -------------------------------------------

enum class ValueState { Present, Gone, Unknown };

struct RawValue {
    DWORD Type = 0;
    std::vector<uint8_t> Data;
};

LSTATUS QueryRawValue(HKEY key, const std::wstring& name, RawValue& raw) {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &raw.Type, nullptr, &size);
    while (status == ERROR_SUCCESS) {
        raw.Data.resize(size);
        status = RegQueryValueExW(key, name.c_str(), nullptr, &raw.Type, raw.Data.data(), &size);
        if (status != ERROR_MORE_DATA) break;
        status = ERROR_SUCCESS;  // it grew meanwhile; size holds the new length
    }
    raw.Data.resize(size);
    return status;
}

// Looks at a collected value as it is now, reading it when raw is given. Gone
// only when the system says the key or the value does not exist; any other
// failure is Unknown.
ValueState ReadCurrentValue(const CollectedValue& value, RawValue* raw) {
    vcl::RegKey key;
    const std::wstring path = vcl::RelativeKeyPath(value.KeyPath);
    LSTATUS status = RegOpenKeyExW(value.Root, path.c_str(), 0, KEY_QUERY_VALUE | kView, key.put());
    if (status == ERROR_SUCCESS)
        status = raw ? QueryRawValue(key.get(), value.Name, *raw)
                     : RegQueryValueExW(key.get(), value.Name.c_str(), nullptr, nullptr, nullptr, nullptr);
    else
        key.release();
    if (status == ERROR_SUCCESS) return ValueState::Present;
    return status == ERROR_FILE_NOT_FOUND ? ValueState::Gone : ValueState::Unknown;
}

std::wstring KeyText(const CollectedValue& value) {
    std::wstring key = value.Root == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
    key += value.KeyPath;
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    return key;
}

bool SameText(const RawValue& raw, const std::wstring& text) {
    if (!IsStringType(raw.Type)) return false;
    std::wstring_view data(reinterpret_cast<const wchar_t*>(raw.Data.data()), raw.Data.size() / sizeof(wchar_t));
    return data.substr(0, data.find(L'\0')) == text;
}

// Counts the collected values that are gone after the import and, with a
// report, lists each as removed or, when still there, with the likeliest
// reason. A value reported "changed since the analysis" was rewritten by
// another program meanwhile; the import still named it.
// TODO(re-read before import): when the commit re-reads each value before
// the import and drops those changed or gone, their reasons belong here.
int SortOutValues(CategoryReport* report) {
    int gone = 0;
    for (const auto& value : Collected) {
        RawValue raw;
        const ValueState state = ReadCurrentValue(value, report ? &raw : nullptr);
        if (state == ValueState::Gone) ++gone;
        if (!report) continue;
        if (state == ValueState::Gone) {
            report->RemovedValues.push_back({KeyText(value), value.Name, value.Data});
            continue;
        }
        const NotRemovedReason reason = state == ValueState::Unknown       ? NotRemovedReason::AccessDenied
                                        : SameText(raw, value.Data)        ? NotRemovedReason::StillPresent
                                                                           : NotRemovedReason::ChangedSinceAnalysis;
        report->NotRemoved.push_back({KeyText(value) + L"\\" + (value.Name.empty() ? L"(default)" : value.Name), reason});
    }
    return gone;
}

// Every collected value, as not removed: the import did not happen.
void NoneRemoved(CategoryReport* report) {
    if (!report) return;
    for (const auto& value : Collected)
        report->NotRemoved.push_back({KeyText(value) + L"\\" + (value.Name.empty() ? L"(default)" : value.Name),
                                      NotRemovedReason::Failed});
}

// --- the undo script -----------------------------------------------------

bool MakeFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    return DirectoryExists(path);
}

// The lines that set every collected value back as it is now. False when a
// value exists but cannot be read: it could not be restored.
bool BuildUndoScript(vcl::TStringList& undo) {
    undo.Add(kRegScriptHeader);
    undo.Add(L"");
    for (const auto& value : Collected) {
        RawValue raw;
        const ValueState state = ReadCurrentValue(value, &raw);
        if (state == ValueState::Unknown) return false;
        if (state == ValueState::Gone) continue;  // nothing to delete, nothing to restore
        undo.Add(RegKeyHeaderLine(RootOf(value.Root), value.KeyPath));
        undo.Add(RegRestoreLine(value.Name, raw.Type, raw.Data));
        undo.Add(L"");
    }
    return true;
}

std::wstring NewBackupPath(const std::wstring& dir) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return dir + L"\\" + RegBackupFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

void PruneBackups(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    vcl::FindHandle find(FindFirstFileW((dir + L"\\registry-*.reg").c_str(), &data));
    if (find) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
        } while (FindNextFileW(find.get(), &data));
    }
    for (const auto& name : RegBackupsToPrune(names, kBackupsKept)) DeleteFileW((dir + L"\\" + name).c_str());
}

// Writes the undo script of the values about to be deleted; its path, or
// empty when it could not be written.
std::wstring WriteUndoScript() {
    const std::wstring dir = RegBackupDir();
    if (dir.empty() || !MakeFolders(dir)) return {};
    vcl::TStringList undo;
    if (!BuildUndoScript(undo)) return {};
    const std::wstring path = NewBackupPath(dir);
    if (!undo.SaveToFile(path, vcl::TextEncoding::Utf16Le)) return {};
    PruneBackups(dir);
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

void ResetRegScript() {
    FoundRegValues->Clear();
    RegScript->Clear();
    RegScript->Add(kRegScriptHeader);
    RegScript->Add(L"");
    Collected.clear();
}

void ScanRegKey(HKEY root, const std::wstring& keyPath) {
    if (!Working) return;
    if (HasExcludedKeyWord(keyPath)) return;
    vcl::TRegistry reg(KEY_ALL_ACCESS | kView);
    reg.RootKey = root;
    reg.OpenKey(keyPath, false);  // a key that cannot be opened gives empty name lists
    const std::vector<std::wstring> subKeys = reg.GetKeyNames();
    const std::vector<ValueEntry> values = ValueSnapshot(reg.CurrentKey());
    for (const auto& value : values) {
        PumpMessages();
        if (Working) ExamineValue(reg, root, keyPath, value);
    }
    for (const auto& name : subKeys) {
        PumpMessages();
        if (Working && !name.empty()) ScanRegKey(root, keyPath + name + L"\\");
    }
}

RegCommitResult CommitRegScript(CategoryReport* report) {
    if (!RegScript || RegScript->Count() <= 2) return {};
    const std::wstring script = RegScriptPath();
    if (script.empty() || !RegScript->SaveToFile(script, vcl::TextEncoding::Utf16Le)) {
        NoneRemoved(report);
        return Failure(RegCommitStatus::ScriptNotWritten,
                       L"The registry script could not be saved in the temporary folder, so no registry value "
                       L"was removed.");
    }
    const std::wstring backup = WriteUndoScript();
    if (backup.empty()) {
        NoneRemoved(report);
        return Failure(RegCommitStatus::BackupNotWritten, BackupFailureMessage());
    }
    Sleep(kPauseBeforeImportMs);
    RunRegImport(RegImportCommandLine(SysDir + L"reg.exe", script));
    RegCommitResult result;
    result.Status = RegCommitStatus::Imported;
    result.Removed = SortOutValues(report);
    result.BackupPath = backup;
    if (report) report->BackupPath = backup;
    return result;
}

void RunRegImport(const std::wstring& commandLine) {
    const std::wstring program = SysDir + L"reg.exe";
    std::wstring line = commandLine;  // CreateProcessW may write into the command line
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, HIGH_PRIORITY_CLASS | DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &started))
        return;
    vcl::KernelHandle process(started.hProcess);
    vcl::KernelHandle thread(started.hThread);
    WaitForSingleObject(process.get(), kImportWaitMs);  // the outcome is judged by querying the values afterwards
}

std::wstring RegBackupDir() {
    wchar_t local[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)) || !local[0])
        return {};
    std::wstring dir = local;
    if (dir.back() == L'\\') dir.pop_back();
    return dir + L"\\Orrinvale\\Vesperlock\\Backup";
}
