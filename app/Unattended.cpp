#include "app/Unattended.h"

#include <windows.h>

#include <memory>

#include "cleaning/FoundItems.h"
#include "cleaning/RunLocks.h"
#include "cleaning/SystemLocations.h"
#include "settings/SettingsStore.h"
#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "wingui/MessageLoop.h"

namespace {

constexpr const wchar_t* kAutoSwitch = L"/AUTO";
constexpr const wchar_t* kShutdownSwitch = L"/SHUTDOWN";

// The cleaner window's passes with nothing on screen. The run holds the pass
// lock from start to end, so the passes do not take it again.
class UnattendedHost : public EngineHost {
public:
    UnattendedHost(Settings& settings, std::wstring startedBy)
        : EngineHost(settings), startedBy_(std::move(startedBy)) {}

    std::optional<int> CommitRegistry() override {
        // A script that could not be written is in the log: each value as not removed.
        const RegCommitResult result = engine_.CommitRegistry();
        if (result.Status == RegCommitStatus::Imported) return result.Removed;
        return std::nullopt;
    }
    bool ConfirmCancel() override { return false; }  // nobody to ask; nothing asks either
    void ViewChanged() override {}
    void RemovalEnded(bool) override { engine_.WriteLog(startedBy_); }

private:
    std::wstring startedBy_;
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
    const NamedLock unattended(external::kUnattendedMutexName, kUnattendedWaitMs);
    if (!unattended.Held()) return kUnattendedStillBusy;
    const NamedLock pass(external::kPassMutexName, 0);
    if (!pass.Held()) return kUnattendedPassRunning;

    PrepareForPasses();
    Settings settings;  // the passes load the saved mask into it
    UnattendedHost host(settings, cmdSwitch);
    CleanerPasses passes(host);
    const bool powerOff = cmdSwitch == kShutdownSwitch;
    passes.ShowForm();  // the mask as saved, PassCounter 1
    if (powerOff) {
        passes.Mode = 2;
        passes.OnAutoActionTimer();  // analysis, removal and the power-off, as "Shutdown" does
    } else {
        passes.OnActionButton();  // analysis
        passes.OnActionButton();  // removal
    }
    // The registry script stays, as after a window pass: the next start of
    // the tray program deletes it.
    return kUnattendedDone;
}
