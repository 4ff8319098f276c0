// Automatic cleaning inside the tray program: on the user's schedule the
// same cleaning run as /AUTO (the saved categories, the keep list, the pass
// lock, a log), which in the temporary folders leaves the files changed in
// the last 24 hours; and the notice when the system drive runs low. The
// rules are settings/AutoCleanRules; this keeps the clocks, the timer and
// the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "settings/AutoCleanRules.h"
#include "settings/AutoCleanStore.h"
#include "wingui/Timer.h"

// "automatic cleaning": who started the run, in its log's header.
inline constexpr const wchar_t* kAutomaticStartedBy = L"automatic cleaning";

// What automatic cleaning reads of the system; the tests hand their own.
struct AutoCleanCalls {
    std::function<autoclean::WallSeconds()> WallClock;      // the local time
    std::function<std::uint64_t()> FileTimeNow;             // the same moment as a file-time (UTC)
    std::function<std::uint64_t()> Milliseconds;            // a count that never jumps
    std::function<std::optional<std::uint64_t>()> FreeBytes;  // of the system drive; none when unknown
    wchar_t SystemDrive = L'C';
};
// The system's. A test of the whole program moves the wall clock by the
// seconds in the environment variable VESPERLOCK_TEST_CLOCK_SHIFT and
// reads the free space from VESPERLOCK_TEST_FREE_BYTES: names no user sets
// by chance, and neither can make a run remove more than it would.
AutoCleanCalls SystemAutoCleanCalls();

class AutoCleaning {
public:
    struct Hooks {
        // False while the cleaner window or another of the program's
        // cleanings is in use: the run waits and tries again later.
        std::function<bool()> MayRun;
        std::function<void(bool running)> RunningChanged;
        // The run's notice ("Automatic cleaning: 12 items cleaned, ...") and its log.
        std::function<void(const std::wstring& notice, const std::wstring& log)> Cleaned;
        std::function<void(const std::wstring& notice)> LowSpace;
    };
    AutoCleaning(Hooks hooks, AutoCleanCalls calls);
    AutoCleaning(const AutoCleaning&) = delete;
    AutoCleaning& operator=(const AutoCleaning&) = delete;

    // Reads the settings, checks once and starts the periodic check.
    void Start();
    // The settings were changed (the window closed): read them again and check.
    void Reload();
    // The periodic check, a wake from sleep, a clock change.
    void Check();
    bool Running() const { return running_; }
    const AutoCleanSettings& Stored() const { return stored_; }
    wchar_t SystemDrive() const { return calls_.SystemDrive; }
    autoclean::WallSeconds WallClock() const { return calls_.WallClock(); }

private:
    autoclean::Clock ReadClock();
    void RunNow(const autoclean::Clock& clock);

    Hooks hooks_;
    AutoCleanCalls calls_;
    AutoCleanSettings stored_;
    autoclean::Schedule schedule_;
    autoclean::LowSpaceWatch space_;
    std::uint64_t startMs_ = 0;
    wingui::Timer timer_;
    bool running_ = false;
};
