// The cleaner window: seven categories with their counts and "Details"
// links, the main button that analyzes and removes, "Shutdown" and "Close".
// What it shows and does lives in CleanerPasses; this is the window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/Timer.h"

class CleanerWindow : public SkinnedWindow, private EngineHost {
public:
    // The passes take their mask from these settings, which outlive the window.
    explicit CleanerWindow(Settings& settings);
    ~CleanerWindow() override;

    wingui::Label InfoLabel;
    // Row k of the categories is index k - 1: Label{k}a (caption),
    // Label{k}b (count) and Label{k}c ("Details").
    std::array<wingui::Label, kCategoryCount> LabelA, LabelB, LabelC;
    // Dot k is index k - 1: Image{k}A (unlit) and Image{k}B (lit).
    std::array<wingui::Image, 5> ImageA, ImageB;
    wingui::Image Button1A, Button1B, Button2A, Button2B, Button3A, Button3B;
    wingui::Label Button1Label, Button2Label, Button3Label;
    wingui::Timer autoActionTimer_, dotsTimer_;

    // The automatic action of the next showings: 0 none, 1 analyze, 2 analyze,
    // remove and power off. Written by the tray menu only.
    unsigned char& Mode() { return passes_.Mode; }

    // After a removal pass started from the window (not one of "Shutdown"):
    // the tray notice's text and the log's path (empty when none was written).
    std::function<void(const std::wstring& notice, const std::wstring& logPath)> OnCleaned;

    bool Visible() const;
    // Shows the window. While a pass runs (the tray hid the window) it is only
    // made visible again: its show handling would start a pass inside the pass.
    void Show();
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
    // Enter presses the main button, Esc acts as "Close".
    bool DialogKey(WPARAM key) override;

private:
    void BuildControls();
    void BuildRow(int category);
    void BindButtons();
    void Render();

    // CleanerHost, beyond what the engine host does
    std::optional<int> CommitRegistry() override;
    bool ConfirmCancel() override;
    void ViewChanged() override { Render(); }
    void PassBegins() override { engine_.LockPass(); }
    void PassEnds() override { engine_.UnlockPass(); }
    void RemovalEnded(bool partOfShutdown) override;

    CleanerPasses passes_{*this};
};

