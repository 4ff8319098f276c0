#include "settings/KeepListStore.h"

#include <windows.h>

#include <optional>

#include "base/ExternalNames.h"
#include "base/Text.h"
#include "win32/FileSystem.h"
#include "win32/Registry.h"

namespace {

const wchar_t* KindWord(KeepKind kind) {
    switch (kind) {
    case KeepKind::File: return external::kKeepFileWord;
    case KeepKind::Folder: return external::kKeepFolderWord;
    case KeepKind::Value: return external::kKeepValueWord;
    }
    return external::kKeepFileWord;
}

std::optional<KeepKind> KindOf(const std::wstring& word) {
    for (KeepKind kind : {KeepKind::File, KeepKind::Folder, KeepKind::Value})
        if (base::UpperAscii(word) == base::UpperAscii(KindWord(kind))) return kind;
    return std::nullopt;
}

}  // namespace

namespace {

// Every stored value: the entry it makes, or why it makes none.
struct StoredEntry {
    std::optional<KeepEntry> Entry;
    UnusedKeepEntry Unused;
};

std::vector<StoredEntry> LoadStoredEntries() {
    std::vector<StoredEntry> stored;
    // Read only, in the 64-bit view as the one-value helpers that write the
    // entries (HKEY_CURRENT_USER\Software is one key for both views anyway).
    const win32::RegKey key = win32::OpenKeyForReading(HKEY_CURRENT_USER, external::kKeepListKey, KEY_WOW64_64KEY);
    if (!key) return stored;
    for (const win32::ListedValue& value : win32::ListValues(key)) {
        const std::wstring& name = value.Name;
        if (name.empty()) continue;  // the default value names no entry
        if (value.Type != REG_SZ) {
            stored.push_back({std::nullopt, {name, L"not text"}});
            continue;
        }
        const std::optional<std::wstring> word = win32::ReadString(key, name);
        const std::optional<KeepKind> kind = word ? KindOf(base::Trim(*word)) : std::nullopt;
        if (!kind) {
            stored.push_back({std::nullopt, {name, L"unknown kind \"" + word.value_or(L"") + L"\""}});
            continue;
        }
        const KeepEntry entry{*kind, name};
        if (const wchar_t* why = UnusableKeepPath(entry))
            stored.push_back({std::nullopt, {name, why}});
        else
            stored.push_back({entry, {}});
    }
    return stored;
}

}  // namespace

std::vector<KeepEntry> LoadKeepEntries() {
    std::vector<KeepEntry> entries;
    for (StoredEntry& stored : LoadStoredEntries())
        if (stored.Entry) entries.push_back(std::move(*stored.Entry));
    return entries;
}

std::vector<UnusedKeepEntry> LoadUnusedKeepEntries() {
    std::vector<UnusedKeepEntry> unused;
    for (StoredEntry& stored : LoadStoredEntries())
        if (!stored.Entry) unused.push_back(std::move(stored.Unused));
    return unused;
}

bool IsKeepEntryALink(const KeepEntry& entry) {
    const std::optional<std::wstring> name = KeepEntryNameToLookAt(entry);
    if (!name) return false;
    // Only a fixed drive is looked at: a drive mapped to a share is on the
    // network too, and an empty removable one could make the system ask for
    // a disk.
    const UINT drive = GetDriveTypeW(name->substr(0, 3).c_str());
    if (drive != DRIVE_FIXED && drive != DRIVE_RAMDISK) return false;
    // Under Wine a link to a file reads as a plain file, and a scan then
    // lists and keeps it as one: only what reads as a link is one here.
    const DWORD attributes = EntryAttributes(*name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

KeepList LoadKeepList() { return KeepList(LoadKeepEntries(), &LongPathName); }

bool AddKeepEntry(const KeepEntry& entry) {
    if (entry.What.empty()) return false;  // the default value names no entry
    return win32::RegWriteString(HKEY_CURRENT_USER, external::kKeepListKey, entry.What, KindWord(entry.Kind));
}

bool RemoveKeepEntry(const KeepEntry& entry) {
    if (entry.What.empty()) return true;
    return win32::RegRemoveValue(HKEY_CURRENT_USER, external::kKeepListKey, entry.What) ||
           !win32::RegValueExists(HKEY_CURRENT_USER, external::kKeepListKey, entry.What);
}
