// The cleaner window: a row per category with its count and "Details"
// links, the main button that analyzes and removes, "Shutdown" and "Close".
// What it shows and does lives in CleanerPasses; this is the window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cleaning/SystemLocations.h"
#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/Timer.h"

class CleanerWindow : public SkinnedWindow, private EngineHost {
public:
    // startUp: the locations the tray application found, used until the
    // first analysis; discover: where each analysis takes them afresh.
    // settings: the passes take their mask from them; they outlive the
    // window.
    CleanerWindow(const Locations& startUp, Settings& settings, LocationSource discover = &DiscoverLocations);
    ~CleanerWindow() override;

    wingui::Label InfoLabel;
    // Row k of the categories is index k - 1: its caption, its count and
    // its "Details" link.
    std::array<wingui::Label, kCategoryCount> CategoryCaptions, CountLabels, DetailLinks;
    // The five dots of a running pass, each unlit or lit.
    std::array<wingui::Image, 5> UnlitDots, LitDots;
    skin::ButtonControls ActionButton, ShutdownButton, CloseButton;  // "Analyze"/"Remove"/"Stop", "Shutdown", "Close"
    wingui::Timer autoActionTimer_, dotsTimer_;

    // The automatic action of the next showings. Written by the tray menu only.
    AutoAction& Action() { return passes_.Action; }

    // After a removal pass started from the window (not one of "Shutdown"):
    // the tray notice's text and the log's path (empty when none was written).
    std::function<void(const std::wstring& notice, const std::wstring& logPath)> OnCleaned;

    bool Visible() const;
    // Shows the window. While a pass runs (the tray hid the window) it is only
    // made visible again: its show handling would start a pass inside the pass.
    void Show();
    // Hides the window and calls off an automatic action not yet begun.
    void Hide();

    void CreateForm();
    void ShowForm();
    void DestroyForm();
    void OnAutoActionTimer();
    void OnDotsTimer();
    void OnActionButton(wingui::Control& sender);
    void OnShutdownButton(wingui::Control& sender);
    void OnCloseButton(wingui::Control& sender);
    void DetailLabelClick(wingui::Control& sender);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Enter presses the focused button or link (the main button, where the
    // focus starts), Esc acts as "Close"; Tab and Space work the focus.
    bool DialogKey(WPARAM key, bool repeat) override;

private:
    void BuildControls();
    void BuildRow(int category);
    void BindButtons();
    void SetStops();
    void Render();

    // CleanerHost, beyond what the engine host does
    std::optional<int> CommitRegistry() override;
    bool ConfirmCancel() override;
    void ViewChanged() override { Render(); }
    bool TakePassLock() override { return engine_.TakePassLock(); }
    bool WaitForPassLock() override { return engine_.WaitForPassLock(kUnattendedWaitMs); }
    void ReleasePassLock() override { engine_.ReleasePassLock(); }
    void ReportOtherCopyCleaning() override;
    void RemovalEnded(bool partOfShutdown) override;

    CleanerPasses passes_{*this, engine_.Pass()};
};

