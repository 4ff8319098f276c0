// When the tray program cleans by itself, and when it warns that the system
// drive runs low. Pure: the tray reads the clocks and the free space and
// hands them in, so that the rules can be walked through on a made-up clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace autoclean {

// Local wall-clock time in seconds since 1970-01-01 00:00 (local), as the
// clock on the wall reads it: it jumps when the user sets the clock or the
// daylight saving time changes.
using WallSeconds = std::int64_t;

struct CivilTime {
    int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};
WallSeconds ToWallSeconds(const CivilTime& t);
CivilTime ToCivilTime(WallSeconds t);
// 0 = Sunday ... 6 = Saturday, as the system counts them.
int WeekdayOf(WallSeconds t);

enum class Cadence : unsigned char { Off, Daily, AtSignIn, Weekly };

struct Choice {
    Cadence When = Cadence::Off;
    int MinuteOfDay = 18 * 60;  // daily and weekly: the time of day
    int Weekday = 1;            // weekly: 0 = Sunday ... 6 = Saturday
    bool operator==(const Choice&) const = default;
};

// A run at sign-in waits this long after the program started, so that
// the start of the session is not slowed; so does a run missed while the
// program was not running.
inline constexpr std::int64_t kStartDelaySeconds = 3 * 60;
// A run that found another pass cleaning tries again this much later.
inline constexpr std::int64_t kRetrySeconds = 2 * 60;

// What is stored between runs of the program.
struct Record {
    std::optional<WallSeconds> LastRun;  // when the last automatic cleaning began
    WallSeconds ArmedSince = 0;          // when the choice was made: no earlier time is due
};

// The two clocks the tray reads at each check: the wall clock, and the
// seconds since the program started on a clock that never jumps.
struct Clock {
    WallSeconds Now = 0;
    std::int64_t SinceStart = 0;
};

// The latest time of the choice at or before t, and the first after t
// (daily and weekly only).
std::optional<WallSeconds> LatestSlotAtOrBefore(const Choice& choice, WallSeconds t);
std::optional<WallSeconds> FirstSlotAfter(const Choice& choice, WallSeconds t);

struct Decision {
    bool DueNow = false;
    std::optional<WallSeconds> Next;  // when it will be due, on the wall clock; none: not planned
};

// The schedule of one program run: what is stored, and what this run of
// the program remembers (whether the sign-in run has run, a retry after
// another pass held the lock).
class Schedule {
public:
    // Only the latest time that has come counts, so missed days run once;
    // a time at or before the last run (or before the choice was made) is
    // never run again, whatever the clock did meanwhile. A last run more
    // than a day (a week) ahead of the clock, after the clock was set far
    // back, counts as none.
    Decision Check(const Choice& choice, const Record& record, const Clock& clock) const;
    // The run began (the record's LastRun becomes clock.Now).
    void Ran() { ranSinceStart_ = true; retryAt_.reset(); }
    // The pass lock was held elsewhere: try again a little later.
    void Deferred(const Clock& clock) { retryAt_ = clock.SinceStart + kRetrySeconds; }

private:
    bool ranSinceStart_ = false;
    std::optional<std::int64_t> retryAt_;  // on the clock since start
};

// The low-space notice: the free space of the system drive is looked at
// when the program starts and then at most every 15 minutes; below the
// limit, one notice, not repeated until the space was above the limit
// again or a day has passed.
inline constexpr std::int64_t kSpaceCheckSeconds = 15 * 60;
inline constexpr int kMostLimitGB = 50;

class LowSpaceWatch {
public:
    bool CheckDue(std::int64_t sinceStart) const;
    // The space just read; limitGB 0: no notice wanted. True when the
    // notice is to be shown now.
    bool Checked(std::int64_t sinceStart, std::uint64_t freeBytes, int limitGB);

private:
    std::optional<std::int64_t> lastCheck_;
    std::optional<std::int64_t> noticeShown_;
};

// "Drive C: has only 1.2 GB free. Click to clean."
std::wstring LowSpaceText(wchar_t drive, std::uint64_t freeBytes);

// The stored forms: "off", "daily 18:00", "sign-in", "weekly Monday 18:00";
// anything else reads as off.
std::wstring ChoiceText(const Choice& choice);
Choice ParseChoice(const std::wstring& text);
// "2026-12-18 18:00:05"; nothing for anything else.
std::wstring WallText(WallSeconds t);
std::optional<WallSeconds> ParseWall(const std::wstring& text);
// The stored limit: 1 to 50, anything else 0 (no notice).
int ParseLimitGB(const std::wstring& text);

// A time of day as the user types it, "18:05" or "7:05" (blanks around it
// allowed): minutes after midnight; nothing for anything else.
std::optional<int> ParseTypedTime(const std::wstring& text);
// The window's line about the last automatic cleaning: "The last automatic
// cleaning ran on 18 Dec 2026 at 18:00: 12 items cleaned, 3.4 MB freed.",
// or that none has run yet.
std::wstring LastRunText(std::optional<WallSeconds> lastRun, const std::wstring& freed);

// "Monday"; "18:05"; "18 Dec 2026 at 18:00".
const wchar_t* WeekdayName(int weekday);
std::wstring TimeOfDayText(int minuteOfDay);
std::wstring WhenText(WallSeconds t);

}  // namespace autoclean
