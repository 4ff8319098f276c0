// What the cleaner window shows of a cleaning run, without the window: the
// rows, the main button, the dots, the line above the categories, and the
// window's own state (which pass comes next, the automatic action). It is
// the run's caller; the window owns it, answers the run's questions through
// it and draws CleanerView.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cleaning/Categories.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningRun.h"
#include "cleaning/ItemTicks.h"

// What a row's count says before the window has analyzed anything.
inline constexpr const wchar_t* kNotAnalyzedText = L"Not analyzed yet";

struct CategoryRow {
    bool enabled = true;       // caption, count and link drawn normally (not greyed)
    bool linkEnabled = true;   // the "Details" link takes clicks
    std::wstring countText = kNotAnalyzedText;  // until the window's first analysis
    bool green = false;        // count shown in green (items cleaned)
};

// The line above the categories says when their items go: now, on a press
// of Remove, or in a Shutdown pass, before the PC powers off.
inline constexpr const wchar_t* kRemovableNowHeader = L"These items can be removed now:";
inline constexpr const wchar_t* kShutdownHeader = L"These items are removed before the PC shuts down:";

struct CleanerView {
    std::wstring header = kRemovableNowHeader;
    std::wstring mainCaption = L"Analyze";
    // The main button takes clicks; not when it would remove and the last
    // analysis found nothing at all.
    bool mainButtonEnabled = true;
    bool sideButtonsEnabled = true;  // "Shutdown" and "Close"
    std::array<CategoryRow, kCategoryCount> rows;
    std::array<bool, 5> unlitDotShown{};
    std::array<bool, 5> litDotShown{};
    bool autoActionTimerEnabled = false;  // the automatic action is armed
    bool dotsTimerEnabled = false;        // the dots run
};

// What the window does by itself once it is shown.
enum class AutoAction : unsigned char {
    None,
    Analyze,
    CleanAndPowerOff,  // analyze, remove, then power the PC off
};

// Who asks for the cleaner window to be shown.
enum class ShowRequest : unsigned char {
    Clean,             // the tray menu's "Clean"
    CleanAndPowerOff,  // the tray menu's "Shutdown"
    TrayIconClick,     // a click on the tray icon
    SecondStart,       // the program started again while this copy runs
};

// The automatic action the window is shown with, given the one the tray
// menu last chose. The menu items arm their own; a click on the tray icon
// shows the window with the last one chosen again. A second start arms none
// (the window shows, idle): it is not the user's choice of an action, and
// repeating a "Shutdown" whose power-off was refused would clean and power
// off unasked. Only the menu items change what counts as last chosen.
AutoAction ActionOnShow(ShowRequest request, AutoAction lastChosen);

// Who started a removal, as the log says it.
inline constexpr const wchar_t* kWindowStartedBy = L"the cleaner window";
inline constexpr const wchar_t* kShutdownStartedBy = L"Shutdown";

// The line above the rows after a removal: "20,003 items cleaned, 96.4 MB
// freed in all".
std::wstring CleanedInAllText(const RemovalReport& report);

// What the window says when another copy is cleaning.
inline constexpr const wchar_t* kOtherCopyCleaningText =
    L"Vesperlock is already cleaning in the background. Try again when it has finished.";

// "0 items found", "1 item found", "1,210 items cleaned": the count of a row.
std::wstring CountText(int count, const wchar_t* verb);
// A row after an analysis: "352 items found (8.1 MB)" for a file category
// (bytes given) that found something, "12 items found" otherwise. The size
// is short (CompactSizeText): the row's line holds a million items with it.
// A category that found nothing because the keep list kept every item says
// so: "254 items kept by your keep list" ("123,456 kept by your keep list"
// from 100,000 on), not a clean "0 items found".
std::wstring FoundText(int count, std::optional<std::uint64_t> bytes, int kept = 0);
// A row after a removal: "352 items cleaned (8.1 MB)" for a file category
// (freed given), "12 items cleaned" otherwise.
std::wstring CleanedText(int removed, std::optional<std::uint64_t> freed);
// A row after the user changed ticks in Details: "1,204 of 1,210 selected".
std::wstring SelectionText(const CategorySelection& selection);

// What the window that owns the view model answers for the run, and the
// drawing of the view. Mask() is the mask in use (the links of the enabled
// categories open after a pass); ViewChanged() draws View.
class CleanerAnswers {
public:
    virtual ~CleanerAnswers() = default;
    virtual std::wstring Mask() = 0;
    virtual KeepList Keep() = 0;
    virtual bool ConfirmCancel() = 0;
    virtual void TellError(const std::wstring& message) = 0;
    virtual void TellOtherCopyCleaning() = 0;
    virtual void RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) = 0;
    virtual void PowerOff() = 0;
    virtual void ViewChanged() = 0;
};

// The cleaner window's CleaningRunCaller: it shows the run in View and hands
// the questions to the window's answers.
class CleanerViewModel final : public CleaningRunCaller {
public:
    explicit CleanerViewModel(CleanerAnswers& window) : window_(window) {}
    CleanerViewModel(const CleanerViewModel&) = delete;
    CleanerViewModel& operator=(const CleanerViewModel&) = delete;

    CleanerView View;
    // The automatic action of the next showings; written by the tray menu only.
    AutoAction Action = AutoAction::None;

    // The window became visible, with no pass running: the rows greyed by
    // the freshly loaded mask, the automatic action armed. An analysis that
    // found something still waits for Remove; otherwise the next press
    // analyzes.
    void Shown(const std::wstring& mask);
    // The main button (and the automatic action "Clean"): analyzes or
    // removes, by which comes next; during a pass it offers to cancel it.
    void PressMainButton(CleaningRun& run);
    // The armed automatic action is due: it is disarmed and run. "Shutdown"
    // is the run's own sequence, not pressed buttons; a pass the user started
    // within the second is not cut in on, only offered to be cancelled.
    void RunAutoAction(CleaningRun& run);
    void OnDotsTimer();
    // True: the next press of the main button analyzes and the links
    // explain; false: it removes and the links list the found items.
    bool AnalysisIsNext() const { return analysisIsNext_; }

    // CleaningRunCaller: what the run shows.
    void AnalysisBegins(const std::wstring& mask, bool partOfShutdown) override;
    void RemovalBegins(bool partOfShutdown) override;
    void PassEnded(PassKind kind) override;
    void CategoryProgress(int category, int items) override;
    void CategoryFound(int category, int count, std::optional<std::uint64_t> bytes, int kept) override;
    void CategoryCleaned(int category, std::optional<int> removed, std::optional<std::uint64_t> freed) override;

    // The user may have changed the ticks of a category in Details
    // (CleanerEngine::SelectionOf gives the selection): its row shows ticked
    // of total, or again what the analysis found while every item is ticked.
    void SelectionChanged(int category, const CategorySelection& selection);
    void LockWaitBegins() override;
    void LockWaitEnded() override;

    // CleaningRunCaller: the window's answers.
    std::wstring Mask() override { return window_.Mask(); }
    KeepList Keep() override { return window_.Keep(); }
    bool ConfirmCancel() override { return window_.ConfirmCancel(); }
    void TellError(const std::wstring& message) override { window_.TellError(message); }
    void TellOtherCopyCleaning() override { window_.TellOtherCopyCleaning(); }
    // The line above the rows then says what the removal did in all, in
    // the words of the tray's notice (not in a Shutdown pass).
    void RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) override;
    void PowerOff() override { window_.PowerOff(); }

private:
    void ViewChanged() { window_.ViewChanged(); }
    void PassBegins(bool partOfShutdown);
    void DisableCommands();
    void EnableCommands(const wchar_t* caption);
    void SetCount(int category, int count, const wchar_t* verb, bool green);
    void SetText(int category, std::wstring text, bool green);
    void ShowDots(bool unlit, bool lit);

    CleanerAnswers& window_;
    bool analysisIsNext_ = false;  // until the window is first shown
    int animStep_ = 0;
    PassKind running_ = PassKind::Analysis;
    bool foundAnything_ = false;  // by the last analysis
    // The rows' texts as the removal found them: a category that loses
    // nothing keeps the text of its analysis.
    std::array<std::wstring, kCategoryCount> textsBeforeRemoval_;
    // What each row said when its analysis ended.
    std::array<std::wstring, kCategoryCount> foundTexts_;
    std::wstring captionBeforeWait_;
};
