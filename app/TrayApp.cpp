/*
 * Runs the program from the notification area: a window that is never shown owns the tray icon,
 * its menu, the cleaner window and the automatic cleaning. Construction sets up icon, menu and
 * message hook, then StartUp, then the system window, and last started_, which lets Close work.
 * UninstallCleanup and AskRunningCopyToShowCleaner run in another process and reach this one by
 * finding that window and posting registered messages. Menu, icon and balloon clicks lead to
 * ShowCleaner or to a modal window. Those windows pump messages, so open flags and
 * AutoCleaningRuns keep clashing work from starting inside them.
 */
#include "app/TrayApp.h"

#include <shellapi.h>

#include "win32/FileSystem.h"
#include "win32/KnownFolders.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/Settings.h"
#include "ui/SetupWizard.h"
#include "ui/CleanerWindow.h"
#include "ui/AboutWindow.h"
#include "ui/AutoCleanWindow.h"
#include "ui/KeepListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/RestoreWindow.h"
#include "wingui/MessageLoop.h"
#include "win32/DebugLog.h"
#include "base/ExternalNames.h"
#include "cleaning/registry/RegFiles.h"


namespace {

// FindWindowW matches class and caption together, so another process finds the running copy only
// while both equal what the constructor gave its window.
constexpr const wchar_t* kMainClass = external::kTrayWindowClass;
constexpr const wchar_t* kMainCaption = external::kTrayWindowCaption;
constexpr const wchar_t* kCloseMessageName = external::kCloseMessageName;
// OnQueuedMessage compares this value too; the registered message with any other wParam does not
// end the program.
constexpr WPARAM kCloseWParam = external::kCloseMessageWParam;
constexpr int kMainIconId = 1;

}  // namespace

void UninstallCleanup() {
    // Done before the search, so the entry goes even when no copy is running.
    RemoveAutostartEntry();
    HWND running = FindWindowW(kMainClass, kMainCaption);
    if (!running) return;
    // RegisterWindowMessageW gives every process in the session the same number for the same
    // string, so the running copy recognises the message. Posting returns at once instead of
    // waiting for it to be handled.
    PostMessageW(running, RegisterWindowMessageW(kCloseMessageName), kCloseWParam, 0);
    // A fixed pause for the running copy to take the message and end; its process is not waited
    // for.
    Sleep(500);
}

void AskRunningCopyToShowCleaner() {
    HWND running = FindWindowW(kMainClass, kMainCaption);
    if (!running) return;
    // The running copy may then bring its window to the front.
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // Windows normally refuses the foreground to a background process. This process hands its own
    // right over before posting, so that the permission is there when the request is handled.
    if (process) AllowSetForegroundWindow(process);
    PostMessageW(running, RegisterWindowMessageW(external::kShowCleanerMessageName), 0, 0);
}

TrayApp::TrayApp() {
    Caption = kMainCaption;

    // Components, in their order: tray icon, its menu, the message hook.
    trayIcon_ = std::make_unique<wingui::TrayIcon>();
    icon_.reset(static_cast<HICON>(LoadImageW(wingui::Application.Instance(), MAKEINTRESOURCEW(kMainIconId), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    // The tray icon gets the bare handle and icon_ owns it, so icon_ must outlive trayIcon_; the
    // destructor sees to that by resetting trayIcon_ itself.
    trayIcon_->Icon = icon_.get();
    trayIcon_->Hint = L"Vesperlock";
    trayIcon_->OnClick = [this] { OnTrayIconClick(); };
    trayIcon_->OnPopup = [this](POINT at) { OpenPopupMenu(at); };
    trayIcon_->OnBalloonClick = [this] { OnBalloonClick(); };
    trayIcon_->SetVisible(true);
    BuildPopupMenu();
    wingui::Application.OnMessage = [this](MSG& msg, bool&) { OnQueuedMessage(msg); };

    // Until CreateHandle has run, FindWindowW in another process finds nothing, so a second start
    // during the first-run wizard asks for nothing.
    StartUp();
    CreateHandle({.className = kMainClass, .style = WS_OVERLAPPEDWINDOW, .left = CW_USEDEFAULT, .top = CW_USEDEFAULT,
                  .width = 320, .height = 240});
    // Set last: until now Close and the menu's Close do nothing, even if chosen while the wizard
    // pumps messages.
    started_ = true;
}

TrayApp::~TrayApp() {
    // The automatic cleaning goes first because its hooks use cleaner_ and trayIcon_; the cleaner
    // window goes next because its OnCleaned shows a balloon. The message hook is cleared because
    // it captures this.
    autoCleaning_.reset();
    cleaner_.reset();
    wingui::Application.OnMessage = nullptr;
    trayIcon_.reset();
}

void TrayApp::StartUp() {
    closeMessageId_ = RegisterWindowMessageW(kCloseMessageName);
    showCleanerMessageId_ = RegisterWindowMessageW(external::kShowCleanerMessageName);

    settings_.LoadMask();

    locations_ = DiscoverLocations();

    // The main window is never shown: nothing here calls ShowWindow.
    DeleteLeftoverRegScript(locations_);
    // Before the flag is read, so that it mirrors an entry put back here.
    RestoreAutostartAfterReinstall(win32::ModuleFilePath());
    settings_.LoadStartWithWindows();

    // The window keeps a reference to settings_, so what the wizard changes later reaches it
    // without another load.
    cleaner_ = std::make_unique<CleanerWindow>(locations_, settings_);
    cleaner_->OnCleaned = [this](const std::wstring& notice, const std::wstring& log) {
        ShowCleanedNotice(notice, log);
    };

    // The first-run wizard runs here, before the main window exists (the
    // constructor creates it after StartUp) and before the cleaner window
    // is ever shown.
    if (!WizardSeen()) {
        wizardOpen_ = true;
        ShowWizard(settings_, locations_);
        wizardOpen_ = false;
    }

    // RunningChanged stays empty, which AutoCleaning allows: it tests a hook before calling it.
    // The menu asks AutoCleaningRuns instead.
    AutoCleaning::Hooks hooks;
    hooks.MayRun = [this] { return AutoCleaningMayRun(); };
    hooks.Cleaned = [this](const std::wstring& notice, const std::wstring& log) { ShowCleanedNotice(notice, log); };
    hooks.LowSpace = [this](const std::wstring& notice) { ShowLowSpaceNotice(notice); };
    autoCleaning_ = std::make_unique<AutoCleaning>(std::move(hooks), SystemAutoCleanCalls());
    // Start checks at once and may carry out a due cleaning before it returns. The object is
    // already in autoCleaning_ by then, so a tray click delivered by that run's pump finds
    // AutoCleaningRuns true.
    autoCleaning_->Start();
}

bool TrayApp::AutoCleaningMayRun() const {
    // A hidden cleaner window may still be working, so visibility alone is not enough. False makes
    // AutoCleaning defer the run, not drop it.
    return !CleanerVisible() && !(cleaner_ && cleaner_->Working()) && !restoreOpen_;
}

void TrayApp::OnClockChanged() {
    // Check returns at once during a run, so a clock change delivered by the run's own pump cannot
    // start a second one.
    if (autoCleaning_) autoCleaning_->Check();
}

void TrayApp::OnResumed() {
    if (autoCleaning_) autoCleaning_->Check();
}

void TrayApp::ShowLowSpaceNotice(const std::wstring& notice) {
    // The latest notice decides what a click does: after a cleaning's notice and then this one, a
    // click shows the cleaner window, while lastLog_ keeps its path.
    balloonShowsCleaner_ = true;
    trayIcon_->ShowBalloon(kMainCaption, notice);
}

void TrayApp::OnBalloonClick() {
    if (balloonShowsCleaner_)
        OnClean();
    else
        OpenLastLog();
}

void TrayApp::OnQueuedMessage(const MSG& msg) {
    // RegisterWindowMessageW returns 0 on failure, and 0 is also WM_NULL, so an unregistered id
    // must not match.
    if (closeMessageId_ != 0 && msg.message == closeMessageId_ && msg.wParam == kCloseWParam)
        wingui::Application.Terminate();
}

void TrayApp::Close() {
    if (started_) wingui::Application.Terminate();
}

// The last argument tells whether an item is enabled. The handlers of such items repeat the test,
// so a choice made after the state has changed does nothing.
void TrayApp::BuildPopupMenu() {
    trayMenu_.Add(L"About", [this] { OnAbout(); });
    trayMenu_.Add(L"Help", [this] { OnHelp(); });
    trayMenu_.Add(L"Wizard", [this] { OnWizard(); }, [this] { return WizardCanOpen(); });
    trayMenu_.AddSeparator();
    trayMenu_.Add(L"Clean", [this] { OnClean(); }, [this] { return CleanerCanBeShown(); });
    trayMenu_.Add(L"Shutdown", [this] { OnCleanAndPowerOff(); }, [this] { return CleanerCanBeShown(); });
    trayMenu_.AddSeparator();
    trayMenu_.Add(L"Restore\u2026", [this] { OnRestore(); },
                  [this] { return !restoreOpen_ && !CleanerVisible() && !AutoCleaningRuns(); });
    trayMenu_.Add(L"Keep list\u2026", [this] { OnKeepList(); }, [this] { return !keepListOpen_; });
    trayMenu_.Add(L"Automatic cleaning\u2026", [this] { OnAutoCleaning(); }, [this] { return !autoCleaningOpen_; });
    trayMenu_.AddSeparator();
    trayMenu_.Add(L"Close", [this] { OnCloseItem(); }, [this] { return CanClose(); });
}

void TrayApp::OpenPopupMenu(POINT at) {
    // The icon's window plays the application window: it exists from the
    // start and, unlike the hidden main window, can come to the foreground.
    HWND owner = trayIcon_->Window();
    // Without a foreground owner the menu would stay open when the user clicks elsewhere. Pending
    // messages are handled before the menu starts its own loop.
    SetForegroundWindow(owner);
    wingui::Application.ProcessMessages();
    trayMenu_.Popup(owner, at);
}

bool TrayApp::CleanerVisible() const { return cleaner_ && cleaner_->Visible(); }

void TrayApp::ShowCleaner(ShowRequest request) {
    if (!cleaner_) return;
    cleaner_->Action() = ActionOnShow(request, chosenAction_);
    // Only the two menu choices are remembered. An icon click or a second start leaves
    // chosenAction_ alone, so after Shutdown and then an icon click, ActionOnShow still receives
    // the action Shutdown gave.
    if (request == ShowRequest::Clean || request == ShowRequest::CleanAndPowerOff) chosenAction_ = cleaner_->Action();
    cleaner_->Show();
}

void TrayApp::ShowCleanedNotice(const std::wstring& notice, const std::wstring& logPath) {
    // An empty path, from a cleaning without a log, replaces the earlier one, so a click opens
    // nothing rather than an older log.
    lastLog_ = logPath;
    balloonShowsCleaner_ = false;
    trayIcon_->ShowBalloon(kMainCaption, notice);
}

void TrayApp::OpenLastLog() {
    // In the user's editor for text files; without a log there is nothing to open.
    if (!lastLog_.empty() && FileExists(lastLog_)) OpenInShell(lastLog_);
}

void TrayApp::OpenInShell(const std::wstring& target) {
    win32::DebugLogShellExecute(target, ShellExecuteW(Handle(), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

void TrayApp::OnTrayIconClick() {
    // During an automatic run the click is dropped, not kept for later.
    if (!cleaner_ || AutoCleaningRuns()) return;
    if (cleaner_->Visible())
        cleaner_->Hide();
    else
        ShowCleaner(ShowRequest::TrayIconClick);
}

void TrayApp::ShowCleanerForAnotherCopy() {
    if (!cleaner_ || AutoCleaningRuns()) return;
    // Unlike an icon click, a second start leaves a visible window open and only raises it.
    if (cleaner_->Visible())
        SetForegroundWindow(cleaner_->Handle());
    else
        ShowCleaner(ShowRequest::SecondStart);
}

void TrayApp::OnAbout() {
    if (aboutOpen_) return;
    aboutOpen_ = true;
    ShowAbout();
    aboutOpen_ = false;
}

void TrayApp::OnRestore() {
    if (restoreOpen_ || CleanerVisible() || AutoCleaningRuns()) return;
    // Besides blocking a second Restore window, this makes AutoCleaningMayRun false, so a due
    // cleaning waits until the window closes.
    restoreOpen_ = true;
    ShowRestore(locations_);
    restoreOpen_ = false;
}

void TrayApp::OnKeepList() {
    if (keepListOpen_) return;
    keepListOpen_ = true;
    ShowKeepList();
    keepListOpen_ = false;
}

void TrayApp::OnAutoCleaning() {
    if (autoCleaningOpen_ || !autoCleaning_) return;
    autoCleaningOpen_ = true;
    ShowAutoCleanWindow(autoCleaning_->Stored(), autoCleaning_->SystemDrive(),
                        [this] { return autoCleaning_->WallClock(); });
    // Cleared before Reload, which checks the schedule and may return only after a whole cleaning;
    // the flag covers just the time the window is open.
    autoCleaningOpen_ = false;
    // Read again as the window closes: a new time counts from now on.
    autoCleaning_->Reload();
}

void TrayApp::OnHelp() {
    const std::wstring help = locations_.AppDir + L"\\Vesperlock.chm";
    if (FileExists(help))
        OpenInShell(help);
    else
        ShowMessageWindow(L"Help file not found!");
}

void TrayApp::OnWizard() {
    if (!WizardCanOpen()) return;
    wizardOpen_ = true;
    ShowWizard(settings_, locations_);
    wizardOpen_ = false;
}

void TrayApp::OnClean() {
    if (CleanerCanBeShown()) ShowCleaner(ShowRequest::Clean);
}

void TrayApp::OnCleanAndPowerOff() {
    if (CleanerCanBeShown()) ShowCleaner(ShowRequest::CleanAndPowerOff);
}

void TrayApp::OnCloseItem() {
    if (CanClose()) Close();
}

bool TrayApp::OnRegisteredMessage(UINT msg) {
    if (showCleanerMessageId_ == 0 || msg != showCleanerMessageId_) return false;
    ShowCleanerForAnotherCopy();
    return true;
}

void TrayApp::OnEndSession(bool ending) {
    // False means that the session's end was called off, and the program goes on. Unlike Close,
    // this does not wait for started_.
    if (ending) wingui::Application.Terminate();
}
