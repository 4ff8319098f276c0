/*
 * Throttles message processing through one tick count shared by all callers.
 */
#include "engine/Pump.h"

#include <windows.h>

#include "ui/vcl/Application.h"

namespace {
constexpr DWORD kPumpIntervalMs = 10;
DWORD lastPump = 0;
}  // namespace

void PumpMessages() {
    const DWORD now = GetTickCount();
    if (now - lastPump < kPumpIntervalMs) return;  // unsigned difference survives the wrap
    vcl::Application.ProcessMessages();
    // Read afresh, so time spent handling messages does not count toward the interval.
    lastPump = GetTickCount();
}
