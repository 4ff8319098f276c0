#include "app/Unattended.h"

#include <windows.h>

#include <memory>

#include "cleaning/FoundItems.h"
#include "cleaning/RunLocks.h"
#include "cleaning/SystemLocations.h"
#include "settings/SettingsStore.h"
#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "win32/PowerOff.h"
#include "wingui/MessageLoop.h"

namespace {

constexpr const wchar_t* kAutoSwitch = L"/AUTO";
constexpr const wchar_t* kShutdownSwitch = L"/SHUTDOWN";

// The cleaner window's passes with nothing on screen. The run holds the pass
// lock from start to end, so the passes do not take it again.
class UnattendedHost : public CleanerHost {
public:
    explicit UnattendedHost(std::wstring startedBy) : startedBy_(std::move(startedBy)) {}

    std::wstring ReloadMask() override {
        LoadItemsToDelete();
        return ItemsToDelete;
    }
    std::wstring CurrentMask() override { return ItemsToDelete; }
    void ClearFoundLists() override { engine_.ClearFoundLists(); }
    void ScanCategory(int category) override { engine_.ScanCategory(category); }
    void ScanRegistry() override { engine_.ScanRegistry(); }
    int FoundCount(int category) override { return engine_.FoundCount(category); }
    int RemoveCategory(int category) override { return engine_.RemoveCategory(category); }
    std::optional<int> CommitRegistry() override {
        // A script that could not be written is in the log: each value as not removed.
        const RegCommitResult result = engine_.CommitRegistry();
        if (result.Status == RegCommitStatus::Imported) return result.Removed;
        return std::nullopt;
    }
    void Pump() override { wingui::Application.ProcessMessages(); }
    bool ConfirmCancel() override { return false; }  // nobody to ask; nothing asks either
    void PowerOff() override { ::PowerOff(); }
    void ViewChanged() override {}
    void RemovalBegins() override { engine_.BeginRemoval(); }
    void RemovalEnded(bool) override { engine_.WriteLog(startedBy_); }

private:
    std::wstring startedBy_;
    CleanerEngine engine_;
};

// What the start-up sequence of the main window does for the passes.
void PrepareForPasses() {
    WinMajorVersion = ReadWinMajorVersion();
    CreateLocationLists();
    CreateFoundLists();
    FixedDrives = DiscoverFixedDrives();
}

}  // namespace

bool IsUnattendedSwitch(const std::wstring& cmdSwitch) {
    return cmdSwitch == kAutoSwitch || cmdSwitch == kShutdownSwitch;
}

int RunUnattended(const std::wstring& cmdSwitch) {
    const NamedLock unattended(kUnattendedMutexName, kUnattendedWaitMs);
    if (!unattended.Held()) return kUnattendedStillBusy;
    const NamedLock pass(kPassMutexName, 0);
    if (!pass.Held()) return kUnattendedPassRunning;

    PrepareForPasses();
    UnattendedHost host(cmdSwitch);
    CleanerPasses passes(host);
    const bool powerOff = cmdSwitch == kShutdownSwitch;
    passes.Mode = powerOff ? 2 : 1;
    passes.ShowForm();  // the mask as saved, PassCounter 1
    if (powerOff) {
        passes.OnAutoActionTimer();  // analysis, removal and the power-off, as "Shutdown" does
    } else {
        passes.OnActionButton();  // analysis
        passes.OnActionButton();  // removal
    }
    // The registry script stays, as after a window pass: the next start of
    // the tray program deletes it.
    return kUnattendedDone;
}
