#include "app/Unattended.h"

#include <windows.h>

#include "cleaning/CleanerEngine.h"
#include "cleaning/CleaningRun.h"
#include "cleaning/RunLocks.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/KeepListStore.h"
#include "settings/Settings.h"
#include "win32/DebugLog.h"
#include "win32/PowerOff.h"
#include "wingui/MessageLoop.h"

namespace {

// The caller of a run with nothing on screen and nobody to ask: what the
// window would say goes to the debug log, and what matters to the scheduler
// to the exit code.
class UnattendedCaller : public CleaningRunCaller {
public:
    explicit UnattendedCaller(const Settings& settings) : settings_(settings) {}

    std::wstring Mask() override { return settings_.Mask; }
    // The same keep list as the window's: what the user keeps, no run removes.
    KeepList Keep() override { return LoadKeepList(); }
    bool ConfirmCancel() override { return false; }  // nobody to ask; nothing asks either
    // The cleaning log lists each value as not removed; this says why.
    void TellError(const std::wstring& message) override { win32::DebugLogText(L"registry cleaning: " + message); }
    void TellOtherCopyCleaning() override {}  // the run holds the pass lock from start to end
    void RemovalEnded(const RemovalReport&, const std::wstring& logPath, bool) override {
        logWritten_ = !logPath.empty();
    }
    // No box: nobody is there to close it. The failing steps go to the debug log.
    void PowerOff() override { poweredOff_ = ::PowerOff(SystemPowerOffCalls(), PowerOffErrors::DebugLog); }

    int ExitCode(bool powerOffAsked) const {
        if (!logWritten_) return kUnattendedNoLog;
        if (powerOffAsked && !poweredOff_) return kUnattendedNotPoweredOff;
        return kUnattendedDone;
    }

private:
    const Settings& settings_;
    bool logWritten_ = false;
    bool poweredOff_ = false;
};

// The program's one message loop, though no window of it is open.
void ProcessAppMessages() { wingui::Application.ProcessMessages(); }

}  // namespace

bool IsUnattendedSwitch(const std::wstring& cmdSwitch) {
    return cmdSwitch == external::kAutoSwitch || cmdSwitch == external::kShutdownSwitch;
}

int RunUnattended(const std::wstring& cmdSwitch) {
    const NamedLock unattended(external::kUnattendedMutexName, kUnattendedWaitMs);
    if (!unattended.Held()) return kUnattendedStillBusy;
    CleanerEngine engine(Locations{}, &DiscoverLocations, &ProcessAppMessages);  // its analysis finds the locations
    Settings settings;
    UnattendedCaller caller(settings);
    CleaningRun run(engine, caller);
    if (!run.HoldPassLock()) return kUnattendedPassRunning;

    settings.LoadMask();
    const bool powerOff = cmdSwitch == external::kShutdownSwitch;
    if (powerOff)
        run.CleanAndPowerOff(cmdSwitch);
    else
        run.Clean(cmdSwitch);
    // The registry script stays, as after a window pass: the next start of
    // the tray program deletes it.
    return caller.ExitCode(powerOff);
}
