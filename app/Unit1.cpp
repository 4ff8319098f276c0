/*
 * Keeps the program in the notification area behind a main form that is never shown. The
 * constructor builds the tray icon, menu and message hook, runs CreateForm for the settings,
 * folder lists and cleaner window, and only then creates the system window that UninstallCleanup
 * looks for from another process. Clicks on the icon or menu show the cleaner window, the wizard
 * or a small window. State is shared through globals as well as members, among them the two open
 * flags and the id of the close message.
 */
#include "app/Unit1.h"

#include <shellapi.h>

#include "engine/FileTests.h"
#include "engine/Unit0.h"
#include "settings/RegUnit.h"
#include "settings/Unit4.h"
#include "ui/Unit2a.h"
#include "ui/Unit3.h"
#include "ui/Unit5a.h"
#include "ui/vcl/Application.h"
#include "ui/vcl/DebugLog.h"

std::wstring CmdSwitch;
// Stays 0 until CreateForm registers the message, and EventsMessage takes 0 as no match.
UINT CloseMessageId = 0;
bool AboutOpen = false;
bool WizardOpen = false;
// Set as the constructor begins and null again once the destructor has finished its work.
TForm1* Form1 = nullptr;

namespace {

// UninstallCleanup searches by class and caption together, so both must stay equal to what the
// constructor passes on.
constexpr const wchar_t* kMainClass = L"TForm1";
constexpr const wchar_t* kMainCaption = L"Vesperlock";
constexpr const wchar_t* kCloseMessageName = L"Dusklatch";
constexpr WPARAM kCloseWParam = 1139;
constexpr int kMainIconId = 1;

}  // namespace

void UninstallCleanup() {
    // The autostart value goes first, whether or not a copy is running; the early return below
    // concerns only the close request.
    if (RegValueExists(HKEY_CURRENT_USER, RunKey, L"Dusklatch")) RegRemoveValue(HKEY_CURRENT_USER, RunKey, L"Dusklatch");
    HWND running = FindWindowW(kMainClass, kMainCaption);
    if (!running) return;
    // The registered number is the same in every process of the session, which lets the running
    // copy compare it with its own CloseMessageId.
    PostMessageW(running, RegisterWindowMessageW(kCloseMessageName), kCloseWParam, 0);
    Sleep(500);
}

TForm1::TForm1() {
    Form1 = this;
    Caption = kMainCaption;

    // Components, in their order: tray icon, its menu, the message hook.
    TrayIcon = std::make_unique<vcl::TTrayIcon>();
    icon_.reset(static_cast<HICON>(LoadImageW(vcl::Application.Instance(), MAKEINTRESOURCEW(kMainIconId), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    // Only the bare handle is passed on; icon_ owns it and must live until the tray icon is gone.
    TrayIcon->Icon = icon_.get();
    TrayIcon->Hint = L"Vesperlock";
    TrayIcon->OnClick = [this] { TrayIconClick(); };
    TrayIcon->OnPopup = [this](POINT at) { OpenPopupMenu(at); };
    TrayIcon->OnBalloonClick = [this] { OpenLastLog(); };
    TrayIcon->SetVisible(true);
    BuildPopupMenu();
    vcl::Application.OnMessage = [this](MSG& msg, bool& handled) { EventsMessage(msg, handled); };

    // Runs before the system window exists, so during the first-run wizard another process cannot
    // find this copy and its close request is not sent.
    CreateForm();
    CreateHandle(kMainClass, WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240);
    // From here on Close takes effect; earlier calls, for instance from the menu during the
    // wizard, are ignored.
    started_ = true;
}

TForm1::~TForm1() {
    DestroyForm();
    cleaner_.reset();
    // The hook captures this, so it must not outlive the form.
    vcl::Application.OnMessage = nullptr;
    // Released here, while the member icon_ still holds the handle it shows; members are destroyed
    // only after this body.
    TrayIcon.reset();
    Form1 = nullptr;
}

void TForm1::CreateForm() {
    CloseMessageId = RegisterWindowMessageW(kCloseMessageName);

    WinMajorVersion = ReadWinMajorVersion();

    LoadItemsToDelete();

    CreateLocationLists();

    // The main window is never shown: nothing here calls ShowWindow.
    DeleteLeftoverRegScript();
    // Only the presence of the value counts, not the path stored in it.
    StartWithWindows = RegValueExists(HKEY_CURRENT_USER, RunKey, L"Dusklatch");

    cleaner_ = std::make_unique<TForm2a>();
    cleaner_->OnCleaned = [this](const std::wstring& notice, const std::wstring& log) {
        ShowCleanedNotice(notice, log);
    };

    WizardOpen = false;
    AboutOpen = false;

    // The wizard appears at each start until this value exists, whatever its data; nothing in this
    // method writes it.
    if (!RegValueExists(HKEY_CURRENT_USER, SettingsKey, L"Wizard")) {
        WizardOpen = true;
        ShowWizard();
        WizardOpen = false;
    }
}

void TForm1::DestroyForm() {
    IECacheDirs.reset();
    FirefoxCacheDirs.reset();
    ChromeCacheDirs.reset();
    EdgeCacheDirs.reset();
    TempDirs.reset();
    SearchDirs.reset();
}

void TForm1::EventsMessage(MSG& msg, bool& /*handled*/) {
    // The wParam must match as well, so the message number alone does not end the program.
    if (CloseMessageId != 0 && msg.message == CloseMessageId && msg.wParam == kCloseWParam)
        vcl::Application.Terminate();
}

void TForm1::Close() {
    if (started_) vcl::Application.Terminate();
}

void TForm1::BuildPopupMenu() {
    PopupMenu1.Add(L"About", [this] { PopupMenuItem1Click(); });
    PopupMenu1.Add(L"Help", [this] { PopupMenuItem2Click(); });
    PopupMenu1.Add(L"Wizard", [this] { PopupMenuItem3Click(); });
    PopupMenu1.AddSeparator();
    PopupMenu1.Add(L"Clean", [this] { PopupMenuItem5Click(); });
    PopupMenu1.Add(L"Shutdown", [this] { PopupMenuItem7Click(); });
    PopupMenu1.AddSeparator();
    PopupMenu1.Add(L"Close", [this] { PopupMenuItem9Click(); });
}

void TForm1::OpenPopupMenu(POINT at) {
    // The icon's window plays the application window: it exists from the
    // start and, unlike the hidden main window, can come to the foreground.
    HWND owner = TrayIcon->Window();
    // The menu's owner must be in the foreground, or the menu would not close on a click
    // elsewhere.
    SetForegroundWindow(owner);
    vcl::Application.ProcessMessages();
    PopupMenu1.Popup(owner, at);
}

bool TForm1::CleanerVisible() const { return cleaner_ && cleaner_->Visible(); }

void TForm1::ShowCleaner(unsigned char mode) {
    // With the window already visible a menu choice is dropped, so the mode it was shown with is
    // not overwritten. Otherwise the mode is set before Show, so that it is in place when the
    // window appears.
    if (!cleaner_ || cleaner_->Visible()) return;
    cleaner_->Mode() = mode;
    cleaner_->Show();
}

void TForm1::ShowCleanedNotice(const std::wstring& notice, const std::wstring& logPath) {
    // Replaced by each notice, so a click on the balloon opens the latest log; an empty path makes
    // the click do nothing.
    lastLog_ = logPath;
    TrayIcon->ShowBalloon(kMainCaption, notice);
}

void TForm1::OpenLastLog() {
    // In the user's editor for text files; without a log there is nothing to open.
    if (!lastLog_.empty() && FileExists(lastLog_))
        vcl::DebugLogShellExecute(lastLog_,
                                  ShellExecuteW(Handle(), L"open", lastLog_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

void TForm1::TrayIconClick() {
    if (!cleaner_) return;
    if (cleaner_->Visible())
        cleaner_->Hide();
    else
        cleaner_->Show();
}

void TForm1::PopupMenuItem1Click() {
    // The window pumps messages while open, so the menu can be used again; the flag stops a second
    // one.
    if (AboutOpen) return;
    AboutOpen = true;
    ShowAbout();
    AboutOpen = false;
}

void TForm1::PopupMenuItem2Click() {
    const std::wstring help = AppDir + L"\\Vesperlock.chm";
    if (FileExists(help))
        vcl::DebugLogShellExecute(help, ShellExecuteW(Handle(), L"open", help.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    else
        ShowMessageWindow(L"Help file not found!");
}

void TForm1::PopupMenuItem3Click() {
    // WizardOpen also covers the first-run wizard that CreateForm shows, when the menu already
    // works.
    if (CleanerVisible() || WizardOpen) return;
    WizardOpen = true;
    ShowWizard();
    WizardOpen = false;
}

void TForm1::PopupMenuItem5Click() { ShowCleaner(1); }

void TForm1::PopupMenuItem7Click() { ShowCleaner(2); }

void TForm1::PopupMenuItem9Click() {
    // The menu's Close is refused while the cleaner window is visible; WM_CLOSE goes to Close
    // without that test.
    if (!CleanerVisible()) Close();
}

LRESULT TForm1::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        Close();
        // Returning here keeps the default handling from destroying the window; Terminate ends the
        // program instead.
        return 0;
    case WM_QUERYENDSESSION:
        // Agrees to the end of the session; the program itself ends only at WM_ENDSESSION.
        return TRUE;
    case WM_ENDSESSION:
        // A zero wParam means that the session goes on after all, so the program stays.
        if (wParam) vcl::Application.Terminate();
        return 0;
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}
