/*
 * Opens registry keys and reads, lists, writes and deletes what they hold, handing failures back
 * as an empty key, an empty result, a status or false. Nothing is kept between calls: an opening
 * function returns an owned key, and the reading and listing functions borrow it while the caller
 * keeps it alive. The one-value helpers at the end chain the two steps in one expression, so a key
 * that failed to open passes through as empty and comes out as an empty string or false.
 */
#include "win32/Registry.h"

#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "win32/DebugLog.h"

namespace win32 {

// Takes off one backslash at most: "\Software\App" gives "Software\App". The test for empty comes
// first because front() of an empty string is undefined.
std::wstring RelativeKeyPath(const std::wstring& key) {
    return !key.empty() && key.front() == L'\\' ? key.substr(1) : key;
}

RegKey OpenKey(HKEY root, const std::wstring& path, REGSAM access) {
    RegKey key;
    const std::wstring relative = RelativeKeyPath(path);
    const LSTATUS status = RegOpenKeyExW(root, relative.c_str(), 0, access, key.put());
    if (status != ERROR_SUCCESS) {
        key.release();  // a failed open names no handle to close
        DebugLogRegistryOpen(relative, status);
        // Registry calls return their status and do not promise a last error, so it is set here,
        // after the logging, which could overwrite it.
        SetLastError(static_cast<DWORD>(status));
    }
    return key;
}

// Any failure, a missing key included, moves on to the next narrower access. A key opened by the
// last attempt lets its values be queried but not its subkeys enumerated, so SubKeyNames gives an
// empty list for it.
RegKey OpenKeyForReading(HKEY root, const std::wstring& path, REGSAM view) {
    RegKey key;
    const std::wstring relative = RelativeKeyPath(path);
    // Keeps the two view bits and drops all rights, so a caller may pass a full access mask: hex
    // F013F leaves 100, and the attempts ask for 20119, 20109 and 101.
    view &= KEY_WOW64_64KEY | KEY_WOW64_32KEY;
    LSTATUS status = ERROR_SUCCESS;
    for (REGSAM access : {REGSAM(KEY_READ), REGSAM(STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS),
                          REGSAM(KEY_QUERY_VALUE)}) {
        status = RegOpenKeyExW(root, relative.c_str(), 0, access | view, key.put());
        if (status == ERROR_SUCCESS) return key;
        key.release();
    }
    // Only the last, narrowest attempt tells: the wider ones may be refused by design.
    DebugLogRegistryOpen(relative, status);
    SetLastError(static_cast<DWORD>(status));
    return key;
}

// A key that exists is opened with its contents untouched; the caller is not told whether it was
// created.
RegKey CreateKey(HKEY root, const std::wstring& path, REGSAM access) {
    RegKey key;
    const std::wstring relative = RelativeKeyPath(path);
    const LSTATUS status = RegCreateKeyExW(root, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                           nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) {
        key.release();
        DebugLogRegistryOpen(relative, status);
        SetLastError(static_cast<DWORD>(status));
    }
    return key;
}

// Measures first, then reads, and repeats while the value outgrows the buffer: measured at 10
// bytes but 24 by the time of the read, it is read again with 24.
LSTATUS ReadRawValue(const RegKey& key, const std::wstring& name, RegRawValue& raw) {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &raw.Type, nullptr, &size);
    while (status == ERROR_SUCCESS) {
        raw.Data.resize(size);
        status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &raw.Type, raw.Data.data(), &size);
        if (status != ERROR_MORE_DATA) break;
        status = ERROR_SUCCESS;  // it grew meanwhile; size holds the new length
    }
    // The value may also have shrunk between the queries, so the length is cut to what the last
    // one reported.
    raw.Data.resize(size);
    return status;
}

std::optional<std::wstring> ReadString(const RegKey& key, const std::wstring& name) {
    if (!key) return std::nullopt;
    RegRawValue raw;
    if (ReadRawValue(key, name, raw) != ERROR_SUCCESS || (raw.Type != REG_SZ && raw.Type != REG_EXPAND_SZ))
        return std::nullopt;
    return base::Utf16LeString(raw.Data);
}

std::vector<std::wstring> SubKeyNames(const RegKey& key) {
    std::vector<std::wstring> names;
    if (!key) return names;
    wchar_t buffer[256];  // a key's name has at most 255 characters
    for (DWORD index = 0;; ++index) {
        // In and out: the room with the terminator going in, the name's length without it coming
        // out, hence set anew for each subkey.
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(key.get(), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) continue;  // longer than the system allows: skip it
        if (status != ERROR_SUCCESS) break;       // no more subkeys, or the key went away
        names.emplace_back(buffer, length);
    }
    return names;
}

// With shortDataBytes 64, a value of 64 bytes arrives with its data and one of 65 by name and type
// alone, at the cost of a second call. With 0 no data is asked for, and HasData stays false even
// for an empty value.
std::vector<ListedValue> ListValues(const RegKey& key, DWORD shortDataBytes) {
    constexpr DWORD kMaxValueName = 16383;
    std::vector<ListedValue> values;
    if (!key) return values;
    std::wstring name(kMaxValueName + 1, L'\0');
    std::vector<BYTE> data(shortDataBytes);
    for (DWORD index = 0;; ++index) {
        DWORD length = kMaxValueName + 1;
        DWORD size = shortDataBytes;
        ListedValue value;
        LSTATUS status = RegEnumValueW(key.get(), index, name.data(), &length, nullptr, &value.Type,
                                       shortDataBytes ? data.data() : nullptr, shortDataBytes ? &size : nullptr);
        if (status == ERROR_MORE_DATA) {  // long data: the name alone, the data is read when wanted
            // The first call may have changed the length, so the full room is stated again; the
            // index stays the same, or this value would be passed over.
            length = kMaxValueName + 1;
            status = RegEnumValueW(key.get(), index, name.data(), &length, nullptr, &value.Type, nullptr, nullptr);
        } else if (status == ERROR_SUCCESS && shortDataBytes) {
            value.HasData = true;
            // The buffer is shared by all values of the walk, so just the first size bytes belong
            // to this one.
            value.Data.assign(data.begin(), data.begin() + size);
        }
        if (status != ERROR_SUCCESS) break;  // no more values, or the key went away
        value.Name.assign(name.data(), length);
        values.push_back(std::move(value));
    }
    return values;
}

namespace {

// The one-value helpers work with all access in the 64-bit view (hex F013F).
constexpr REGSAM kValueAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

bool SetValue(const RegKey& key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    return key && RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

// Asks for neither type nor data, so a value of any type or length counts, an empty one too.
bool Exists(const RegKey& key, const std::wstring& name) {
    return key && RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
    // The temporary key lives until the whole expression ends, so its handle is still open while
    // the value is read.
    return base::Trim(ReadString(OpenKeyForReading(root, key, kValueAccess), name).value_or(std::wstring()));
}

bool RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    // The stored size counts the terminating null: "abc" takes (3 + 1) * 2 = 8 bytes.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return SetValue(CreateKey(root, key, kValueAccess), name, REG_SZ, text.c_str(), bytes);
}

bool RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value) {
    const DWORD number = value ? 1 : 0;
    return SetValue(CreateKey(root, key, kValueAccess), name, REG_DWORD, &number, sizeof(number));
}

bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name) {
    return Exists(OpenKeyForReading(root, key, kValueAccess), name);
}

bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    // Opened rather than created, so that removing a value from a missing key leaves no empty key
    // behind. There is no narrower fallback as for reading, since deleting needs the right to set
    // values.
    const RegKey opened = OpenKey(root, key, kValueAccess);
    return Exists(opened, name) && RegDeleteValueW(opened.get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace win32
