/*
 * Works on one registry key at a time through an object that holds the root, the access mask and
 * the open handle. RootKey and Access must be set before a key is opened, since both ways of
 * opening read them; the methods for values and names then use the handle, and without one report
 * false, nothing or an empty list. Opening another key closes the one before. The free functions
 * at the end build such an object for a single operation and let it go afterwards.
 */
#include "win32/RegistryKey.h"

#include <cstring>

#include "base/Text.h"
#include "win32/DebugLog.h"

namespace win32 {

std::wstring RelativeKeyPath(const std::wstring& key) {
    return !key.empty() && key.front() == L'\\' ? key.substr(1) : key;
}

// The old key is closed first, so a failed open leaves the object with no key rather than the
// previous one, and later calls cannot act on the wrong key. With canCreate, missing keys along
// the path are created as well; without it a missing key is a failure.
bool RegistryKey::OpenKey(const std::wstring& key, bool canCreate) {
    CloseKey();
    const std::wstring path = RelativeKeyPath(key);
    LSTATUS status;
    if (canCreate)
        status = RegCreateKeyExW(RootKey, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr,
                                 key_.put(), nullptr);
    else
        status = RegOpenKeyExW(RootKey, path.c_str(), 0, Access, key_.put());
    if (status != ERROR_SUCCESS) {
        // The handle slot is emptied after a failure so that nothing is closed later that was
        // never opened.
        key_.release();
        DebugLogRegistryOpen(path, status);
    }
    return status == ERROR_SUCCESS;
}

bool RegistryKey::OpenKeyReadOnly(const std::wstring& key) {
    CloseKey();
    const std::wstring path = RelativeKeyPath(key);
    // Just the view is taken from Access, so an object set up for full access can still open a key
    // it may only read. The same view must be used for reading and writing, or a 32-bit program
    // could look in a different branch from the one it wrote to.
    const REGSAM view = Access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    LSTATUS status = ERROR_SUCCESS;
    for (REGSAM access : {REGSAM(KEY_READ), REGSAM(STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS),
                          REGSAM(KEY_QUERY_VALUE)}) {
        status = RegOpenKeyExW(RootKey, path.c_str(), 0, access | view, key_.put());
        if (status == ERROR_SUCCESS) return true;
        key_.release();
    }
    // Only the last, narrowest attempt tells: the wider ones may be refused by design.
    DebugLogRegistryOpen(path, status);
    return false;
}

bool RegistryKey::ValueExists(const std::wstring& name) const {
    return key_ && RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The first query settles type and size, so data of other types is never fetched. REG_EXPAND_SZ
// text is returned with its %NAME% parts as they stand.
std::optional<std::wstring> RegistryKey::ReadString(const std::wstring& name) const {
    if (!key_) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<BYTE> data;
    LSTATUS status;
    do {  // the value may grow between the two queries
        // The extra character keeps the buffer from being empty: for a value of no bytes data()
        // could be null, which the system takes as a question for the size alone. It also absorbs
        // growth by one character without another round.
        data.resize(size + sizeof(wchar_t));
        size = static_cast<DWORD>(data.size());
        // When the buffer is too small, size comes back as the length needed, and the next round
        // allocates from it.
        status = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, data.data(), &size);
    } while (status == ERROR_MORE_DATA);
    // The type is tested again because the value may have been replaced by one of another type
    // between the queries.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // Stored text may or may not end in a null. "abc" stored in 8 bytes gives 4 characters, cut to
    // 3 at the null; stored in 6 bytes it gives 3 and nothing is cut. The division drops an odd
    // last byte.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return text;
}

bool RegistryKey::WriteString(const std::wstring& name, const std::wstring& text) {
    if (!key_) return false;
    // In bytes, with the terminating null, as REG_SZ data should be stored: an empty text still
    // writes 2.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          bytes) == ERROR_SUCCESS;
}

bool RegistryKey::WriteInteger(const std::wstring& name, DWORD value) {
    if (!key_) return false;
    return RegSetValueExW(key_.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteValue(const std::wstring& name) {
    return key_ && RegDeleteValueW(key_.get(), name.c_str()) == ERROR_SUCCESS;
}

namespace {

// Enumerates names with RegEnumKeyExW or RegEnumValueW; names are at most
// 255 characters for keys and 16383 for values.
template <typename Enum>
std::vector<std::wstring> EnumNames(HKEY key, DWORD maxChars, Enum enumerate) {
    // The index moves on after a skipped name too, otherwise the loop would ask for the same one
    // forever. All names are gathered before the caller sees any, so the caller can delete items
    // without shifting the indexes of a walk under way.
    std::vector<std::wstring> names;
    if (!key) return names;
    std::wstring buffer(maxChars + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        // The call replaces this with the length of the name it found, so the full room,
        // terminator included, is given again each time.
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS status = enumerate(key, index, buffer.data(), &length);
        if (status == ERROR_MORE_DATA) continue;  // longer than the system allows: skip it
        if (status != ERROR_SUCCESS) break;       // no more items, or the key went away
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

}  // namespace

std::vector<std::wstring> RegistryKey::GetKeyNames() const {
    return EnumNames(key_.get(), 255, [](HKEY k, DWORD i, wchar_t* buf, DWORD* len) {
        return RegEnumKeyExW(k, i, buf, len, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::wstring> RegistryKey::GetValueNames() const {
    // The type and data pointers are null, so long data cannot make the call fail; just the name
    // has to fit.
    return EnumNames(key_.get(), 16383, [](HKEY k, DWORD i, wchar_t* buf, DWORD* len) {
        return RegEnumValueW(k, i, buf, len, nullptr, nullptr, nullptr, nullptr);
    });
}

namespace {

// The one-value helpers work with all access in the 64-bit view (0xF013F).
RegistryKey ValueAccessor(HKEY root) {
    RegistryKey reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    reg.RootKey = root;
    return reg;
}

}  // namespace

std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryKey reg = ValueAccessor(root);
    // A key that cannot be opened and a value that is missing or not text both end as an empty
    // string, so the caller cannot tell them from a stored blank text.
    if (!reg.OpenKeyReadOnly(key)) return {};
    return base::Trim(reg.ReadString(name).value_or(std::wstring()));
}

bool RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    RegistryKey reg = ValueAccessor(root);
    // The && keeps the write from running when the key could not be opened or created.
    return reg.OpenKey(key, true) && reg.WriteString(name, text);
}

bool RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value) {
    RegistryKey reg = ValueAccessor(root);
    return reg.OpenKey(key, true) && reg.WriteInteger(name, value ? 1 : 0);
}

bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryKey reg = ValueAccessor(root);
    return reg.OpenKeyReadOnly(key) && reg.ValueExists(name);
}

bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryKey reg = ValueAccessor(root);
    // Opened without creating, and with full access, since deleting takes more than the read-only
    // rights. A value that was not there gives false, the same as a refused deletion.
    return reg.OpenKey(key, false) && reg.ValueExists(name) && reg.DeleteValue(name);
}

}  // namespace win32
