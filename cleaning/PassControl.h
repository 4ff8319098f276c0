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

    // Without a pump, pumping does nothing.
    explicit PassControl(MessagePump pump = {}) : pump_(std::move(pump)) {}
    PassControl(const PassControl&) = delete;
    PassControl& operator=(const PassControl&) = delete;

    bool Working() const { return working_; }
    void Begin() { working_ = true; }
    // The end of a pass, or its cancellation when one is running.
    void Stop() { working_ = false; }

    // Lets the program process its pending messages, but only when at least
    // 10 ms have passed since the last time: a queue call costs far more than
    // looking at one directory entry, and the flag can change only inside a
    // pump.
    void Pump();

private:
    MessagePump pump_;
    bool working_ = false;
    std::chrono::steady_clock::time_point lastPump_{};
};
