// What the cleaner window shows and does, without the window: the analysis
// and removal passes, the main button, the automatic action and the dots.
// The window draws CleanerView and forwards its events here.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cleaning/PassControl.h"
#include "settings/Settings.h"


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

// What the passes need from the rest of the program.
class CleanerHost {
public:
    virtual ~CleanerHost() = default;
    virtual std::wstring ReloadMask() = 0;         // reads the mask from the settings again
    virtual std::wstring CurrentMask() = 0;        // the mask in use
    virtual void ClearFoundLists() = 0;            // the locations afresh; the file lists, then the registry script
    virtual void ScanCategory(int category) = 0;   // a file category: every location of it
    virtual void ScanRegistry() = 0;               // the registry category
    virtual int FoundCount(int category) = 0;
    virtual int RemoveCategory(int category) = 0;  // a file category: files deleted
    // The registry category: the number of values really deleted, or nothing when no
    // script was imported (nothing found, or the import could not be done).
    virtual std::optional<int> CommitRegistry() = 0;
    virtual void Pump() = 0;
    virtual bool ConfirmCancel() = 0;              // "Cancel operation?": true only when the answer is Yes
    virtual void PowerOff() = 0;
    virtual void ViewChanged() = 0;                // repaint
    // The pass lock keeps the passes of this copy and of another one (an
    // unattended run) from cleaning at once. A host that holds it for its
    // whole run keeps these defaults.
    // Takes it without waiting; false while another copy holds it.
    virtual bool TakePassLock() { return true; }
    // Waits for it with the windows alive, until it comes, the wait is
    // cancelled (the pass control stops) or an unattended run's time of
    // waiting is over; false when it did not come.
    virtual bool WaitForPassLock() { return true; }
    virtual void ReleasePassLock() {}
    // Another copy is cleaning and nothing was started: tells the user.
    virtual void ReportOtherCopyCleaning() {}
    // Around a removal pass; partOfShutdown when the power-off follows it
    // (the automatic action of "Shutdown").
    virtual void RemovalBegins() {}
    virtual void RemovalEnded(bool partOfShutdown) {}
};

// What the window does by itself once it is shown.
enum class AutoAction : unsigned char {
    None,
    Analyze,
    CleanAndPowerOff,  // analyze, remove, then power the PC off
};

class CleanerPasses {
public:
    // pass: the running flag the host's scans and removals watch.
    CleanerPasses(CleanerHost& host, PassControl& pass) : host_(host), pass_(pass) {}

    CleanerView View;
    AutoAction Action = AutoAction::None;

    // The window became visible: reset, reload the mask, arm the automatic
    // action. Not while a pass runs (or "Shutdown" waits for the pass lock):
    // a pass must never start inside another.
    void ShowForm();
    bool ShowHandlingAllowed() const { return !pass_.Working(); }
    void OnAutoActionTimer();
    // Analyzes or removes; while another copy is cleaning, says so and starts
    // nothing. During a pass it offers to cancel it.
    void OnActionButton();
    void OnShutdownButton();
    // True when the "Close" button or a close request may hide the window.
    bool CanHide() const;
    void OnDotsTimer();
    // Odd: the next press of the main button analyzes and the links explain;
    // even: it removes and the links list the found items.
    int PassCounter() const { return passCounter_; }
    bool AnalysisIsNext() const { return passCounter_ % 2 != 0; }

private:
    void RunPass();
    bool WaitForPassLock();
    void RunAnalysis();
    void RunRemoval();
    // What the line above the categories says while this pass runs.
    const wchar_t* HeaderOfPass() const;
    void DisableCommands();
    void EnableCommands(const wchar_t* caption);
    bool FoundAnything();
    void SetCount(int category, int count, const wchar_t* verb, bool green);
    void ShowProgressIn(int category, const wchar_t* verb);
    void ShowDots(bool unlit, bool lit);

    CleanerHost& host_;
    PassControl& pass_;
    int passCounter_ = 0;
    int animStep_ = 0;
    bool inShutdown_ = false;  // the automatic action of "Shutdown" is running
    bool lockHeld_ = false;    // the pass lock is held for more than one pass ("Shutdown")
};

// What the window says when another copy is cleaning.
inline constexpr const wchar_t* kOtherCopyCleaningText =
    L"Vesperlock is already cleaning in the background. Try again when it has finished.";

// "0 items found", "1 item found", "2 items cleaned": the count of a row.
std::wstring CountText(int count, const wchar_t* verb);

