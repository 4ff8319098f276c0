// The user's stored choices: the category mask, the autostart entry under the
// Run key and the marker that the first-run wizard has been shown. Each call
// opens and closes its own key and never throws; a write tells whether it
// reached the registry, a read that fails gives the default.
#pragma once

#include <string>

#include "cleaning/Categories.h"

// The settings in use. The tray application owns them and hands them by
// reference to the windows that show or change them; an unattended run has
// its own. UI-thread only.
struct Settings {
    std::wstring Mask;              // the category mask: a character per category, '1' cleans it
    bool StartWithWindows = false;  // the autostart entry is wanted

    // Reads the mask from the settings key, fitted to the categories of this
    // version (see NormalizeMask); all categories when there is none.
    void LoadMask();
    // False when the mask could not be written.
    bool SaveMask() const;
    // The flag is set when the autostart entry exists, whatever program it names.
    void LoadStartWithWindows();
};

// The autostart entry under the Run key. Writing replaces an entry that is
// there; removing is true when no entry is left.
bool AutostartEntryExists();
bool WriteAutostartEntry(const std::wstring& exePath);
bool RemoveAutostartEntry();

// At start-up: the entry that an uninstall keeping the settings took away is
// written again for the executable at exePath when the uninstaller's mark asks
// for it (settings/AutostartRules.h); the mark goes once the entry is there.
void RestoreAutostartAfterReinstall(const std::wstring& exePath);

// Text of the autostart entry for the executable at exePath.
std::wstring AutostartCommand(const std::wstring& exePath);

// The marker that the first-run wizard has been shown; marking it keeps a
// value that is already there, and is true when the marker is there after.
bool WizardSeen();
bool MarkWizardSeen();

// The Details window's size as its settings value keeps it (ui/DetailsSize.h
// reads it); empty when there is none.
std::wstring ReadDetailsWindowValue();
bool SaveDetailsWindowValue(const std::wstring& text);
