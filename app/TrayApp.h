// The hidden main window: start-up sequence, close message, tray icon and
// its menu.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/AutoCleaning.h"
#include "cleaning/locations/Locations.h"
#include "ui/CleanerViewModel.h"
#include "settings/Settings.h"
#include "wingui/Window.h"
#include "win32/Handles.h"
#include "wingui/PopupMenu.h"
#include "wingui/TrayIcon.h"

class CleanerWindow;

// Removes the autostart entry and asks a running copy to exit.
void UninstallCleanup();
// Asks the running copy, if its tray window exists yet, to show its cleaner
// window: what a second start does before it ends.
void AskRunningCopyToShowCleaner();

class TrayApp : public wingui::Window {
public:
    // Builds the tray icon and its menu, runs StartUp, then creates the
    // system window that other copies look for.
    TrayApp();
    ~TrayApp() override;

    // Ends the program once the start-up has finished.
    void Close();

private:
    // Loads the settings, finds the locations, deletes a leftover script,
    // creates the cleaner window and, on the first run, shows the wizard
    // modally: all before the main window exists.
    void StartUp();
    // Every message the application takes from its queue: the close message
    // that an uninstaller posts to the main window ends the program.
    void OnQueuedMessage(const MSG& msg);

    void OnTrayIconClick();
    // The tray menu's items, in menu order.
    void OnAbout();
    void OnHelp();
    void OnWizard();
    void OnClean();
    void OnCleanAndPowerOff();
    void OnRestore();
    void OnKeepList();
    void OnAutoCleaning();
    void OnCloseItem();

    // The main window's own messages: a close request, the end of the
    // session, a second start's request.
    void OnClose() override { Close(); }
    bool OnQueryEndSession() override { return true; }
    void OnEndSession(bool ending) override;
    bool OnRegisteredMessage(UINT msg) override;
    // Automatic cleaning looks at the clock again.
    void OnClockChanged() override;
    void OnResumed() override;

    void BuildPopupMenu();
    void OpenPopupMenu(POINT at);
    // Shows the cleaner window with the automatic action ActionOnShow gives.
    void ShowCleaner(ShowRequest request);
    void ShowCleanedNotice(const std::wstring& notice, const std::wstring& logPath);
    void OpenLastLog();
    // Opens a file or folder as Explorer would; failures go to the debug log.
    void OpenInShell(const std::wstring& target);
    bool CleanerVisible() const;
    // What the menu's Clean and Shutdown, Wizard and Close would do now; the
    // menu greys out the items that would do nothing.
    // While an automatic cleaning runs, nothing that cleans or ends the
    // program starts inside it.
    bool AutoCleaningRuns() const { return autoCleaning_ && autoCleaning_->Running(); }
    bool CleanerCanBeShown() const { return !CleanerVisible() && !AutoCleaningRuns(); }
    bool WizardCanOpen() const { return !CleanerVisible() && !wizardOpen_; }
    bool CanClose() const { return started_ && !CleanerVisible() && !AutoCleaningRuns(); }
    // An automatic run waits while the cleaner window or Restore is in use.
    bool AutoCleaningMayRun() const;
    void ShowLowSpaceNotice(const std::wstring& notice);
    void OnBalloonClick();
    // A second start's request: the cleaner window is shown with no
    // automatic action, or brought to the front when it already is.
    void ShowCleanerForAnotherCopy();
    // The automatic action the tray menu last chose (Clean or Shutdown).
    AutoAction chosenAction_ = AutoAction::None;

    std::unique_ptr<wingui::TrayIcon> trayIcon_;
    wingui::PopupMenu trayMenu_;
    // Found at start-up, for the program's folder, the leftover script and
    // the wizard; the cleaner window starts with a copy and finds its own
    // as each analysis begins.
    Locations locations_;
    win32::IconHandle icon_;
    // Loaded at start-up, changed by the wizard, read by the cleaner window;
    // declared before the window, which keeps a reference to them.
    Settings settings_;
    std::unique_ptr<CleanerWindow> cleaner_;
    bool started_ = false;
    UINT closeMessageId_ = 0;  // the registered close message
    UINT showCleanerMessageId_ = 0;  // the registered request of a second start
    bool aboutOpen_ = false;
    bool restoreOpen_ = false;
    bool keepListOpen_ = false;
    bool wizardOpen_ = false;
    bool autoCleaningOpen_ = false;
    std::wstring lastLog_;  // the log the balloon notice opens
    // What a click on the balloon does: open the log, or (the low-space
    // notice) show the cleaner window as Clean does.
    bool balloonShowsCleaner_ = false;
    // Declared after the window and the settings it waits for.
    std::unique_ptr<AutoCleaning> autoCleaning_;
};

