/*
 * Turns a chosen cadence, a stored record and two clock readings into a decision: clean now, or
 * when next. Calendar functions convert plain second counts to dates and weekdays, the slot
 * functions find the due times around a moment, and Schedule::Check weighs the latest of them
 * against what has been served. LowSpaceWatch separately limits how often the space is looked at
 * and a notice shown. The remaining functions write and read the stored and displayed texts;
 * stored text that does not parse gives off, zero or nothing. Checking changes no state, so the
 * caller reports back through Ran, Deferred or Checked.
 */
#include "settings/AutoCleanRules.h"

#include <algorithm>
#include <cwchar>

namespace autoclean {

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kWeek = 7 * kDay;
// The order must match WeekdayOf, and the spelling is part of the stored form: a changed name
// makes stored weekly choices read as off.
constexpr const wchar_t* kWeekdays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday"};
constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                      L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

// Plain division rounds towards zero, which would put times before 1970 in the wrong day: -1 /
// kDay is 0, while this gives -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so that a leap day falls at its very end; January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March. The fraction gives the days before the month: for April (month + -3 = 1)
    // it is 155 / 5 = 31, the length of March.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01, era 4 and doe 135080 make 584388 + 135080 =
    // 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

std::int64_t Period(Cadence when) { return when == Cadence::Weekly ? kWeek : kDay; }

std::wstring TwoDigits(int n) {
    std::wstring text = std::to_wstring(n);
    return text.size() < 2 ? L"0" + text : text;
}

// "HH:MM" to minutes after midnight.
std::optional<int> ParseTimeOfDay(const std::wstring& text) {
    if (text.size() != 5 || text[2] != L':') return std::nullopt;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    const int hour = (text[0] - L'0') * 10 + (text[1] - L'0');
    const int minute = (text[3] - L'0') * 10 + (text[4] - L'0');
    // The characters are digits by now, so only the upper bounds need a test; "24:00" is refused.
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

}  // namespace

// Fields are not checked: a day past the end of its month runs on into the next, which ParseWall
// relies on to find such dates.
WallSeconds ToWallSeconds(const CivilTime& t) {
    return DaysFromCivil(t.Year, t.Month, t.Day) * kDay + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

CivilTime ToCivilTime(WallSeconds t) {
    const std::int64_t days = FloorDiv(t, kDay);
    // Because the days are rounded down, this stays within 0 to 86399 even before 1970.
    const std::int64_t secs = t - days * kDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of
    // the 400 years: without it, doe 146096 would give year 400 instead of 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. For doy 306, 1532 / 153 = 10, which becomes January, and the
    // day is 306 - 306 + 1 = 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    return {static_cast<int>(year), month, day, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60)};
}

// The remainder is negative before 1970, hence the added 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int WeekdayOf(WallSeconds t) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>((FloorDiv(t, kDay) % 7 + 7 + 4) % 7);
}

std::optional<WallSeconds> LatestSlotAtOrBefore(const Choice& choice, WallSeconds t) {
    const std::int64_t dayStart = FloorDiv(t, kDay) * kDay;
    // Clamped, so that an out-of-range minute still gives a time within the same day.
    const std::int64_t timeOfDay = std::clamp(choice.MinuteOfDay, 0, 24 * 60 - 1) * 60;
    if (choice.When == Cadence::Daily) {
        const WallSeconds today = dayStart + timeOfDay;
        return today <= t ? today : today - kDay;
    }
    if (choice.When == Cadence::Weekly) {
        // Days back to the chosen weekday: from Wednesday (3) to Monday (1) it is 2. On the
        // weekday itself it is 0, and a time still ahead is then moved back a week below.
        const int back = (WeekdayOf(t) - std::clamp(choice.Weekday, 0, 6) + 7) % 7;
        const WallSeconds slot = dayStart - back * kDay + timeOfDay;
        return slot <= t ? slot : slot - kWeek;
    }
    return std::nullopt;
}

// Slots are evenly spaced, so one period after the latest is the next. A slot exactly at t counts
// as the latest, not as the one after.
std::optional<WallSeconds> FirstSlotAfter(const Choice& choice, WallSeconds t) {
    const auto latest = LatestSlotAtOrBefore(choice, t);
    if (!latest) return std::nullopt;
    return *latest + Period(choice.When);
}

Decision Schedule::Check(const Choice& choice, const Record& record, const Clock& clock) const {
    if (choice.When == Cadence::Off) return {};
    const std::int64_t startWait = std::max<std::int64_t>(0, kStartDelaySeconds - clock.SinceStart);
    std::int64_t wait = 0;  // seconds before anything may run
    // The retry is held on the clock since start, so setting the wall clock neither shortens nor
    // stretches it.
    if (retryAt_ && *retryAt_ > clock.SinceStart) wait = *retryAt_ - clock.SinceStart;

    if (choice.When == Cadence::AtSignIn) {
        if (ranSinceStart_) return {};
        // Chosen while this program was already running: its sign-in came
        // before the choice, so the next one is the first to clean.
        if (record.ArmedSince > clock.Now - clock.SinceStart) return {};
        // The longer wait wins: a run deferred at second 180 may retry at 300, so a check at 200
        // waits 100 although the start delay is over.
        wait = std::max(wait, startWait);
        return {wait == 0, clock.Now + wait};
    }

    // What has been served: the last run and the moment the choice was
    // made, each unless it lies further ahead than one period (the clock
    // was set far back since).
    const std::int64_t period = Period(choice.When);
    // Stays empty when every mark lies too far ahead; the latest slot then counts as due.
    std::optional<WallSeconds> served;
    const auto serve = [&](WallSeconds t) {
        if (t <= clock.Now + period) served = served ? std::max(*served, t) : t;
    };
    if (record.LastRun) serve(*record.LastRun);
    serve(record.ArmedSince);
    // Neither a run nor the choice's time could be read (missing, or not a
    // time): a time that came before this start is not taken as missed.
    if (!record.LastRun && record.ArmedSince == 0) serve(clock.Now - clock.SinceStart);

    // Off and sign-in have returned above, so a slot is always there to dereference.
    const WallSeconds latest = *LatestSlotAtOrBefore(choice, clock.Now);
    // Counting from the later of the two keeps a served slot from being announced again. With
    // daily 18:00 run at 18:00 and the clock then set back to 17:30, the next is tomorrow's 18:00,
    // not today's.
    if (served && latest <= *served) return {false, FirstSlotAfter(choice, std::max(clock.Now, *served))};
    // A time that came while the program was not running waits for the
    // start to be over.
    const WallSeconds startedAt = clock.Now - clock.SinceStart;
    // For an 18:00 slot, a program started at 18:01 waits until 18:04, while one started at 17:59
    // cleans at 18:00.
    if (latest < startedAt) wait = std::max(wait, startWait);
    return {wait == 0, clock.Now + wait};
}

bool LowSpaceWatch::CheckDue(std::int64_t sinceStart) const {
    // The last test covers a count below the stored one, which would otherwise hold back checks
    // until it caught up.
    return !lastCheck_ || sinceStart - *lastCheck_ >= kSpaceCheckSeconds || sinceStart < *lastCheck_;
}

bool LowSpaceWatch::Checked(std::int64_t sinceStart, std::uint64_t freeBytes, int limitGB) {
    lastCheck_ = sinceStart;
    constexpr std::uint64_t kGB = std::uint64_t{1} << 30;
    // The limit is tested for zero or less before the cast, as a negative number would turn into a
    // huge one. Space exactly at the limit is enough.
    if (limitGB <= 0 || freeBytes >= static_cast<std::uint64_t>(limitGB) * kGB) {
        noticeShown_.reset();  // above the limit again: the next fall is told
        return false;
    }
    if (noticeShown_ && sinceStart - *noticeShown_ < kDay) return false;
    noticeShown_ = sinceStart;
    return true;
}

std::wstring LowSpaceText(wchar_t drive, std::uint64_t freeBytes) {
    constexpr std::uint64_t kGB = std::uint64_t{1} << 30;
    // One decimal, rounded down, so that the notice never claims more than there is.
    const std::uint64_t tenths = freeBytes * 10 / kGB;
    std::wstring amount = std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
    return std::wstring(L"Drive ") + drive + L": has only " + amount + L" GB free. Click to clean.";
}

// ParseChoice must accept each text written here, so the two change together.
std::wstring ChoiceText(const Choice& choice) {
    switch (choice.When) {
    case Cadence::Daily: return L"daily " + TimeOfDayText(choice.MinuteOfDay);
    case Cadence::AtSignIn: return L"sign-in";
    case Cadence::Weekly:
        return std::wstring(L"weekly ") + WeekdayName(choice.Weekday) + L" " + TimeOfDayText(choice.MinuteOfDay);
    case Cadence::Off: break;
    }
    return L"off";
}

// The choice is replaced only once the whole text has parsed, so a half-valid one stays off. Upper
// and lower case matter.
Choice ParseChoice(const std::wstring& text) {
    Choice choice;
    if (text == L"sign-in") {
        choice.When = Cadence::AtSignIn;
    } else if (text.rfind(L"daily ", 0) == 0) {
        if (const auto minute = ParseTimeOfDay(text.substr(6))) choice = {Cadence::Daily, *minute, choice.Weekday};
    } else if (text.rfind(L"weekly ", 0) == 0) {
        // The day name starts at 7, after "weekly ". In "weekly Monday 18:00" the space is at 13,
        // so the day is six characters long and the time starts at 14.
        const size_t space = text.find(L' ', 7);
        if (space != std::wstring::npos) {
            const std::wstring day = text.substr(7, space - 7);
            const auto minute = ParseTimeOfDay(text.substr(space + 1));
            for (int d = 0; d < 7 && minute; ++d)
                if (day == kWeekdays[d]) choice = {Cadence::Weekly, *minute, d};
        }
    }
    return choice;
}

// The year is not padded, so ParseWall reads back only years of four digits.
std::wstring WallText(WallSeconds t) {
    const CivilTime c = ToCivilTime(t);
    return std::to_wstring(c.Year) + L"-" + TwoDigits(c.Month) + L"-" + TwoDigits(c.Day) + L" " + TwoDigits(c.Hour) +
           L":" + TwoDigits(c.Minute) + L":" + TwoDigits(c.Second);
}

std::optional<WallSeconds> ParseWall(const std::wstring& text) {
    // YYYY-MM-DD HH:MM:SS
    constexpr const wchar_t* kShape = L"####-##-## ##:##:##";
    if (text.size() != std::wcslen(kShape)) return std::nullopt;
    int fields[6] = {};
    int field = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] != L'#') {
            if (text[i] != kShape[i]) return std::nullopt;
            // Each separator closes one number, so field runs from 0 to 5 along the shape.
            ++field;
            continue;
        }
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        fields[field] = fields[field] * 10 + (text[i] - L'0');
    }
    const CivilTime c{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    if (c.Month < 1 || c.Month > 12 || c.Day < 1 || c.Day > 31 || c.Hour > 23 || c.Minute > 59 || c.Second > 59)
        return std::nullopt;
    // Day 31 passes the test above in every month. The way there and back shows the error:
    // 2026-02-31 comes back as 3 March.
    const WallSeconds t = ToWallSeconds(c);
    const CivilTime back = ToCivilTime(t);
    if (back.Day != c.Day || back.Month != c.Month) return std::nullopt;  // 31 Feb and such
    return t;
}

int ParseLimitGB(const std::wstring& text) {
    // Two digits at most keep n below 100. The "off" that SaveAutoCleanChoice writes also ends
    // here as 0.
    if (text.empty() || text.size() > 2) return 0;
    int n = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return 0;
        n = n * 10 + (ch - L'0');
    }
    return n >= 1 && n <= kMostLimitGB ? n : 0;
}

std::optional<int> ParseTypedTime(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::nullopt;
    std::wstring t = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    // Only the hour may lack its leading zero: "7:05" becomes "07:05", while "7:5" is refused.
    if (t.size() == 4 && t[1] == L':') t = L"0" + t;
    return ParseTimeOfDay(t);
}

std::wstring LastRunText(std::optional<WallSeconds> lastRun, const std::wstring& freed) {
    if (!lastRun) return L"No automatic cleaning has run yet.";
    std::wstring text = L"The last automatic cleaning ran on " + WhenText(*lastRun);
    return freed.empty() ? text + L"." : text + L": " + freed + L".";
}

// The clamp keeps the index inside the table: 9 gives Saturday.
const wchar_t* WeekdayName(int weekday) { return kWeekdays[std::clamp(weekday, 0, 6)]; }

std::wstring TimeOfDayText(int minuteOfDay) {
    const int m = std::clamp(minuteOfDay, 0, 24 * 60 - 1);
    return TwoDigits(m / 60) + L":" + TwoDigits(m % 60);
}

std::wstring WhenText(WallSeconds t) {
    const CivilTime c = ToCivilTime(t);
    return std::to_wstring(c.Day) + L" " + kMonths[c.Month - 1] + L" " + std::to_wstring(c.Year) + L" at " +
           TwoDigits(c.Hour) + L":" + TwoDigits(c.Minute);
}

}  // namespace autoclean
