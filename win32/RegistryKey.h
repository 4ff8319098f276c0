// Registry accessor: one root, one open key at a time, and the value
// operations the settings and the registry scan need. Never throws.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/Handles.h"

namespace win32 {

class RegistryKey {
public:
    explicit RegistryKey(REGSAM access = KEY_ALL_ACCESS) : Access(access) {}

    HKEY RootKey = HKEY_CURRENT_USER;
    REGSAM Access;

    // Key paths may start with a backslash; it is removed before opening.
    bool OpenKey(const std::wstring& key, bool canCreate);
    // Read access, falling back to narrower rights when the wider are refused.
    bool OpenKeyReadOnly(const std::wstring& key);
    void CloseKey() { key_.reset(); }
    HKEY CurrentKey() const { return key_.get(); }

    bool ValueExists(const std::wstring& name) const;
    // Text of a REG_SZ or REG_EXPAND_SZ value up to its first null character;
    // nothing for other types or on failure.
    std::optional<std::wstring> ReadString(const std::wstring& name) const;
    bool WriteString(const std::wstring& name, const std::wstring& text);
    bool WriteInteger(const std::wstring& name, DWORD value);
    bool DeleteValue(const std::wstring& name);

    std::vector<std::wstring> GetKeyNames() const;
    std::vector<std::wstring> GetValueNames() const;

private:
    RegKey key_;
};

std::wstring RelativeKeyPath(const std::wstring& key);

// One value per call, each call opening and closing its key in the 64-bit
// view; key paths may start with a backslash. None throws or reports.
// The text of a string value, trimmed; empty when it is absent, not a string
// or cannot be read.
std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name);
// Writes create the key as needed and replace the value with their own type
// (REG_SZ, or REG_DWORD 1 or 0); false when the value could not be written.
bool RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text);
bool RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value);
// A value of any type; asking opens the key for reading and never creates it.
bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name);
// True when the value was there and is deleted now.
bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name);

}  // namespace win32
