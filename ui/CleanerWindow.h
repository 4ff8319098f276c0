// The cleaner window: a row per category with its count and "Details"
// links, the main button that analyzes and removes, "Shutdown" and "Close".
// The run (cleaning/CleaningRun) does the cleaning; the window is its
// caller: the view model draws its progress, the window answers its
// questions with boxes and the message window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cleaning/CleanerEngine.h"
#include "cleaning/CleaningRun.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/KeepListStore.h"
#include "settings/Settings.h"
#include "ui/CleanerViewModel.h"
#include "ui/ItemListWindow.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/Timer.h"

class CleanerWindow : public SkinnedWindow, private CleanerAnswers {
public:
    // startUp: the locations the tray application found, used until the
    // first analysis; discover: where each analysis takes them afresh.
    // settings: the passes take their mask from them; they outlive the
    // window.
    CleanerWindow(const Locations& startUp, Settings& settings, LocationSource discover = &DiscoverLocations);
    // Deletes the registry script a removal left behind.
    ~CleanerWindow() override;

    // The automatic action of the next showings. Written by the tray menu only.
    AutoAction& Action() { return model_.Action; }

    // After a removal pass started from the window (not one of "Shutdown"):
    // the tray notice's text and the log's path (empty when none was written).
    std::function<void(const std::wstring& notice, const std::wstring& logPath)> OnCleaned;

    bool Visible() const;
    // A pass of the window is running (also while the tray has hidden it).
    bool Working() { return run_.Working(); }
    // Shows the window in the lower right corner, the rows reset by the mask
    // and the automatic action armed. While a pass runs (the tray hid the
    // window) it is only made visible again: a pass must never start inside
    // another.
    void Show();
    // Hides the window and calls off an automatic action not yet begun.
    void Hide();

    // Every label with its name, for the check that each of its texts fits.
    NamedLabels Labels();

protected:
    // A close request (Alt+F4, another program's WM_CLOSE) hides the
    // window, as "Close" does; never during a pass.
    void OnClose() override;
    // Enter presses the focused button or link (the main button, where the
    // focus starts), Esc acts as "Close"; Tab and Space work the focus.
    bool DialogKey(WPARAM key, bool repeat) override;

private:
    void BuildControls();
    void BuildRow(int category);
    void BindButtons();
    void SetStops();
    // Lower right, above the taskbar, in front of the other windows.
    void PlaceInCorner();
    void Render();

    void OnAutoActionTimer();
    void OnDotsTimer();
    void OnActionButton();
    void OnShutdownButton();
    void OnCloseButton();
    void OnDetailsLink(int category);
    // Shows the category's items in the item-list window; true when the
    // user has changed their ticks since the analysis.
    bool ShowDetails(int category);

    // The answers to the run, and the drawing of what the view model shows.
    std::wstring Mask() override { return settings_.Mask; }
    KeepList Keep() override { return LoadKeepList(); }
    void ViewChanged() override { Render(); }
    bool ConfirmCancel() override;
    void TellError(const std::wstring& message) override;
    void TellOtherCopyCleaning() override;
    void RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) override;
    void PowerOff() override;

    Settings& settings_;
    CleanerEngine engine_;
    CleanerViewModel model_{*this};
    CleaningRun run_{engine_, model_};

    wingui::Label infoLabel_;
    // Row k of the categories is index k - 1: its caption, its count and
    // its "Details" link.
    std::array<wingui::Label, kCategoryCount> categoryCaptions_, countLabels_, detailLinks_;
    // The five dots of a running analysis, each unlit or lit.
    std::array<wingui::Image, 5> unlitDots_, litDots_;
    skin::ButtonControls actionButton_, shutdownButton_, closeButton_;  // "Analyze"/"Remove"/"Stop", "Shutdown", "Close"
    wingui::Timer autoActionTimer_, dotsTimer_;
    ItemListWindow* openDetails_ = nullptr;  // while the item list shows
};
