// The registry through the owned key handle (win32::RegKey of Handles.h):
// small functions that open a key with the access their caller asks for, the
// view bits (KEY_WOW64_64KEY or KEY_WOW64_32KEY) included, and read what an
// open key holds; and the one-value helpers of the settings store. Key paths
// may start with a backslash. None throws; a key that cannot be opened is
// written to the debug log.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/Handles.h"

namespace win32 {

// The key path without the leading backslash the program's paths may have.
std::wstring RelativeKeyPath(const std::wstring& key);

// An existing key opened with exactly this access; empty when it is missing
// or the access is refused (GetLastError then gives the system's status, as
// after each opening below).
RegKey OpenKey(HKEY root, const std::wstring& path, REGSAM access);
// An existing key opened for reading in the view given: KEY_READ, or where
// that is refused the rights to query and enumerate alone, or at least the
// right to query values.
RegKey OpenKeyForReading(HKEY root, const std::wstring& path, REGSAM view);
// A key opened for writing with this access; it and the keys on its way are
// created where missing.
RegKey CreateKey(HKEY root, const std::wstring& path, REGSAM access);

// A value's type and bytes, exactly as stored.
struct RegRawValue {
    DWORD Type = 0;
    std::vector<uint8_t> Data;
    bool operator==(const RegRawValue&) const = default;
};

// Reads a value of an open key; the system's status.
LSTATUS ReadRawValue(const RegKey& key, const std::wstring& name, RegRawValue& raw);
// The text of a REG_SZ or REG_EXPAND_SZ value up to its first null, as
// stored (not expanded); nothing for other types or on failure.
std::optional<std::wstring> ReadString(const RegKey& key, const std::wstring& name);

// The names of a key's subkeys, in the system's order.
std::vector<std::wstring> SubKeyNames(const RegKey& key);

// A value as the listing of its key saw it.
struct ListedValue {
    std::wstring Name;
    DWORD Type = REG_NONE;
    bool HasData = false;       // the data fitted the listing's buffer
    std::vector<uint8_t> Data;  // with HasData: exactly as stored
};
// A key's values in the system's order, each with its type, and with its
// data when that is at most shortDataBytes long: the data of short values
// comes with the listing, where a second query per value would double the
// cost of a walk. A listing stops where the key goes away.
std::vector<ListedValue> ListValues(const RegKey& key, DWORD shortDataBytes = 0);

// One value per call, each call opening and closing its key with all access
// in the 64-bit view (hex F013F), reads with the reading fallbacks above.
// None throws or reports.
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
