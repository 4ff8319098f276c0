// Program entry: the uninstall switch, the unattended switches, the one-copy
// rule, the main loop.
#include <windows.h>
#include <objbase.h>

#include <memory>

#include "base/CommandLine.h"
#include "app/Unattended.h"
#include "app/TrayApp.h"
#include "wingui/MessageLoop.h"
#include "win32/Handles.h"
#include "base/ExternalNames.h"

namespace {

void StartMessageLoop(HINSTANCE instance) { wingui::Application.Initialize(instance); }

// Screen readers in other processes reach the windows' accessible objects
// through COM, which needs the UI thread in an apartment for its whole run.
class ComApartment {
public:
    ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (entered_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool entered_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    const std::wstring cmdSwitch = ParseCmdSwitch(GetCommandLineW());
    if (cmdSwitch == external::kUninstallSwitch) {
        UninstallCleanup();
        return 0;
    }
    // A windowless run of its own: it works beside a running copy.
    if (IsUnattendedSwitch(cmdSwitch)) {
        StartMessageLoop(instance);
        return RunUnattended(cmdSwitch);
    }
    // Held for the whole run: whoever creates it first is the one copy. The
    // window search alone races when two copies start at the same moment.
    // A second copy still ends at once, but not silently: the running copy
    // shows its cleaner window.
    win32::KernelHandle instanceMutex(CreateMutexW(nullptr, FALSE, external::kInstanceMutexName));
    if (!instanceMutex || GetLastError() == ERROR_ALREADY_EXISTS ||
        FindWindowW(external::kTrayWindowClass, external::kTrayWindowCaption)) {
        AskRunningCopyToShowCleaner();
        return 0;
    }

    const ComApartment apartment;
    StartMessageLoop(instance);
    {
        auto mainForm = std::make_unique<TrayApp>();
        wingui::Application.Run();
    }
    return 0;
}
