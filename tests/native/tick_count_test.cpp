/*
 * Runs WidenTickCount over a table of a previous 64-bit count, a new 32-bit reading and the count
 * expected from them.
 */
#include <gtest/gtest.h>

#include "base/TickCount.h"

// The threads runtime's 64-bit tick count on XP, widened from the 32-bit one.
TEST(TickCount, WidenedAcrossWrapsAndNeverBackwards) {
    constexpr uint64_t kWrap = uint64_t{1} << 32;
    const struct {
        const char* what;
        uint64_t previous;
        uint32_t now;
        uint64_t expected;
    } cases[] = {
        {"time goes on", 1000, 1500, 1500},
        {"same reading", 1500, 1500, 1500},
        {"the 32-bit count wraps", 0xFFFFFF00u, 0x10, kWrap + 0x10},
        {"wrapped before, goes on", kWrap + 0x10, 0x20, kWrap + 0x20},
        {"a second wrap", kWrap + 0xFFFFFFF0u, 5, 2 * kWrap + 5},
        {"an older reading arrives late", 5000, 4000, 5000},
        {"an older reading from before the wrap", kWrap + 0x10, 0xFFFFFF00u, kWrap + 0x10},
        {"just under half the range ahead", 0, 0x7FFFFFFFu, 0x7FFFFFFFu},
    };
    // At the first wrap, 0x10 lies 0x110 ticks after 0xFFFFFF00, which gives kWrap + 0x10. A
    // reading that is behind, such as 4000 after 5000, leaves 5000 standing.
    for (const auto& c : cases) EXPECT_EQ(base::WidenTickCount(c.previous, c.now), c.expected) << c.what;
}
