// The running flag of a pass and the pump that keeps the windows alive
// during it.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

// One per cleaner (the window, or the unattended run), UI-thread only. A pass
// sets the flag at its start and clears it at its end; clearing it from a
// message handled during a pump cancels the pass.
class PassControl {
public:
    using MessagePump = std::function<void()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Shows the number of items of the running category so far.
    using ProgressView = std::function<void(int items)>;

    // Without a pump, pumping does nothing. The clock is the monotonic one
    // unless a test hands its own.
    explicit PassControl(MessagePump pump = {}, Clock clock = SteadyNow)
        : pump_(std::move(pump)), clock_(std::move(clock)) {}
    PassControl(const PassControl&) = delete;
    PassControl& operator=(const PassControl&) = delete;

    bool Working() const { return working_; }
    void Begin() { working_ = true; }
    // The end of a pass, or its cancellation when one is running.
    void Stop() { working_ = false; }

    // Lets the program process its pending messages, but only when at least
    // 10 ms have passed since the last time: a queue call costs far more than
    // looking at one directory entry, and the flag can change only inside a
    // pump. Just before it does, the latest progress goes to the view when
    // it changed and the view was last told 250 ms ago or more.
    void Pump();
    // Lets the program process its pending messages now, without the
    // throttle: between two categories of a pass.
    void PumpNow() {
        if (pump_) pump_();
    }

    // The view of one category's work, from now on (none: nothing is shown).
    // Its first showing comes 250 ms from now, so that a short category does
    // not flicker.
    void ShowProgressIn(ProgressView view);
    // The number of items the running scan has found, or the running
    // removal has still to go through. Cheap: it is only kept until a pump.
    void Progress(int items) { progress_ = items; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    static TimePoint SteadyNow() { return std::chrono::steady_clock::now(); }
    void ShowProgress(TimePoint now);

    MessagePump pump_;
    Clock clock_;
    bool working_ = false;
    TimePoint lastPump_{};
    ProgressView progressView_;
    int progress_ = 0;
    int shownProgress_ = 0;
    TimePoint lastShown_{};
};
