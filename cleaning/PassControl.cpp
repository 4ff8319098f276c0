#include "cleaning/PassControl.h"

#include <chrono>

bool Working = false;

namespace {
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
// UI-thread only, like the pump itself.
std::chrono::steady_clock::time_point lastPump;
MessagePump installedPump = nullptr;
}  // namespace

void SetMessagePump(MessagePump pump) { installedPump = pump; }

void PumpMessages() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump < kPumpInterval) return;
    if (installedPump) installedPump();
    lastPump = std::chrono::steady_clock::now();
}
