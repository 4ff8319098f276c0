// A 64-bit count of milliseconds from the 32-bit one that every Windows has,
// which starts again at zero after 49.7 days.
#pragma once

#include <cstdint>

namespace base {

// The 64-bit count that follows `previous` when the 32-bit count reads `now`:
// a wrap of the 32-bit count in between is counted. Never less than
// `previous`: a caller that read an older `now` gets `previous` again. Exact
// as long as it is asked at least once in every 24.8 days (half the range).
constexpr uint64_t WidenTickCount(uint64_t previous, uint32_t now) {
    constexpr uint32_t kHalf = 0x80000000u;
    const uint32_t before = static_cast<uint32_t>(previous);
    const uint64_t wraps = previous - before;  // the whole wraps counted so far, times 2^32
    // Time going on moves the 32-bit count ahead by less than half its
    // range, across a wrap or not; an older reading lies behind it.
    const uint32_t ahead = now - before;  // modulo 2^32
    if (ahead == 0 || ahead >= kHalf) return previous;
    return now > before ? wraps + now : wraps + (uint64_t{1} << 32) + now;
}

}  // namespace base
