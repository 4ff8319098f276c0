#include "wingui/Timer.h"

#include <map>

#include "win32/DebugLog.h"

namespace wingui {

namespace {
// Thread timers are told apart by the id the system hands out; the system's
// callback carries no pointer of ours, so the map is process-wide.
// UI-thread only, like every timer.
std::map<UINT_PTR, Timer*>& Timers() {
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}
}  // namespace

void Timer::SetInterval(UINT ms) {
    interval_ = ms;
    if (Enabled()) {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        id_ = SetTimer(nullptr, 0, interval_, &Timer::TimerProc);
        if (id_) Timers()[id_] = this;
    } else {
        KillTimer(nullptr, id_);
        Timers().erase(id_);
        id_ = 0;
    }
}

void CALLBACK Timer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Timers().find(id);
    if (it == Timers().end() || !it->second->OnTimer) return;
    try {
        it->second->OnTimer();
    } catch (...) {
        // Nothing may unwind into the system's dispatcher.
        win32::DebugLogCaughtException(L"a timer");
    }
}

}  // namespace wingui
