#include "app/AutoCleaning.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "base/TickCount.h"
#include "cleaning/CleanerEngine.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningRun.h"
#include "cleaning/files/FolderScanRules.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/KeepListStore.h"
#include "settings/Settings.h"
#include "win32/DebugLog.h"
#include "wingui/MessageLoop.h"

namespace {

// Often enough that a time is met within half a minute; the rules decide.
constexpr UINT kCheckIntervalMs = 30 * 1000;
// The files of the temporary folders an automatic run leaves: a program
// may be at work on them (an installer unpacking, a download).
constexpr int kYoungFileHours = 24;

// A whole number from the environment (a test's seam); nothing when unset or not a number.
std::optional<long long> EnvironmentNumber(const wchar_t* name) {
    wchar_t text[32] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, 32);
    if (length == 0 || length >= 32) return std::nullopt;
    // Read by hand: the C library's wide conversion pulls in a call that
    // Windows XP's runtime lacks.
    const bool negative = text[0] == L'-';
    const wchar_t* digit = text + (negative || text[0] == L'+' ? 1 : 0);
    if (*digit == L'\0') return std::nullopt;
    long long value = 0;
    for (; *digit; ++digit) {
        if (*digit < L'0' || *digit > L'9') return std::nullopt;
        if (value > (LLONG_MAX - 9) / 10) return std::nullopt;  // beyond any useful shift
        value = value * 10 + (*digit - L'0');
    }
    return negative ? -value : value;
}

autoclean::WallSeconds LocalWallClock() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return autoclean::ToWallSeconds({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
}

// The run's caller: nobody to ask, nothing on screen; what it did goes to
// the record and the notice.
class AutomaticCaller : public CleaningRunCaller {
public:
    AutomaticCaller(std::wstring mask, std::uint64_t tempKeptSince)
        : mask_(std::move(mask)), tempKeptSince_(tempKeptSince) {}
    std::wstring Mask() override { return mask_; }
    KeepList Keep() override { return LoadKeepList(); }
    std::uint64_t TempFilesKeptSince() override { return tempKeptSince_; }
    bool ConfirmCancel() override { return false; }
    void TellError(const std::wstring& message) override {
        win32::DebugLogText(L"automatic cleaning, registry: " + message);
    }
    void TellOtherCopyCleaning() override {}  // it holds the pass lock from start to end
    void RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool) override {
        freed = BalloonText(report.RemovedCount(), report.BytesFreed());
        log = logPath;
        ended = true;
    }
    void PowerOff() override {}  // never asked: an automatic run only cleans

    std::wstring freed, log;
    bool ended = false;

private:
    std::wstring mask_;
    std::uint64_t tempKeptSince_;
};

}  // namespace

AutoCleanCalls SystemAutoCleanCalls() {
    AutoCleanCalls calls;
    // Bounded, so that no sum below can overflow whatever the variable holds.
    constexpr long long kMostShift = 10LL * 366 * 24 * 3600;
    const long long shift =
        std::clamp(EnvironmentNumber(L"VESPERLOCK_TEST_CLOCK_SHIFT").value_or(0), -kMostShift, kMostShift);
    calls.WallClock = [shift] { return LocalWallClock() + shift; };
    // The young files' cutoff only ever moves back: a shift may make a run
    // keep more, never remove a file a program is at work on.
    const long long fileShift = std::min(shift, 0LL);
    calls.FileTimeNow = [fileShift] {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const std::uint64_t t = static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
        const std::uint64_t back = static_cast<std::uint64_t>(-fileShift) * 10'000'000;
        return t > back ? t - back : 1;
    };
    // Widened from the first reading, which may lie anywhere in the 32-bit range.
    calls.Milliseconds = [ticks = std::uint64_t{GetTickCount()}]() mutable {
        ticks = base::WidenTickCount(ticks, GetTickCount());
        return ticks;
    };
    wchar_t windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH) > 0 && windows[0] != L'\0') calls.SystemDrive = windows[0];
    const std::optional<long long> fakeFree = EnvironmentNumber(L"VESPERLOCK_TEST_FREE_BYTES");
    const std::wstring root = std::wstring(1, calls.SystemDrive) + L":\\";
    calls.FreeBytes = [fakeFree, root]() -> std::optional<std::uint64_t> {
        if (fakeFree && *fakeFree >= 0) return static_cast<std::uint64_t>(*fakeFree);
        ULARGE_INTEGER available;
        if (!GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) {
            win32::DebugLog(L"free space of " + root, GetLastError());
            return std::nullopt;
        }
        return available.QuadPart;
    };
    return calls;
}

AutoCleaning::AutoCleaning(Hooks hooks, AutoCleanCalls calls) : hooks_(std::move(hooks)), calls_(std::move(calls)) {
    startMs_ = calls_.Milliseconds();
    timer_.SetInterval(kCheckIntervalMs);
    timer_.OnTimer = [this] { Check(); };
}

void AutoCleaning::Start() {
    Reload();
    timer_.SetEnabled(true);
}

void AutoCleaning::Reload() {
    // A run of this program counts even when its record could not be
    // stored: the same time is never cleaned twice.
    const std::optional<autoclean::WallSeconds> ranAt = stored_.Record.LastRun;
    stored_ = LoadAutoCleanSettings();
    if (ranAt && (!stored_.Record.LastRun || *stored_.Record.LastRun < *ranAt)) stored_.Record.LastRun = ranAt;
    Check();
}

autoclean::Clock AutoCleaning::ReadClock() {
    return {calls_.WallClock(), static_cast<std::int64_t>((calls_.Milliseconds() - startMs_) / 1000)};
}

void AutoCleaning::Check() {
    if (running_) return;  // the run's own pump brings the timer here
    const autoclean::Clock clock = ReadClock();
    if (space_.CheckDue(clock.SinceStart)) {
        // No limit: nothing to ask the system; a query that failed: nothing judged.
        std::uint64_t freeBytes = 0;
        bool known = stored_.LowSpaceLimitGB == 0;
        if (!known) {
            if (const std::optional<std::uint64_t> free = calls_.FreeBytes()) {
                freeBytes = *free;
                known = true;
            }
        }
        if (known && space_.Checked(clock.SinceStart, freeBytes, stored_.LowSpaceLimitGB) && hooks_.LowSpace)
            hooks_.LowSpace(autoclean::LowSpaceText(calls_.SystemDrive, freeBytes));
    }
    if (schedule_.Check(stored_.Choice, stored_.Record, clock).DueNow) RunNow(clock);
}

void AutoCleaning::RunNow(const autoclean::Clock& clock) {
    if (hooks_.MayRun && !hooks_.MayRun()) {
        win32::DebugLogText(L"automatic cleaning: a cleaning of this program is in use; trying again later");
        schedule_.Deferred(clock);
        return;
    }
    Settings settings;
    settings.LoadMask();
    AutomaticCaller caller(settings.Mask, FileTimeHoursBefore(calls_.FileTimeNow(), kYoungFileHours));
    CleanerEngine engine(Locations{}, &DiscoverLocations, [] { wingui::Application.ProcessMessages(); });
    CleaningRun run(engine, caller);
    if (!run.HoldPassLock()) {
        win32::DebugLogText(L"automatic cleaning: another copy is cleaning; trying again later");
        schedule_.Deferred(clock);
        return;
    }
    // Recorded before it runs: whatever happens to this run, the time is
    // never cleaned twice.
    schedule_.Ran();
    stored_.Record.LastRun = clock.Now;
    SaveAutoCleanRun(clock.Now, L"", L"");
    running_ = true;
    if (hooks_.RunningChanged) hooks_.RunningChanged(true);
    struct EndOfRun {
        AutoCleaning& self;
        ~EndOfRun() {
            self.running_ = false;
            if (self.hooks_.RunningChanged) self.hooks_.RunningChanged(false);
        }
    } endOfRun{*this};
    run.Clean(kAutomaticStartedBy);
    if (!caller.ended) return;
    stored_.LastFreed = caller.freed;
    stored_.LastLog = caller.log;
    SaveAutoCleanRun(clock.Now, caller.freed, caller.log);
    if (hooks_.Cleaned) hooks_.Cleaned(L"Automatic cleaning: " + caller.freed, caller.log);
}
