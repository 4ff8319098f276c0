/*
 * Reads, writes, tests and removes single registry values, and builds the autostart entry, the
 * wizard marker and the category mask on those helpers. Each helper takes a fresh accessor from
 * MakeAccessor and touches the value only after its key has opened. The write helpers return
 * nothing, so a failed save passes unnoticed by the caller.
 */
#include "settings/SettingsStore.h"

#include "settings/Settings.h"
#include "win32/RegistryKey.h"
#include "base/Text.h"
#include "base/ExternalNames.h"

const wchar_t* const SettingsKey = external::kSettingsKey;

const wchar_t* const RunKey = external::kRunKey;

namespace {

// Every helper works with all access in the 64-bit view (0xF013F).
constexpr REGSAM kHelperAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// Sets the root only; the calling helper still has to open a key.
win32::RegistryKey MakeAccessor(HKEY root) {
    win32::RegistryKey reg(kHelperAccess);
    reg.RootKey = root;
    return reg;
}

}  // namespace

// Gives an empty string when the key does not open or the value yields no text, which a caller
// cannot tell from a blank value.
std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    std::wstring result;
    if (reg.OpenKeyReadOnly(key)) {
        if (auto text = reg.ReadString(name)) result = *text;
        reg.CloseKey();
    }
    return base::Trim(result);
}

void RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    auto reg = MakeAccessor(root);
    if (reg.OpenKey(key, true)) reg.WriteString(name, text);
}

// Stored as an integer, 1 for true and 0 for false.
void RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value) {
    auto reg = MakeAccessor(root);
    if (reg.OpenKey(key, true)) reg.WriteInteger(name, value ? 1 : 0);
}

bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    return reg.OpenKey(key, true) && reg.ValueExists(name);
}

// False covers three cases alike: the key did not open, the value was not there, or the delete
// failed.
bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    auto reg = MakeAccessor(root);
    if (!reg.OpenKey(key, false)) return false;
    return reg.ValueExists(name) && reg.DeleteValue(name);
}

bool AutostartEntryExists() { return RegValueExists(HKEY_CURRENT_USER, RunKey, external::kRunValueName); }

void WriteAutostartEntry(const std::wstring& exePath) {
    RegWriteString(HKEY_CURRENT_USER, RunKey, external::kRunValueName, AutostartCommand(exePath));
}

void RemoveAutostartEntry() { RegRemoveValue(HKEY_CURRENT_USER, RunKey, external::kRunValueName); }

bool WizardSeen() { return RegValueExists(HKEY_CURRENT_USER, SettingsKey, external::kWizardSeenValueName); }

void MarkWizardSeen() {
    // Writing false is enough, since WizardSeen tests that the value exists and not what it holds.
    if (!WizardSeen()) RegWriteBool(HKEY_CURRENT_USER, SettingsKey, external::kWizardSeenValueName, false);
}

std::wstring AutostartCommand(const std::wstring& exePath) { return QuoteCommandPath(exePath); }

void Settings::LoadMask() {
    Mask = NormalizeMask(RegReadString(HKEY_CURRENT_USER, SettingsKey, external::kMaskValueName));
}

// Mask goes out unchanged; only LoadMask fits it to the categories.
void Settings::SaveMask() const { RegWriteString(HKEY_CURRENT_USER, SettingsKey, external::kMaskValueName, Mask); }

void Settings::LoadStartWithWindows() { StartWithWindows = AutostartEntryExists(); }
