#include "app/Unattended.h"

#include <windows.h>

#include <memory>

#include "cleaning/RunLocks.h"
#include "cleaning/SystemLocations.h"
#include "settings/Settings.h"
#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "wingui/MessageLoop.h"

namespace {

// The cleaner window's passes with nothing on screen. The run holds the pass
// lock from start to end, so the passes do not take it again.
class UnattendedHost : public EngineHost {
public:
    UnattendedHost(Settings& settings, std::wstring startedBy)
        : EngineHost(Locations{}, &DiscoverLocations, settings), startedBy_(std::move(startedBy)) {}

    PassControl& Pass() { return engine_.Pass(); }

    std::optional<int> CommitRegistry() override {
        // A script that could not be written is in the log: each value as not removed.
        const RegCommitResult result = engine_.CommitRegistry();
        if (result.Status == RegCommitStatus::Imported) return result.Removed;
        return std::nullopt;
    }
    bool ConfirmCancel() override { return false; }  // nobody to ask; nothing asks either
    void ViewChanged() override {}
    void RemovalEnded(bool) override { logWritten_ = !engine_.WriteLog(startedBy_).empty(); }
    // A scheduled run leaves no other trace: a missing log has its own exit code.
    bool LogWritten() const { return logWritten_; }

private:
    std::wstring startedBy_;
    bool logWritten_ = false;
};

}  // namespace

bool IsUnattendedSwitch(const std::wstring& cmdSwitch) {
    return cmdSwitch == external::kAutoSwitch || cmdSwitch == external::kShutdownSwitch;
}

int RunUnattended(const std::wstring& cmdSwitch) {
    const NamedLock unattended(external::kUnattendedMutexName, kUnattendedWaitMs);
    if (!unattended.Held()) return kUnattendedStillBusy;
    const NamedLock pass(external::kPassMutexName, 0);
    if (!pass.Held()) return kUnattendedPassRunning;

    Settings settings;  // the passes load the saved mask into it
    UnattendedHost host(settings, cmdSwitch);  // its analysis finds the locations
    CleanerPasses passes(host, host.Pass());
    const bool powerOff = cmdSwitch == external::kShutdownSwitch;
    passes.ShowForm();  // the mask as saved; the next press analyzes
    if (powerOff) {
        passes.Action = AutoAction::CleanAndPowerOff;
        passes.OnAutoActionTimer();  // analysis, removal and the power-off, as "Shutdown" does
    } else {
        passes.OnActionButton();  // analysis
        passes.OnActionButton();  // removal
    }
    // The registry script stays, as after a window pass: the next start of
    // the tray program deletes it.
    return host.LogWritten() ? kUnattendedDone : kUnattendedNoLog;
}
