/*
 * Keeps the user's choices as values under HKEY_CURRENT_USER: the autostart entry in the Run key,
 * and the mask, wizard marker, reinstall mark and Details size in the settings key. Loading fills
 * the fields of Settings from the registry, and saving the mask writes the field back as it
 * stands. The free functions keep no state, so every question is put to the registry again.
 */
#include "settings/Settings.h"

#include "base/CommandLine.h"
#include "base/ExternalNames.h"
#include "settings/AutostartRules.h"
#include "win32/Registry.h"

using win32::RegReadString;
using win32::RegRemoveValue;
using win32::RegValueExists;
using win32::RegWriteBool;
using win32::RegWriteString;

bool AutostartEntryExists() {
    return RegValueExists(HKEY_CURRENT_USER, external::kRunKey, external::kRunValueName);
}

bool WriteAutostartEntry(const std::wstring& exePath) {
    return RegWriteString(HKEY_CURRENT_USER, external::kRunKey, external::kRunValueName, AutostartCommand(exePath));
}

bool RemoveAutostartEntry() {
    // When the removal reports false, a second look decides: an entry that is not there counts as
    // success.
    return RegRemoveValue(HKEY_CURRENT_USER, external::kRunKey, external::kRunValueName) || !AutostartEntryExists();
}

void RestoreAutostartAfterReinstall(const std::wstring& exePath) {
    // The entry is looked up only when the mark exists; without a mark the rules get false for
    // both.
    const bool marked =
        RegValueExists(HKEY_CURRENT_USER, external::kSettingsKey, external::kRestoreAutostartValueName);
    switch (autostart::AutostartOnStart(marked, marked && AutostartEntryExists())) {
    case autostart::OnStart::Nothing: return;
    case autostart::OnStart::WriteEntry:
        // A failed write returns before the mark is removed, so the next start can try again.
        if (!WriteAutostartEntry(exePath)) return;
        break;
    case autostart::OnStart::DropMark: break;
    }
    RegRemoveValue(HKEY_CURRENT_USER, external::kSettingsKey, external::kRestoreAutostartValueName);
}

std::wstring AutostartCommand(const std::wstring& exePath) { return QuoteCommandPath(exePath); }

bool WizardSeen() { return RegValueExists(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName); }

bool MarkWizardSeen() {
    // The stored false still means seen, because WizardSeen asks only whether the value exists.
    return WizardSeen() || RegWriteBool(HKEY_CURRENT_USER, external::kSettingsKey, external::kWizardSeenValueName, false);
}

void Settings::LoadMask() {
    Mask = NormalizeMask(RegReadString(HKEY_CURRENT_USER, external::kSettingsKey, external::kMaskValueName));
}

bool Settings::SaveMask() const {
    return RegWriteString(HKEY_CURRENT_USER, external::kSettingsKey, external::kMaskValueName, Mask);
}

void Settings::LoadStartWithWindows() { StartWithWindows = AutostartEntryExists(); }

std::wstring ReadDetailsWindowValue() {
    return RegReadString(HKEY_CURRENT_USER, external::kSettingsKey, external::kDetailsSizeValueName);
}

bool SaveDetailsWindowValue(const std::wstring& text) {
    return RegWriteString(HKEY_CURRENT_USER, external::kSettingsKey, external::kDetailsSizeValueName, text);
}
