// A timer that calls its handler on the UI thread. Its ticks come through
// the message queue, so they also fire during modal loops and pumps.
#pragma once

#include <windows.h>

#include <functional>

namespace wingui {

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { SetEnabled(false); }

    std::function<void()> OnTimer;

    void SetInterval(UINT ms);
    UINT Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return id_ != 0; }

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);

    UINT interval_ = 1000;
    UINT_PTR id_ = 0;
};

}  // namespace wingui
