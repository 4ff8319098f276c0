// Automatic cleaning in the tray's process, on a made-up clock reaching the
// chosen time: the run is the unattended one (saved categories, pass lock,
// log) that leaves the young files of the temporary folders; another copy's
// pass defers it to a retry a little later.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/AutoCleaning.h"
#include "base/ExternalNames.h"
#include "cleaning/RunLocks.h"
#include "cleaning/files/FolderScanRules.h"
#include "settings/AutoCleanStore.h"
#include "support/OtherCopysPass.h"
#include "support/TestSupport.h"
#include "win32/Handles.h"

using namespace testsupport;
using autoclean::WallSeconds;

namespace {

const std::wstring kSettings = L"Software\\Orrinvale\\Vesperlock";

WallSeconds At(int day, int hour, int minute) { return autoclean::ToWallSeconds({2026, 12, 14 + day, hour, minute, 0}); }

constexpr std::uint64_t kHour = 3600ull * 10'000'000;

std::uint64_t RealFileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// The run's clock stands two days ahead (the system may not let a file's
// creation time be set back): a file made now is two days old to it, and a
// file written "an hour ago" carries a write time 47 hours from now.
constexpr std::uint64_t kRunClockAhead = 48 * kHour;
void MakeYoung(const std::wstring& path) {
    win32::KernelHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    const std::uint64_t t = RealFileTimeNow() + kRunClockAhead - kHour;
    const FILETIME written{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
}

std::string ReadAll(const std::wstring& path) {
    win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

class AutomaticCleaning : public ::testing::Test {
protected:
    void SetUp() override {
        SetString(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", L"1000000");  // temporary files only
        SetString(HKEY_CURRENT_USER, kSettings, L"AutoClean", L"daily 18:00");
        SetString(HKEY_CURRENT_USER, kSettings, L"AutoCleanSince", autoclean::WallText(At(0, 9, 0)));
        SetString(HKEY_CURRENT_USER, kSettings, L"AutoCleanLastRun", L"");  // an earlier test's run
        hooks_.Cleaned = [this](const std::wstring& notice, const std::wstring& log) {
            notices_.push_back(notice);
            log_ = log;
        };
        calls_.WallClock = [this] { return now_; };
        calls_.Milliseconds = [this] { return ms_; };
        calls_.FileTimeNow = [] { return RealFileTimeNow() + kRunClockAhead; };
        calls_.FreeBytes = [] { return std::optional<std::uint64_t>(100ull << 30); };
    }
    // The fake clocks move on together, as time passes while the program runs.
    void Pass(int minutes) {
        now_ += minutes * 60;
        ms_ += static_cast<std::uint64_t>(minutes) * 60'000;
    }
    void Plant() {
        WriteFile(old_, "old");
        WriteFile(young_, "being unpacked");
        MakeYoung(young_);
    }

    const std::wstring temp_ = GetEnv(L"TEMP");
    const std::wstring old_ = temp_ + L"\\vl-auto-old.tmp";
    const std::wstring young_ = temp_ + L"\\vl-auto-young.tmp";
    WallSeconds now_ = At(0, 17, 50);
    std::uint64_t ms_ = 10ull * 3600 * 1000;  // long after the start
    AutoCleaning::Hooks hooks_;
    AutoCleanCalls calls_;
    std::vector<std::wstring> notices_;
    std::wstring log_;
};

TEST_F(AutomaticCleaning, AtTheTimeCleansKeepsYoungFilesLogsAndTells) {
    Plant();
    AutoCleaning automatic(hooks_, calls_);
    automatic.Reload();
    EXPECT_TRUE(IsFile(old_)) << "ran before its time";
    Pass(9);  // 17:59
    automatic.Check();
    EXPECT_TRUE(IsFile(old_));
    Pass(1);  // 18:00
    automatic.Check();
    EXPECT_FALSE(IsFile(old_)) << "the old temporary file was not cleaned";
    EXPECT_TRUE(IsFile(young_)) << "a file changed in the last 24 hours was cleaned";
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].rfind(L"Automatic cleaning: ", 0), 0u) << std::string(notices_[0].begin(), notices_[0].end());
    ASSERT_FALSE(log_.empty()) << "no log";
    const std::string log = ReadAll(log_);
    EXPECT_NE(log.find("Started by: automatic cleaning\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("kept: changed in the last 24 hours"), std::string::npos) << log;
    EXPECT_NE(log.find("vl-auto-old.tmp"), std::string::npos) << log;

    // Recorded: the window's line, and no second run for the same time.
    const AutoCleanSettings stored = LoadAutoCleanSettings();
    EXPECT_EQ(stored.Record.LastRun, At(0, 18, 0));
    EXPECT_EQ(stored.LastLog, log_);
    EXPECT_FALSE(stored.LastFreed.empty());
    WriteFile(old_, "old");
    Pass(30);
    automatic.Check();
    EXPECT_TRUE(IsFile(old_)) << "the same time ran twice";
    EXPECT_EQ(notices_.size(), 1u);
    DeleteFileW(old_.c_str());
    DeleteFileW(young_.c_str());
}

// The run's record did not reach the registry (a failed write leaves an
// older value or none): reading the settings again as the Automatic
// cleaning window closes must not make the same time run again.
TEST_F(AutomaticCleaning, ATimeRunsOnceEvenWhenItsRecordWasNotStored) {
    Plant();
    AutoCleaning automatic(hooks_, calls_);
    automatic.Reload();
    Pass(10);  // 18:00
    automatic.Check();
    ASSERT_FALSE(IsFile(old_));
    ASSERT_EQ(notices_.size(), 1u);
    SetString(HKEY_CURRENT_USER, kSettings, L"AutoCleanLastRun", L"");
    WriteFile(old_, "old");
    Pass(5);
    automatic.Reload();
    Pass(1);
    automatic.Check();
    EXPECT_TRUE(IsFile(old_)) << "the same time ran twice";
    EXPECT_EQ(notices_.size(), 1u);
    DeleteFileW(old_.c_str());
    DeleteFileW(young_.c_str());
}

TEST_F(AutomaticCleaning, AnotherCopysPassDefersItToALaterTry) {
    AutoCleaning automatic(hooks_, calls_);
    automatic.Reload();
    Plant();
    {
        const OtherCopysPass other;
        Pass(10);  // 18:00
        automatic.Check();
        EXPECT_TRUE(IsFile(old_)) << "cleaned while another copy's pass held the lock";
        EXPECT_TRUE(notices_.empty());
        Pass(1);
        automatic.Check();
        EXPECT_TRUE(IsFile(old_)) << "tried again at once";
    }
    Pass(1);  // the retry, two minutes after the refusal
    automatic.Check();
    EXPECT_FALSE(IsFile(old_)) << "the deferred run did not follow";
    EXPECT_EQ(notices_.size(), 1u);
    DeleteFileW(young_.c_str());
}

// A window pass or Restore in use in the tray: it waits as for another copy.
TEST_F(AutomaticCleaning, WaitsWhileTheTrayIsBusy) {
    bool busy = true;
    hooks_.MayRun = [&busy] { return !busy; };
    AutoCleaning automatic(hooks_, calls_);
    automatic.Reload();
    Plant();
    Pass(10);
    automatic.Check();
    EXPECT_TRUE(IsFile(old_));
    busy = false;
    Pass(2);
    automatic.Check();
    EXPECT_FALSE(IsFile(old_));
    DeleteFileW(young_.c_str());
}

TEST_F(AutomaticCleaning, LowSpaceNoticeOnceWithTheDrivesFreeSpace) {
    SetString(HKEY_CURRENT_USER, kSettings, L"AutoClean", L"off");
    SetString(HKEY_CURRENT_USER, kSettings, L"LowSpaceNoticeGB", L"5");
    std::uint64_t free = (12ull << 30) / 10 + 1;  // 1.2 GB
    calls_.FreeBytes = [&free] { return std::optional<std::uint64_t>(free); };
    std::vector<std::wstring> told;
    hooks_.LowSpace = [&told](const std::wstring& notice) { told.push_back(notice); };
    AutoCleaning automatic(hooks_, calls_);
    automatic.Reload();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], L"Drive C: has only 1.2 GB free. Click to clean.");
    Pass(15);
    automatic.Check();
    EXPECT_EQ(told.size(), 1u) << "told again while still below";
    free = 8ull << 30;
    Pass(15);
    automatic.Check();
    free = 1ull << 30;
    Pass(15);
    automatic.Check();
    EXPECT_EQ(told.size(), 2u) << "not told after rising above and falling again";
    SetString(HKEY_CURRENT_USER, kSettings, L"LowSpaceNoticeGB", L"off");
}

// Whatever another program or a hand edit leaves in the settings (a number,
// bytes, a list, a very long or oddly sized string), the choices read as
// off, the record as empty, and nothing is due.
TEST(AutoCleanSettingsRead, MalformedValuesReadAsTheSafeDefaults) {
    const wchar_t* names[] = {L"AutoClean", L"AutoCleanSince", L"AutoCleanLastRun", L"LowSpaceNoticeGB"};
    const std::wstring daily = L"daily 18:00";
    const std::wstring longText = L"daily 18:00" + std::wstring(70000, L' ') + L"x";
    const std::wstring list = daily + L'\0' + L'\0';
    const DWORD number = 1080;
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
    } forms[] = {
        {"a number", REG_DWORD, &number, sizeof number},
        {"bytes", REG_BINARY, daily.c_str(), static_cast<DWORD>(daily.size() * 2)},
        {"a list", REG_MULTI_SZ, list.c_str(), static_cast<DWORD>(list.size() * 2)},
        {"a very long string", REG_SZ, longText.c_str(), static_cast<DWORD>((longText.size() + 1) * 2)},
        {"an odd byte count", REG_SZ, daily.c_str(), 7},
        {"empty", REG_SZ, L"", 0},
    };
    for (const auto& f : forms) {
        for (const wchar_t* name : names) SetRawValue(HKEY_CURRENT_USER, kSettings, name, f.type, f.data, f.size);
        const AutoCleanSettings read = LoadAutoCleanSettings();
        EXPECT_EQ(read.Choice.When, autoclean::Cadence::Off) << f.what;
        EXPECT_EQ(read.LowSpaceLimitGB, 0) << f.what;
        EXPECT_EQ(read.Record.LastRun, std::nullopt) << f.what;
        EXPECT_EQ(read.Record.ArmedSince, 0) << f.what;
    }
    for (const wchar_t* name : names) SetString(HKEY_CURRENT_USER, kSettings, name, L"");
}

// The test seam in the environment moves the wall clock (to reach a time),
// but whatever it holds the run still leaves what changed in the last 24
// hours: a user or a program that sets it cannot make a run remove more.
TEST(AutomaticCleaningSeam, AClockShiftNeverWidensWhatARunRemoves) {
    constexpr std::int64_t kElevenYears = 11LL * 366 * 24 * 3600;
    for (const wchar_t* shift : {L"172800", L"-172800", L"315360000", L"9223372036854775807",
                                 L"-9223372036854775808", L"-922337203685"}) {
        ASSERT_TRUE(SetEnvironmentVariableW(L"VESPERLOCK_TEST_CLOCK_SHIFT", shift));
        const AutoCleanCalls calls = SystemAutoCleanCalls();
        SYSTEMTIME local;
        GetLocalTime(&local);
        const WallSeconds wall =
            autoclean::ToWallSeconds({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
        const std::uint64_t cutoff = FileTimeHoursBefore(calls.FileTimeNow(), 24);
        const std::uint64_t writtenAMinuteAgo = RealFileTimeNow() - kHour / 60;
        EXPECT_NE(cutoff, 0u) << shift;
        EXPECT_TRUE(ChangedSince(writtenAMinuteAgo, writtenAMinuteAgo, cutoff)) << shift;
        const std::int64_t moved = calls.WallClock() - wall;
        EXPECT_TRUE(moved > -kElevenYears && moved < kElevenYears) << shift << ": " << moved;
    }
    SetEnvironmentVariableW(L"VESPERLOCK_TEST_CLOCK_SHIFT", nullptr);
}

}  // namespace
