#include "settings/KeepListStore.h"

#include <windows.h>

#include <optional>

#include "base/ExternalNames.h"
#include "base/Text.h"
#include "win32/FileSystem.h"
#include "win32/RegistryKey.h"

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

// HKEY_CURRENT_USER\Software is one key for both registry views.
win32::RegistryKey KeepKey() {
    win32::RegistryKey reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    reg.RootKey = HKEY_CURRENT_USER;
    return reg;
}

bool IsPlainString(HKEY key, const std::wstring& name) {
    DWORD type = REG_NONE;
    return RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS && type == REG_SZ;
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
    win32::RegistryKey reg = KeepKey();
    if (!reg.OpenKeyReadOnly(external::kKeepListKey)) return stored;
    for (const std::wstring& name : reg.GetValueNames()) {
        if (name.empty()) continue;  // the default value names no entry
        if (!IsPlainString(reg.CurrentKey(), name)) {
            stored.push_back({std::nullopt, {name, L"not text"}});
            continue;
        }
        const std::optional<std::wstring> word = reg.ReadString(name);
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
