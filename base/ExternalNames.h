// Every name that something outside this program relies on, byte for byte:
// a second copy, the installer and uninstaller, the user's stored settings,
// scheduled tasks and shortcuts, the cleaning log and backup readers, and the
// tests. Never rename these.
#pragma once

namespace external {

// Window classes. A second copy, the installer and the uninstaller find the
// running program by the tray window's class and caption; the other classes
// let tools and tests find each window.
inline constexpr const wchar_t* kTrayWindowClass = L"TForm1";
inline constexpr const wchar_t* kTrayWindowCaption = L"Vesperlock";
inline constexpr const wchar_t* kCleanerWindowClass = L"TForm2a";
inline constexpr const wchar_t* kItemListWindowClass = L"TForm2b";
inline constexpr const wchar_t* kAboutWindowClass = L"TForm3";
inline constexpr const wchar_t* kSetupWizardClass = L"TForm4";
inline constexpr const wchar_t* kCategoryInfoWindowClass = L"TForm4b";
inline constexpr const wchar_t* kMessageWindowClass = L"TForm5a";
// The Restore and Keep list windows came later: only the tests look for
// them, by these names.
inline constexpr const wchar_t* kRestoreWindowClass = L"VesperlockRestore";
inline constexpr const wchar_t* kKeepListWindowClass = L"VesperlockKeepList";
inline constexpr const wchar_t* kAutoCleanWindowClass = L"VesperlockAutoClean";

// The registered message that asks the running copy to close (sent by the
// installer and by a copy started with the uninstall switch), with its
// WPARAM.
inline constexpr const wchar_t* kCloseMessageName = L"Dusklatch";
inline constexpr unsigned kCloseMessageWParam = 1139;
// The registered message by which a second start of the program asks the
// running copy to show its cleaner window, posted to the tray window with
// WPARAM and LPARAM 0. Copies of different versions must agree on it.
inline constexpr const wchar_t* kShowCleanerMessageName = L"Orrinvale.Vesperlock.ShowCleaner";

// Settings under HKEY_CURRENT_USER: the user's stored choices, kept across
// versions; the uninstaller leaves them.
inline constexpr const wchar_t* kSettingsKey = L"\\SOFTWARE\\Orrinvale\\Vesperlock";
inline constexpr const wchar_t* kMaskValueName = L"ItemsToDelete";
inline constexpr const wchar_t* kWizardSeenValueName = L"Wizard";
// Left by the uninstaller when it removed the autostart entry and kept the
// settings: the next start writes the entry again and removes this value.
inline constexpr const wchar_t* kRestoreAutostartValueName = L"RestoreAutostart";
// The Details window's size, "width,height,maximised" (ui/DetailsSize.h).
inline constexpr const wchar_t* kDetailsSizeValueName = L"DetailsWindow";
// Automatic cleaning, all REG_SZ beside the mask: when ("off", "daily 18:00",
// "sign-in", "weekly Monday 18:00"), since when that choice holds, and the
// last automatic run (its start, what it freed, its log), the times as
// "YYYY-MM-DD HH:MM:SS" local; the low-space limit in GB ("1" to "50", any
// other text: no notice).
inline constexpr const wchar_t* kAutoCleanValueName = L"AutoClean";
inline constexpr const wchar_t* kAutoCleanSinceValueName = L"AutoCleanSince";
inline constexpr const wchar_t* kAutoCleanLastRunValueName = L"AutoCleanLastRun";
inline constexpr const wchar_t* kAutoCleanLastFreedValueName = L"AutoCleanLastFreed";
inline constexpr const wchar_t* kAutoCleanLastLogValueName = L"AutoCleanLastLog";
inline constexpr const wchar_t* kLowSpaceLimitValueName = L"LowSpaceNoticeGB";
// The keep list: one value per entry, named by the path (or Key\Name of a
// registry value), its data the kind word. The uninstaller exports and
// removes it when the user asks to remove the settings.
inline constexpr const wchar_t* kKeepListKey = L"\\SOFTWARE\\Orrinvale\\Vesperlock\\Keep";
inline constexpr const wchar_t* kKeepFileWord = L"File";
inline constexpr const wchar_t* kKeepFolderWord = L"Folder";
inline constexpr const wchar_t* kKeepValueWord = L"Value";
// The autostart entry; the uninstaller removes it by this name.
inline constexpr const wchar_t* kRunKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunValueName = L"Dusklatch";

// The registry script in the temporary folder (imported by reg.exe, never
// cleaned as a temporary file), and the folders of backups and logs under
// the local application data.
inline constexpr const wchar_t* kRegScriptName = L"Dusklatch.reg";
inline constexpr const wchar_t* kBackupFolder = L"Orrinvale\\Vesperlock\\Backup";
inline constexpr const wchar_t* kLogFolder = L"Orrinvale\\Vesperlock\\Logs";

// The names of the undo scripts in the backup folder and of the cleaning
// logs in the log folder: prefix, the local time as "YYYYMMDD-HHMMSS", then
// the extension. Only names of exactly this form are ever pruned.
inline constexpr const wchar_t* kBackupFilePrefix = L"registry-";
inline constexpr const wchar_t* kBackupFileExtension = L".reg";
inline constexpr const wchar_t* kLogFilePrefix = L"clean-";
inline constexpr const wchar_t* kLogFileExtension = L".txt";

// Command-line switches, recognised in the first argument trimmed and
// upper-cased; anything else starts the tray program. The uninstaller runs
// the uninstall switch; scheduled tasks and shortcuts run /AUTO (analyse and
// remove without a window) and /SHUTDOWN (the same, then power off).
inline constexpr const wchar_t* kUninstallSwitch = L"/UNINSTALL";
inline constexpr const wchar_t* kAutoSwitch = L"/AUTO";
inline constexpr const wchar_t* kShutdownSwitch = L"/SHUTDOWN";

// Named mutexes: one window copy; one unattended run; one pass at a time
// between a window copy and an unattended run.
inline constexpr const wchar_t* kInstanceMutexName = L"Local\\Orrinvale.Vesperlock.Instance";
inline constexpr const wchar_t* kUnattendedMutexName = L"Local\\Orrinvale.Vesperlock.Unattended";
inline constexpr const wchar_t* kPassMutexName = L"Local\\Orrinvale.Vesperlock.Pass";

}  // namespace external
