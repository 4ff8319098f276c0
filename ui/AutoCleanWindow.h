// The "Automatic cleaning" window: when the tray program cleans by itself
// (off, every day, at each sign-in, once a week), the notice when the
// system drive runs low, and what the last automatic cleaning did. The
// choices are stored as the window closes.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "settings/AutoCleanStore.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/CheckBox.h"
#include "wingui/EditFields.h"

// What the window asks of the rest: the stored choices and the clock, and
// opening the last run's log; tests hand their own.
struct AutoCleanWindowCalls {
    std::function<bool(const autoclean::Choice&, int limitGB)> Save;
    std::function<void(const std::wstring& log)> OpenLog;
    std::function<void(const std::wstring& message)> Tell;
    wchar_t SystemDrive = L'C';
};
// now: the wall clock that a new choice counts from (the tray's).
AutoCleanWindowCalls SystemAutoCleanWindowCalls(wchar_t systemDrive, std::function<autoclean::WallSeconds()> now);

inline constexpr const wchar_t* kTypeTheTimeText = L"Type the time as hours and minutes, for example 18:00.";
inline constexpr const wchar_t* kTypeTheLimitText = L"Type a number of gigabytes from 1 to 50.";
inline constexpr const wchar_t* kOnlyWhileRunningText =
    L"Automatic cleaning runs only while Vesperlock is in the notification area: nothing runs while it is not "
    L"running. To clean then too, use the Task Scheduler (see Help).";

class AutoCleanWindow : public OneButtonWindow {
public:
    AutoCleanWindow(const AutoCleanSettings& stored, AutoCleanWindowCalls calls);
    ~AutoCleanWindow() override;

    // The choice the window shows now; false (and the user told) when a
    // typed time or limit cannot be read.
    bool ReadChoice(autoclean::Choice& choice, int& limitGB);
    // Reads and stores the choice, then closes; a choice that cannot be
    // read keeps the window open.
    void SaveAndClose();

    // For the tests: the boxes in the window's order (Off, every day, at
    // sign-in, once a week, the low-space notice) and the fields.
    std::array<wingui::CheckBox*, 5> Boxes();
    wingui::TextField& DailyTime() { return dailyTime_; }
    wingui::TextField& WeeklyTime() { return weeklyTime_; }
    wingui::DropDownList& WeeklyDay() { return weeklyDay_; }
    wingui::TextField& Limit() { return limit_; }
    NamedLabels Labels();

protected:
    // Esc and Enter close the window (storing the choice), as Close does.
    bool DialogKey(WPARAM key, bool repeat) override;
    // Alt+F4 stores the choice too.
    void OnClose() override { SaveAndClose(); }
    bool OnCommand(UINT code, HWND control) override;
    HBRUSH OnControlColor(HDC dc, HWND control) override;

private:
    void Build(const AutoCleanSettings& stored);
    void AddText(wingui::Label& label, int left, int top, int width, int height, const std::wstring& text,
                 const wingui::FontStyle& font, bool wrap = false);
    void ChooseCadence(autoclean::Cadence when);

    AutoCleanWindowCalls calls_;
    std::wstring lastLog_;
    wingui::Label introLabel_, atLabel_, gbLabel_, lastRunLabel_, logLink_, noteLabel_;
    wingui::CheckBox offBox_, dailyBox_, signInBox_, weeklyBox_, lowSpaceBox_;
    wingui::TextField dailyTime_, weeklyTime_, limit_;
    wingui::DropDownList weeklyDay_;
};

// Opens the window modally and releases it; the tray reads the stored
// choices again afterwards.
void ShowAutoCleanWindow(const AutoCleanSettings& stored, wchar_t systemDrive,
                         std::function<autoclean::WallSeconds()> now);
