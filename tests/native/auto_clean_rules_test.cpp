/*
 * Checks the rules for when an automatic cleaning runs and when a low-space notice shows, and how
 * both are stored and worded. Times are built from calendar fields, so no test reads the real
 * clock. A schedule test hands Check a choice, a record of the last run and of when the choice was
 * made, and the wall time with the seconds since the program started; it reads back DueNow and
 * Next. The caller then reports Ran or Deferred, which changes later answers. LowSpaceWatch keeps
 * state too: CheckDue comes first, and Checked follows when it says yes.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/AutoCleanRules.h"

using namespace autoclean;

namespace {

// Monday 14 Dec 2026 at hh:mm, plus whole days.
WallSeconds At(int day, int hour, int minute, int second = 0) {
    // The day is not kept within the month, so ToWallSeconds has to carry it over: At(23, 12, 0)
    // asks for 37 December and means 6 January 2027, and At(-365, 19, 0) means 14 December 2025.
    return ToWallSeconds({2026, 12, 14 + day, hour, minute, second});
}
constexpr std::int64_t kLongRunning = 10 * 3600;  // started long before: no start delay

}  // namespace

TEST(AutoCleanCalendar, DaysWeekdaysAndStoredForms) {
    EXPECT_EQ(WeekdayOf(At(0, 12, 0)), 1);   // Monday
    EXPECT_EQ(WeekdayOf(At(6, 23, 59)), 0);  // Sunday
    // 31 December 1969 was a Wednesday. Dates before 1970 need their own check because a C++
    // remainder of a negative number is itself negative or zero.
    EXPECT_EQ(WeekdayOf(ToWallSeconds({1969, 12, 31, 23, 0, 0})), 3);
    EXPECT_EQ(WallText(At(0, 18, 5, 9)), L"2026-12-14 18:05:09");
    EXPECT_EQ(ParseWall(L"2026-12-14 18:05:09"), At(0, 18, 5, 9));
    EXPECT_EQ(ParseWall(L"2028-02-29 00:00:00"), ToWallSeconds({2028, 2, 29, 0, 0, 0}));
    // The fields must form a real date and time in the exact layout: 30 February, hour 24, a T
    // between date and time and missing seconds give no value instead of a corrected one.
    for (const wchar_t* bad : {L"", L"2026-02-30 10:00:00", L"2026-12-14 24:00:00", L"2026-12-14T18:05:09",
                               L"2026-12-14 18:05"})
        EXPECT_EQ(ParseWall(bad), std::nullopt) << bad;
    EXPECT_EQ(WhenText(At(4, 7, 3)), L"18 Dec 2026 at 07:03");

    // Each row is tested in both directions, so the texts must be exactly what ChoiceText writes.
    // Times are minutes of the day (09:30 is 9 * 60 + 30 = 570) and weekdays count from Sunday as
    // 0 to Saturday as 6.
    const struct {
        const wchar_t* text;
        Choice choice;
    } forms[] = {
        {L"off", {Cadence::Off}},
        {L"daily 18:00", {Cadence::Daily, 18 * 60}},
        {L"daily 00:05", {Cadence::Daily, 5}},
        {L"sign-in", {Cadence::AtSignIn}},
        {L"weekly Sunday 09:30", {Cadence::Weekly, 9 * 60 + 30, 0}},
        {L"weekly Saturday 23:59", {Cadence::Weekly, 23 * 60 + 59, 6}},
    };
    for (const auto& f : forms) {
        EXPECT_EQ(ParseChoice(f.text), f.choice) << f.text;
        EXPECT_EQ(ChoiceText(f.choice), f.text);
    }
    // Starts with a valid choice, so a parser that stopped after "daily 18:00" would accept it.
    const std::wstring veryLong = L"daily 18:00" + std::wstring(100000, L'0');
    // A stored text that does not match exactly turns cleaning off rather than running at a
    // guessed time. Case, single spaces and two-digit hours all count, so "daily 7:00" is refused
    // here although ParseTypedTime accepts 7:05 from the user.
    for (const std::wstring bad : {std::wstring(), std::wstring(L"daily"), std::wstring(L"daily 24:00"),
                                   std::wstring(L"daily 7:00"), std::wstring(L"weekly Funday 10:00"),
                                   std::wstring(L"Daily 18:00"), std::wstring(L"weekly monday 18:00"),
                                   std::wstring(L"daily 7:5"), std::wstring(L"daily -1:00"),
                                   std::wstring(L"daily 18:60"), std::wstring(L"weekly  Monday 18:00"),
                                   std::wstring(L"weekly Monday 18:00 extra"), veryLong})
        EXPECT_EQ(ParseChoice(bad).When, Cadence::Off) << bad.substr(0, 40);
    // The last text ends in an Arabic-Indic digit one, which Unicode counts as a digit; the parser
    // may take none but 0 to 9.
    for (const wchar_t* bad : {L"99999-12-14 18:05:09", L"-026-12-14 18:05:09", L"2026-00-14 18:05:09",
                               L"2026-12-14 18:05:0\u0661"})
        EXPECT_EQ(ParseWall(bad), std::nullopt) << bad;
    // Limits from 1 to 50 are kept, and anything else becomes 0, the value that turns the notice
    // off. The first pair names the type that the bare braces after it take.
    for (const auto& [text, limit] : {std::pair{L"5", 5}, {L"50", 50}, {L"1", 1}, {L"0", 0}, {L"51", 0}, {L"x", 0},
                                      {L"", 0}, {L"-3", 0}})
        EXPECT_EQ(ParseLimitGB(text), limit) << text;
}

TEST(AutoCleanSchedule, NextRunTable) {
    const Choice daily{Cadence::Daily, 18 * 60};
    const Choice weekly{Cadence::Weekly, 9 * 60, 3};  // Wednesday 09:00
    const Choice signIn{Cadence::AtSignIn};
    const struct {
        const char* what;
        Choice choice;
        // A last run slightly ahead of the clock still uses up its slot: after a run at 18:00:02
        // and a clock set back to 17:30, the next is tomorrow at 18:00. One a year ahead is
        // ignored, or cleaning would stop for that year.
        std::optional<WallSeconds> lastRun;
        // Slots before this moment are not owed: a choice made at 18:30 does not run for 18:00
        // that day. Where this is 0 and there is no last run either, the program's start takes its
        // place: started at 09:59:30, it does not make up for yesterday's 18:00.
        WallSeconds armedSince;
        WallSeconds now;
        // Tells a slot missed before the start from one that came while running. At 19:00:30 with
        // 30 seconds since the start, the 18:00 slot is older than the program and waits for the
        // start delay; at 18:00:10 with 60 seconds, the program started at 17:59:10, so the slot
        // runs at once.
        std::int64_t sinceStart;
        bool due;
        // Equals now in the rows that are due, even when the slot itself is days old. It is empty
        // when nothing is planned: cleaning is off, or a sign-in choice was made after this start
        // and waits for the next sign-in.
        std::optional<WallSeconds> next;
    } cases[] = {
        {"off never runs", {Cadence::Off}, std::nullopt, 0, At(0, 18, 0), kLongRunning, false, std::nullopt},
        {"daily, a minute before", daily, std::nullopt, At(0, 9, 0), At(0, 17, 59), kLongRunning, false, At(0, 18, 0)},
        {"daily, the time comes", daily, std::nullopt, At(0, 9, 0), At(0, 18, 0), kLongRunning, true, At(0, 18, 0)},
        {"daily, ran at the time: not again that day", daily, At(0, 18, 0, 2), 0, At(0, 23, 0), kLongRunning, false,
         At(1, 18, 0)},
        {"daily, the next day", daily, At(0, 18, 0, 2), 0, At(1, 18, 0, 30), kLongRunning, true, At(1, 18, 0, 30)},
        {"daily, chosen after today's time: tomorrow", daily, std::nullopt, At(0, 18, 30), At(0, 19, 0), kLongRunning,
         false, At(1, 18, 0)},
        {"daily, asleep across the time: runs on waking", daily, At(0, 18, 0, 2), 0, At(1, 21, 10), kLongRunning, true,
         At(1, 21, 10)},
        {"daily, four days missed: due once", daily, At(0, 18, 0, 2), 0, At(4, 20, 0), kLongRunning, true,
         At(4, 20, 0)},
        {"daily, clock set back an hour after the run: the slot is not run twice", daily, At(0, 18, 0, 2), 0,
         At(0, 17, 30), kLongRunning, false, At(1, 18, 0)},
        {"daily, clock set back, at the time again", daily, At(0, 18, 0, 2), 0, At(0, 18, 0, 1), kLongRunning, false,
         At(1, 18, 0)},
        {"daily, clock set back a year: the last run counts as none", daily, At(0, 18, 0, 2), 0,
         At(-365, 19, 0), kLongRunning, true, At(-365, 19, 0)},
        {"daily, clock set forward past the time", daily, At(0, 18, 0, 2), 0, At(2, 6, 0), kLongRunning, true,
         At(2, 6, 0)},
        {"daily, missed before the program started: waits for the start delay", daily, At(0, 18, 0, 2), 0,
         At(1, 19, 0, 30), 30, false, At(1, 19, 0, 30) + kStartDelaySeconds - 30},
        {"daily, comes while running, just after start: at once", daily, At(0, 18, 0, 2), 0, At(1, 18, 0, 10), 60,
         true, At(1, 18, 0, 10)},
        {"weekly, Monday: Wednesday next", weekly, std::nullopt, At(0, 8, 0), At(0, 10, 0), kLongRunning, false,
         At(2, 9, 0)},
        {"weekly, Wednesday at the time", weekly, std::nullopt, At(0, 8, 0), At(2, 9, 0), kLongRunning, true,
         At(2, 9, 0)},
        {"weekly, ran: next week", weekly, At(2, 9, 0, 3), 0, At(4, 9, 0), kLongRunning, false, At(9, 9, 0)},
        {"weekly, three weeks missed: once", weekly, At(2, 9, 0, 3), 0, At(23, 12, 0), kLongRunning, true,
         At(23, 12, 0)},
        {"weekly, clock set back two days after the run", weekly, At(2, 9, 0, 3), 0, At(0, 10, 0), kLongRunning, false,
         At(9, 9, 0)},
        {"sign-in, just started", signIn, std::nullopt, 0, At(0, 8, 0), 5, false, At(0, 8, 0) + kStartDelaySeconds - 5},
        {"sign-in, after the delay", signIn, At(-1, 8, 3), 0, At(0, 8, 3), kStartDelaySeconds, true, At(0, 8, 3)},
        {"daily, neither the choice's time nor a run readable: no time before this start", daily, std::nullopt, 0,
         At(1, 10, 0), 30, false, At(1, 18, 0)},
        {"daily, neither readable, the time comes while running", daily, std::nullopt, 0, At(1, 18, 0), 8 * 3600,
         true, At(1, 18, 0)},
        {"sign-in, chosen the day before: this start runs", signIn, std::nullopt, At(-1, 15, 0), At(0, 8, 3),
         kStartDelaySeconds, true, At(0, 8, 3)},
        {"sign-in, chosen long after this start: the next sign-in, not now", signIn, std::nullopt, At(0, 15, 0),
         At(0, 15, 0, 5), kLongRunning, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new Schedule for each row, so no earlier Ran or Deferred can affect the answer.
        const Schedule schedule;
        const Decision d = schedule.Check(c.choice, {c.lastRun, c.armedSince}, {c.now, c.sinceStart});
        EXPECT_EQ(d.DueNow, c.due) << c.what;
        EXPECT_EQ(d.Next, c.next) << c.what;
    }
}

// One program run walked minute by minute across four days, with a sleep
// and a clock set back: every run the tray would start, and no other.
TEST(AutoCleanSchedule, WalkedOnAFakeClockRunsEachSlotOnce) {
    const Choice daily{Cadence::Daily, 18 * 60};
    Record record{std::nullopt, At(0, 9, 0)};
    Schedule schedule;
    std::vector<WallSeconds> runs;
    // Runs on across the walks: the wall clock jumps between them, but this grows by 60 a step and
    // never goes back.
    std::int64_t sinceStart = 0;
    const auto walk = [&](WallSeconds from, WallSeconds to) {
        for (WallSeconds now = from; now <= to; now += 60, sinceStart += 60) {
            if (!schedule.Check(daily, record, {now, sinceStart}).DueNow) continue;
            runs.push_back(now);
            // The caller does both after a run: the record carries the time into the next Check,
            // and Ran tells the schedule itself.
            record.LastRun = now;
            schedule.Ran();
        }
    };
    walk(At(0, 9, 0), At(1, 12, 0));          // day 0's run
    walk(At(1, 17, 0), At(1, 19, 0));         // day 1's; then the clock goes back 90 minutes
    walk(At(1, 17, 30), At(1, 19, 0));        // nothing new
    // The first step at 21:00 finds two slots missed, and one run settles both.
    walk(At(3, 21, 0), At(3, 22, 0));         // asleep through days 2 and 3's times: once
    const std::vector<WallSeconds> expected = {At(0, 18, 0), At(1, 18, 0), At(3, 21, 0)};
    EXPECT_EQ(runs, expected);
}

TEST(AutoCleanSchedule, SignInRunsOnceAndALockedPassRetriesLater) {
    Schedule schedule;
    const Choice signIn{Cadence::AtSignIn};
    // Stays empty to the end, so what Check answers after Deferred and Ran comes from the
    // Schedule's own memory.
    const Record record{};
    const WallSeconds t0 = At(0, 8, 0);
    EXPECT_TRUE(schedule.Check(signIn, record, {t0 + kStartDelaySeconds, kStartDelaySeconds}).DueNow);
    // Another pass held the lock: not due again until the retry.
    schedule.Deferred({t0 + kStartDelaySeconds, kStartDelaySeconds});
    const Decision waiting = schedule.Check(signIn, record, {t0 + kStartDelaySeconds + 60, kStartDelaySeconds + 60});
    EXPECT_FALSE(waiting.DueNow);
    // The retry counts from the moment of the deferral, not from the program's start.
    EXPECT_EQ(waiting.Next, t0 + kStartDelaySeconds + kRetrySeconds);
    const std::int64_t later = kStartDelaySeconds + kRetrySeconds;
    EXPECT_TRUE(schedule.Check(signIn, record, {t0 + later, later}).DueNow);
    // No LastRun is stored here, yet sign-in must not come due again during this program run.
    schedule.Ran();
    EXPECT_FALSE(schedule.Check(signIn, record, {t0 + 3 * later, 3 * later}).DueNow);

    // A daily time deferred stays due at the retry, and is run then once.
    Schedule daily;
    // Here daily is the Schedule and at18 the choice.
    const Choice at18{Cadence::Daily, 18 * 60};
    const Record armed{std::nullopt, At(0, 9, 0)};
    EXPECT_TRUE(daily.Check(at18, armed, {At(0, 18, 0), kLongRunning}).DueNow);
    // Deferring leaves the record alone, so the 18:00 slot is still owed when the retry comes.
    daily.Deferred({At(0, 18, 0), kLongRunning});
    EXPECT_FALSE(daily.Check(at18, armed, {At(0, 18, 1), kLongRunning + 60}).DueNow);
    EXPECT_TRUE(daily.Check(at18, armed, {At(0, 18, 2), kLongRunning + kRetrySeconds}).DueNow);
}

TEST(LowSpaceWatch, OneNoticeUntilAboveAgainOrADayLater) {
    constexpr std::uint64_t kGB = std::uint64_t{1} << 30;
    LowSpaceWatch watch;
    // The steps share one watch, so their order matters. A notice is held back until the space has
    // reached the limit again, the notice was turned off, or a day has passed since the last one:
    // told at 4500, it is silent at 90000 and speaks again at 90900.
    const struct {
        const char* what;
        std::int64_t sinceStart;
        std::uint64_t free;
        int limit;
        // Checks are 15 minutes apart: due at 0, not at 300, due again at 900.
        bool checkDue;
        bool notice;
    } steps[] = {
        {"at start, below", 0, 1 * kGB, 5, true, true},
        {"five minutes later: no check yet", 300, 1 * kGB, 5, false, false},
        {"15 minutes: still below, told already", 900, 1 * kGB, 5, true, false},
        {"above the limit", 1800, 6 * kGB, 5, true, false},
        {"below again: told again", 2700, 2 * kGB, 5, true, true},
        {"exactly the limit is not below", 3600, 5 * kGB, 5, true, false},
        {"below", 4500, 4 * kGB, 5, true, true},
        {"still below, a day not passed", 4500 + 86400 - 900, 4 * kGB, 5, true, false},
        {"still below a day later", 4500 + 86400, 4 * kGB, 5, true, true},
        {"notice turned off", 4500 + 86400 + 900, 1 * kGB, 0, true, false},
        {"turned on again, below", 4500 + 86400 + 1800, 1 * kGB, 5, true, true},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(watch.CheckDue(s.sinceStart), s.checkDue) << s.what;
        // Checked belongs to a check that is due; calling it at the skipped step would change what
        // the watch remembers.
        if (s.checkDue) {
            EXPECT_EQ(watch.Checked(s.sinceStart, s.free, s.limit), s.notice) << s.what;
        }
    }
    // The division drops a fraction of a byte, so without the + 1 the size would lie just under
    // 1.2 GB. Sizes are cut, not rounded: one byte short of 50 GB reads 49.9.
    EXPECT_EQ(LowSpaceText(L'C', kGB + kGB / 5 + 1), L"Drive C: has only 1.2 GB free. Click to clean.");
    EXPECT_EQ(LowSpaceText(L'C', kGB / 2), L"Drive C: has only 0.5 GB free. Click to clean.");
    EXPECT_EQ(LowSpaceText(L'D', 49 * kGB + kGB - 1), L"Drive D: has only 49.9 GB free. Click to clean.");
}

TEST(AutoCleanWindowText, TypedTimesAndTheLastRunLine) {
    // Typed times are read more freely than stored ones: a one-digit hour and spaces around the
    // time are allowed, but the colon is required.
    for (const auto& [typed, minute] : {std::pair{L"18:05", 18 * 60 + 5}, {L"7:05", 7 * 60 + 5}, {L" 00:00 ", 0},
                                        {L"23:59", 23 * 60 + 59}})
        EXPECT_EQ(ParseTypedTime(typed), minute) << typed;
    for (const wchar_t* bad : {L"", L"24:00", L"18:60", L"1805", L"18.05", L"a:bc", L"  "})
        EXPECT_EQ(ParseTypedTime(bad), std::nullopt) << bad;
    EXPECT_EQ(LastRunText(std::nullopt, L""), L"No automatic cleaning has run yet.");
    EXPECT_EQ(LastRunText(At(4, 18, 0, 4), L"12 items cleaned, 3.4 MB freed"),
              L"The last automatic cleaning ran on 18 Dec 2026 at 18:00: 12 items cleaned, 3.4 MB freed.");
    // With no summary, the sentence ends after the time, without the colon.
    EXPECT_EQ(LastRunText(At(4, 18, 0), L""), L"The last automatic cleaning ran on 18 Dec 2026 at 18:00.");
}
