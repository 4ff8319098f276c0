// GetTickCount64 for the MinGW build's threads runtime (winpthreads), which
// imports it although Windows XP's kernel32 has no such export: XP's loader
// would refuse to start the program. The link points the runtime's import at
// this function instead (CMakeLists.txt), which calls the system's own where
// there is one and widens the 32-bit count elsewhere. The program itself
// starts no threads; the runtime measures its timed waits with it.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "base/TickCount.h"

namespace {

using TickCall = ULONGLONG(WINAPI*)();

// Filled on first use; a race fills it twice with the same address.
std::atomic<TickCall> systemCall{nullptr};
std::atomic<bool> lookedUp{false};
// The last 64-bit count given out where the system has no call of its own; 0: none yet.
std::atomic<uint64_t> lastTicks{0};

TickCall SystemTickCount64() {
    if (!lookedUp.load(std::memory_order_acquire)) {
        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        systemCall.store(kernel ? reinterpret_cast<TickCall>(
                                      reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount64")))
                                : nullptr,
                         std::memory_order_relaxed);
        lookedUp.store(true, std::memory_order_release);
    }
    return systemCall.load(std::memory_order_relaxed);
}

}  // namespace

extern "C" ULONGLONG WINAPI vl_TickCount64() {
    if (const TickCall call = SystemTickCount64()) return call();
    const uint32_t now = GetTickCount();
    uint64_t previous = lastTicks.load();
    for (;;) {
        const uint64_t next = previous == 0 ? now : base::WidenTickCount(previous, now);
        if (next == previous || lastTicks.compare_exchange_weak(previous, next)) return next;
    }
}

// What the runtime's import slot holds: the address of the function above.
extern "C" ULONGLONG(WINAPI* const vl_TickCount64Import)() = &vl_TickCount64;
