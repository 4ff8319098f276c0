/*
 * Gives one-value access to the registry, where each helper makes its own accessor, opens the key
 * and does a single thing. Failed reads come back as empty text, and the two writers report no
 * result. LoadItemsToDelete builds on the reader to refill the shared ItemsToDelete.
 */
#include "settings/RegUnit.h"

#include "engine/Unit0.h"
#include "settings/Settings.h"
#include "ui/vcl/Registry.h"
#include "ui/vcl/Text.h"

const wchar_t* const SettingsKey = L"\\SOFTWARE\\Orrinvale\\Vesperlock";
const wchar_t* const RunKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

namespace {

// Every helper works with all access in the 64-bit view (0xF013F).
constexpr REGSAM kHelperAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// The fixed 64-bit view makes every helper see the same keys, whether the program is built for 32
// or 64 bits.
vcl::TRegistry MakeAccessor(HKEY root) {
    vcl::TRegistry reg(kHelperAccess);
    reg.RootKey = root;
    return reg;
}

}  // namespace

// A missing key, a missing value and a blank one all give empty text, so callers cannot tell them
// apart.
std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    std::wstring result;
    if (reg.OpenKeyReadOnly(key)) {
        if (auto text = reg.ReadString(name)) result = *text;
        reg.CloseKey();
    }
    return vcl::Trim(result);
}

void RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    auto reg = MakeAccessor(root);
    if (reg.OpenKey(key, true)) reg.WriteString(name, text);
}

void RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value) {
    auto reg = MakeAccessor(root);
    if (reg.OpenKey(key, true)) reg.WriteInteger(name, value ? 1 : 0);
}

bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    return reg.OpenKey(key, true) && reg.ValueExists(name);
}

// False also when the value was not there, so it does not mean that one is left. A missing key is
// not created.
bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    if (!reg.OpenKey(key, false)) return false;
    return reg.ValueExists(name) && reg.DeleteValue(name);
}

void LoadItemsToDelete() {
    ItemsToDelete = NormalizeMask(RegReadString(HKEY_CURRENT_USER, SettingsKey, L"ItemsToDelete"));
}

std::wstring AutostartCommand(const std::wstring& exePath) { return QuoteCommandPath(exePath); }
