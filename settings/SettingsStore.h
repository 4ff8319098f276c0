// Registry value helpers through which every settings access goes, and the
// settings themselves. Each call opens and closes its own key, never throws
// and never reports.
#pragma once

#include <windows.h>

#include <string>

extern const wchar_t* const SettingsKey;  // "\SOFTWARE\Orrinvale\Vesperlock"
extern const wchar_t* const RunKey;       // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Run"

std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name);
void RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text);
void RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value);
bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name);
bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name);

// The autostart entry under the Run key.
bool AutostartEntryExists();
void WriteAutostartEntry(const std::wstring& exePath);
void RemoveAutostartEntry();

// The marker that the first-run wizard has been shown; marking it keeps a
// value that is already there.
bool WizardSeen();
void MarkWizardSeen();

// Text of the autostart entry for the executable at exePath.
std::wstring AutostartCommand(const std::wstring& exePath);

// The settings in use. The tray application owns them and hands them by
// reference to the windows that show or change them; an unattended run has
// its own. UI-thread only.
struct Settings {
    std::wstring Mask;              // the category mask: a character per category, '1' cleans it
    bool StartWithWindows = false;  // the autostart entry is wanted

    // Reads the mask from the settings key, fitted to the categories of this
    // version (see NormalizeMask); all categories when there is none.
    void LoadMask();
    void SaveMask() const;
    // The flag is set when the autostart entry exists, whatever program it names.
    void LoadStartWithWindows();
};
