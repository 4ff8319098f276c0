#include "cleaning/PassControl.h"

namespace {
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
}  // namespace

void PassControl::Pump() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < kPumpInterval) return;
    if (pump_) pump_();
    lastPump_ = std::chrono::steady_clock::now();
}
