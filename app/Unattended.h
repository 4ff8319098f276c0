// The unattended run of the switches /AUTO and /SHUTDOWN, for the Task
// Scheduler: a cleaning run (cleaning/CleaningRun) on the saved category
// mask, without any window, and its cleaning log.
#pragma once

#include <string>

// Exit codes of the unattended run.
inline constexpr int kUnattendedDone = 0;
inline constexpr int kUnattendedPassRunning = 2;  // a running copy was in the middle of a pass
inline constexpr int kUnattendedStillBusy = 3;    // another unattended run did not end within 10 minutes
inline constexpr int kUnattendedNoLog = 4;        // cleaned, but the log could not be written
inline constexpr int kUnattendedNotPoweredOff = 5;  // /SHUTDOWN cleaned and logged, but Windows refused the power-off

// True for the unattended switches ("/AUTO", "/SHUTDOWN", already upper-cased).
bool IsUnattendedSwitch(const std::wstring& cmdSwitch);

// Runs the analysis and the removal, writes the log and, for /SHUTDOWN,
// requests the power-off, with no message box even when it fails. Returns
// the process exit code.
int RunUnattended(const std::wstring& cmdSwitch);
