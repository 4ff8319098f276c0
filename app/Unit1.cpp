#include "app/Unit1.h"

#include "engine/Unit0.h"
#include "settings/RegUnit.h"
#include "ui/vcl/Application.h"

std::wstring CmdSwitch;
UINT CloseMessageId = 0;
bool AboutOpen = false;
bool WizardOpen = false;
TForm1* Form1 = nullptr;

namespace {

constexpr const wchar_t* kMainClass = L"TForm1";
constexpr const wchar_t* kMainCaption = L"Vesperlock";
constexpr const wchar_t* kCloseMessageName = L"Dusklatch";
constexpr WPARAM kCloseWParam = 1139;
constexpr int kMainIconId = 1;

}  // namespace

void UninstallCleanup() {
    if (RegValueExists(HKEY_CURRENT_USER, RunKey, L"Dusklatch")) RegRemoveValue(HKEY_CURRENT_USER, RunKey, L"Dusklatch");
    HWND running = FindWindowW(kMainClass, kMainCaption);
    if (!running) return;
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
    TrayIcon->Icon = icon_.get();
    TrayIcon->Hint = L"Vesperlock";
    TrayIcon->SetVisible(true);
    vcl::Application.OnMessage = [this](MSG& msg, bool& handled) { EventsMessage(msg, handled); };

    CreateForm();
    CreateHandle(kMainClass, WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240);
    started_ = true;
}

TForm1::~TForm1() {
    DestroyForm();
    vcl::Application.OnMessage = nullptr;
    TrayIcon.reset();
    Form1 = nullptr;
}

void TForm1::CreateForm() {
    CloseMessageId = RegisterWindowMessageW(kCloseMessageName);

    WinMajorVersion = 7;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 276 bytes
    if (GetVersionExW(&version)) WinMajorVersion = static_cast<int>(version.dwMajorVersion);

    LoadItemsToDelete();

    IECacheDirs = std::make_unique<vcl::TStringList>();
    EdgeCacheDirs = std::make_unique<vcl::TStringList>();
    FirefoxCacheDirs = std::make_unique<vcl::TStringList>();
    ChromeCacheDirs = std::make_unique<vcl::TStringList>();
    TempDirs = std::make_unique<vcl::TStringList>();
    SearchDirs = std::make_unique<vcl::TStringList>();
    DiscoverLocations();

    // The main window is never shown: nothing here calls ShowWindow.
    DeleteLeftoverRegScript();
    StartWithWindows = RegValueExists(HKEY_CURRENT_USER, RunKey, L"Dusklatch");

    WizardOpen = false;
    AboutOpen = false;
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
    if (CloseMessageId != 0 && msg.message == CloseMessageId && msg.wParam == kCloseWParam)
        vcl::Application.Terminate();
}

void TForm1::Close() {
    if (started_) vcl::Application.Terminate();
}

LRESULT TForm1::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) vcl::Application.Terminate();
        return 0;
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}
