// Program entry: the uninstall switch, the unattended switches, the one-copy
// rule, the main loop.
#include <windows.h>

#include <memory>

#include "app/CmdLine.h"
#include "app/Unattended.h"
#include "app/Unit1.h"
#include "ui/vcl/Application.h"
#include "ui/vcl/Handles.h"

namespace {

// Held for the whole run: whoever creates it first is the one copy. The
// window search alone races when two copies start at the same moment.
constexpr const wchar_t* kInstanceMutexName = L"Local\\Orrinvale.Vesperlock.Instance";

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    CmdSwitch = ParseCmdSwitch(GetCommandLineW());
    if (CmdSwitch == L"/UNINSTALL") {
        UninstallCleanup();
        return 0;
    }
    // A windowless run of its own: it works beside a running copy.
    if (IsUnattendedSwitch(CmdSwitch)) {
        vcl::Application.Initialize(instance);
        return RunUnattended(CmdSwitch);
    }
    vcl::KernelHandle instanceMutex(CreateMutexW(nullptr, FALSE, kInstanceMutexName));
    if (!instanceMutex || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    if (FindWindowW(L"TForm1", L"Vesperlock")) return 0;

    vcl::Application.Initialize(instance);
    vcl::Application.Title = L"Vesperlock";
    {
        auto mainForm = std::make_unique<TForm1>();
        vcl::Application.Run();
    }
    return 0;
}
