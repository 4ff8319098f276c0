// Registry value helpers through which every settings access goes, and the
// settings themselves. Each call opens and closes its own key, never throws
// and never reports.
#pragma once

#include <windows.h>

#include <string>

extern const wchar_t* const SettingsKey;  // "\SOFTWARE\Orrinvale\Vesperlock"
extern const wchar_t* const RunKey;       // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Run"

// The category mask in use and the autostart flag.
extern std::wstring ItemsToDelete;
extern bool StartWithWindows;

std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name);
void RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text);
void RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value);
bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name);
bool RegRemoveValue(HKEY root, const std::wstring& key, const std::wstring& name);

// Reads the category mask from the settings key into ItemsToDelete.
void LoadItemsToDelete();
// Saves ItemsToDelete as the category mask.
void SaveItemsToDelete();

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
