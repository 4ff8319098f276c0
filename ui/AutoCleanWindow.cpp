/*
 * Shows the stored choices for automatic cleaning, lets the user change them and hands them on as
 * the window closes. Build fills the controls from the settings and ReadChoice does the reverse,
 * so the two must agree on how weekdays, times and a limit of 0 are mapped. The Close button, Esc
 * and Alt+F4 lead to SaveAndClose, which keeps the window open if ReadChoice refuses the input.
 * Saving, opening the log and telling the user go through calls_, whose functions may be empty and
 * are checked before use.
 */
#include "ui/AutoCleanWindow.h"

#include <shellapi.h>

#include <algorithm>

#include "base/ExternalNames.h"
#include "resources/Art.h"
#include "ui/MessageWindow.h"
#include "win32/DebugLog.h"

namespace {

using autoclean::Cadence;

constexpr int kBoxLeft = 24;
constexpr int kFieldHeight = 21;
// The focus stops, in reading order; the link to the log only when there is one.
enum Stop {
    // The values are positions in the list that Build passes to SetFocusStops, so both must change
    // together. kLogStop is 10, but without a log that position holds the note, so a test against
    // it must also check lastLog_.
    kOffStop, kDailyStop, kDailyTimeStop, kSignInStop, kWeeklyStop, kWeeklyDayStop, kWeeklyTimeStop,
    kLowSpaceStop, kLimitStop, kLastRunStop, kLogStop
};

// Gives the picture's colour at one point, or a light grey when the background is not a bitmap. A
// pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xF3F3F5 becomes 243,
// 243, 245.
wingui::ColorRef ColourAt(const wingui::Image& background, int x, int y) {
    auto picture = std::dynamic_pointer_cast<const wingui::Bitmap>(background.Picture());
    if (!picture) return wingui::RGBColor(243, 243, 245);
    const std::uint32_t rgb = picture->Pixels().At(x, y);
    return wingui::RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

AutoCleanWindowCalls SystemAutoCleanWindowCalls(wchar_t systemDrive, std::function<autoclean::WallSeconds()> now) {
    AutoCleanWindowCalls calls;
    // The clock is kept in the function and read at each save, so the time passed on is that of
    // the save, not of the window's opening.
    calls.Save = [now = std::move(now)](const autoclean::Choice& choice, int limitGB) {
        return SaveAutoCleanChoice(choice, limitGB, now());
    };
    calls.OpenLog = [](const std::wstring& log) {
        win32::DebugLogShellExecute(log, ShellExecuteW(nullptr, L"open", log.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    };
    calls.Tell = [](const std::wstring& message) { ShowMessageWindow(message); };
    calls.SystemDrive = systemDrive;
    return calls;
}

AutoCleanWindow::AutoCleanWindow(const AutoCleanSettings& stored, AutoCleanWindowCalls calls)
    : OneButtonWindow({32, std::nullopt}), calls_(std::move(calls)), lastLog_(stored.LastLog) {
    CreateSkinned(external::kAutoCleanWindowClass, L"Automatic cleaning", ART_SKIN_KEEPLIST);
    AddActionLabel(16, L"Automatic cleaning");
    // Needs the handle made by CreateSkinned, as the boxes and fields are created as its children.
    Build(stored);
    AddPictureButton(closeButton_, 202, 342, L"Close");
    BindButtons({closeButton_.Parts()}, {[this](wingui::Control&) { SaveAndClose(); }});
    CutOutline();
}

AutoCleanWindow::~AutoCleanWindow() { DestroyHandle(); }

void AutoCleanWindow::AddText(wingui::Label& label, int left, int top, int width, int height, const std::wstring& text,
                              const wingui::FontStyle& font, bool wrap) {
    label.SetBounds(left, top, width, height);
    label.Font = font;
    label.WordWrap = wrap;
    label.VerticalCentre = !wrap;
    label.SetCaption(text);
    AddControl(label);
}

void AutoCleanWindow::Build(const AutoCleanSettings& stored) {
    const wingui::FontStyle plain = SkinFont(11, false);
    const HFONT font = FontFor(plain);
    const wingui::ColorRef body = ColourAt(background_, kBoxLeft, 60);
    const HWND parent = Handle();
    const wchar_t drive[] = {calls_.SystemDrive, L'\0'};

    AddText(introLabel_, 16, 36, 488, 18, L"Clean automatically:", SkinFont(11, true));
    const auto box = [&](wingui::CheckBox& b, int top, int width, const std::wstring& caption) {
        b.Color = body;
        b.Create({.parent = parent, .left = kBoxLeft, .top = top, .width = width, .height = 20, .caption = caption,
                  .font = font});
        b.WidenToCaption();
    };
    box(offBox_, 60, 200, L"Off");
    box(dailyBox_, 86, 110, L"Every day at");
    dailyTime_.Create(parent, 150, 85, 52, kFieldHeight, font, 5);
    box(signInBox_, 112, 460, L"At each sign-in (a few minutes after Vesperlock starts)");
    box(weeklyBox_, 138, 120, L"Once a week on");
    weeklyDay_.Create(parent, 150, 137, 110, 7, font);
    std::vector<std::wstring> days;
    // Monday first, as a week is read.
    for (int d = 1; d <= 7; ++d) days.push_back(autoclean::WeekdayName(d % 7));
    weeklyDay_.SetLines(days);
    AddText(atLabel_, 268, 138, 20, 20, L"at", plain);
    weeklyTime_.Create(parent, 290, 137, 52, kFieldHeight, font, 5);

    box(lowSpaceBox_, 180, 340,
        std::wstring(L"Tell me when drive ") + drive + L": (the system drive) has less than");
    // WidenToCaption may have changed the width asked for, so the field is placed from the real
    // one. GetWindowRect gives screen coordinates, of which only the difference is used: a box 340
    // wide puts the field at 24 + 340 + 2 = 366 and the label after it at 406.
    RECT boxBounds{};
    GetWindowRect(lowSpaceBox_.Handle(), &boxBounds);
    const int limitLeft = kBoxLeft + (boxBounds.right - boxBounds.left) + 2;
    limit_.Create(parent, limitLeft, 179, 34, kFieldHeight, font, 2);
    AddText(gbLabel_, limitLeft + 40, 180, 60, 20, L"GB free", plain);

    AddText(lastRunLabel_, 16, 222, 488, 32, autoclean::LastRunText(stored.Record.LastRun, stored.LastFreed), plain,
            true);
    wingui::FontStyle linkFont = SkinFont(11, false, wingui::kBlue);
    linkFont.Underline = true;
    AddText(logLink_, 16, 256, 200, 16, L"Open the log of that cleaning", linkFont);
    logLink_.Cursor = wingui::CursorShape::Hand;
    logLink_.OnClick = [this](wingui::Control&) {
        if (!lastLog_.empty() && calls_.OpenLog) calls_.OpenLog(lastLog_);
    };
    logLink_.SetVisible(!lastLog_.empty());
    AddText(noteLabel_, 16, 282, 488, 44, kOnlyWhileRunningText, SkinFont(11, false, wingui::RGBColor(90, 90, 90)),
            true);

    // What is stored, or the usual time and a Monday for a choice not made yet.
    const autoclean::Choice& choice = stored.Choice;
    // There is one stored time, shown in both fields; ReadChoice reads back only the field of the
    // cadence chosen.
    const std::wstring time = autoclean::TimeOfDayText(choice.MinuteOfDay);
    dailyTime_.SetText(time);
    weeklyTime_.SetText(time);
    // The list starts at weekday 1 and ends with weekday 0, so the index is the weekday moved back
    // by one: 1 gives 7 % 7 = 0, and 0 gives 6.
    weeklyDay_.Select((choice.Weekday + 6) % 7);
    ChooseCadence(choice.When);
    // A limit of 0 means no notice: the box is then clear and the field offers 5. A stored 12
    // checks the box and shows 12.
    lowSpaceBox_.SetChecked(stored.LowSpaceLimitGB > 0);
    limit_.SetText(std::to_wstring(stored.LowSpaceLimitGB > 0 ? stored.LowSpaceLimitGB : 5));

    std::vector<wingui::FocusStop> stops = {
        WindowStop(offBox_.Handle(), wingui::AccessibleRole::CheckBox, L"Clean automatically: Off"),
        WindowStop(dailyBox_.Handle(), wingui::AccessibleRole::CheckBox),
        WindowStop(dailyTime_.Handle(), wingui::AccessibleRole::TextBox, L"Time of the daily cleaning"),
        WindowStop(signInBox_.Handle(), wingui::AccessibleRole::CheckBox),
        WindowStop(weeklyBox_.Handle(), wingui::AccessibleRole::CheckBox),
        WindowStop(weeklyDay_.Handle(), wingui::AccessibleRole::List, L"Day of the weekly cleaning"),
        WindowStop(weeklyTime_.Handle(), wingui::AccessibleRole::TextBox, L"Time of the weekly cleaning"),
        WindowStop(lowSpaceBox_.Handle(), wingui::AccessibleRole::CheckBox),
        WindowStop(limit_.Handle(), wingui::AccessibleRole::TextBox, L"Gigabytes free below which you are told"),
        TextStop(lastRunLabel_)};
    if (!lastLog_.empty()) stops.push_back(LinkStop(logLink_));
    stops.push_back(TextStop(noteLabel_));
    stops.push_back(ButtonStop(closeButton_));
    const int first = choice.When == Cadence::Daily    ? kDailyStop
                      : choice.When == Cadence::AtSignIn ? kSignInStop
                      : choice.When == Cadence::Weekly   ? kWeeklyStop
                                                         : kOffStop;
    SetFocusStops(std::move(stops), first);
}

// Sets the four boxes from one value, so exactly one ends up checked whatever they showed before.
// Build and OnCommand both rely on this.
void AutoCleanWindow::ChooseCadence(Cadence when) {
    offBox_.SetChecked(when == Cadence::Off);
    dailyBox_.SetChecked(when == Cadence::Daily);
    signInBox_.SetChecked(when == Cadence::AtSignIn);
    weeklyBox_.SetChecked(when == Cadence::Weekly);
}

bool AutoCleanWindow::OnCommand(UINT code, HWND control) {
    wingui::CheckBox* box = code == BN_CLICKED ? wingui::CheckBox::FromHandle(control) : nullptr;
    if (!box) return OneButtonWindow::OnCommand(code, control);
    // The notice is independent of the cadence, so its click must not reach the choice below.
    if (box == &lowSpaceBox_) {
        box->Clicked();
        return true;
    }
    // The four ways to clean are one choice: a click picks one, never none.
    const std::pair<wingui::CheckBox*, Cadence> choices[] = {
        {&offBox_, Cadence::Off}, {&dailyBox_, Cadence::Daily}, {&signInBox_, Cadence::AtSignIn},
        {&weeklyBox_, Cadence::Weekly}};
    for (const auto& [candidate, when] : choices)
        if (candidate == box) ChooseCadence(when);
    return true;
}

HBRUSH AutoCleanWindow::OnControlColor(HDC dc, HWND control) {
    wingui::CheckBox* box = wingui::CheckBox::FromHandle(control);
    if (!box) return OneButtonWindow::OnControlColor(dc, control);
    // In transparent mode the caption is drawn over the brush returned below, not on a block of
    // the DC's own background colour. The system does not free that brush.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return box->BackgroundBrush();
}

// On false, choice and limitGB may be partly filled, so the caller must not use them. Off has no
// test of its own: it is what a fresh Choice holds. The time is read just for the daily and weekly
// cadences, so unreadable text in a field not in use does not block closing.
bool AutoCleanWindow::ReadChoice(autoclean::Choice& choice, int& limitGB) {
    choice = {};
    if (dailyBox_.Checked()) choice.When = Cadence::Daily;
    if (signInBox_.Checked()) choice.When = Cadence::AtSignIn;
    if (weeklyBox_.Checked()) choice.When = Cadence::Weekly;
    if (choice.When == Cadence::Daily || choice.When == Cadence::Weekly) {
        wingui::TextField& field = choice.When == Cadence::Daily ? dailyTime_ : weeklyTime_;
        const std::optional<int> minute = autoclean::ParseTypedTime(field.Text());
        if (!minute) {
            if (calls_.Tell) calls_.Tell(kTypeTheTimeText);
            SetFocus(field.Handle());
            return false;
        }
        choice.MinuteOfDay = *minute;
        // The reverse of the mapping in Build: index 0 gives weekday 1 and index 6 gives 7 % 7 =
        // 0. A negative index, for no selection, counts as index 0. A daily choice carries the
        // weekday too.
        choice.Weekday = (std::max(weeklyDay_.Selected(), 0) + 1) % 7;
    }
    limitGB = 0;
    if (lowSpaceBox_.Checked()) {
        limitGB = autoclean::ParseLimitGB(limit_.Text());
        // 0 can stand for unreadable text here because a checked box needs a limit of at least 1;
        // a clear box is what leaves limitGB at 0.
        if (limitGB == 0) {
            if (calls_.Tell) calls_.Tell(kTypeTheLimitText);
            SetFocus(limit_.Handle());
            return false;
        }
    }
    return true;
}

void AutoCleanWindow::SaveAndClose() {
    autoclean::Choice choice;
    int limitGB = 0;
    if (!ReadChoice(choice, limitGB)) return;
    // A failed save is only logged, and the window closes either way. With no Save function there
    // is nothing to store.
    if (calls_.Save && !calls_.Save(choice, limitGB))
        win32::DebugLogText(L"automatic cleaning: the choice could not be stored");
    Close();
}

bool AutoCleanWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_ESCAPE && key != VK_RETURN) return SkinnedWindow::DialogKey(key, repeat);
    // A held key is swallowed, so it neither saves twice nor brings the same message up again and
    // again.
    if (repeat) return true;
    // Enter on the link follows it; everywhere else Enter and Esc close.
    if (key == VK_RETURN && !lastLog_.empty() && Focus().Focused() == kLogStop && PressFocused()) return true;
    SaveAndClose();
    return true;
}

std::array<wingui::CheckBox*, 5> AutoCleanWindow::Boxes() {
    return {&offBox_, &dailyBox_, &signInBox_, &weeklyBox_, &lowSpaceBox_};
}

SkinnedWindow::NamedLabels AutoCleanWindow::Labels() {
    return {{"ActionLabel", &actionLabel_}, {"IntroLabel", &introLabel_}, {"AtLabel", &atLabel_},
            {"GbLabel", &gbLabel_},         {"LastRunLabel", &lastRunLabel_}, {"LogLink", &logLink_},
            {"NoteLabel", &noteLabel_},     {"CloseButton", &closeButton_.caption}};
}

// The settings are read only while the window is built, whereas the clock moves into the Save call
// and is kept for the closing.
void ShowAutoCleanWindow(const AutoCleanSettings& stored, wchar_t systemDrive,
                         std::function<autoclean::WallSeconds()> now) {
    wingui::Window::ShowModalThenRelease(
        std::make_unique<AutoCleanWindow>(stored, SystemAutoCleanWindowCalls(systemDrive, std::move(now))));
}
