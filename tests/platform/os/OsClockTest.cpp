/*
 * Runs the clock functions against the system clock and against a TManualClock set as the
 * replacement. SetClock is given the address of a local object, so a test that calls it must end
 * with SetClock(nullptr), or later tests would read a clock that no longer exists.
 */
#include <gtest/gtest.h>

#include "platform/os/OsClock.h"

namespace {

TEST(OsClockTest, SystemClockIsMonotonicAndSleeps) {
    const int64_t a = os::SystemClock().MilliSecs64();
    os::SystemClock().Sleep(2);
    const int64_t b = os::SystemClock().MilliSecs64();
    EXPECT_GE(b, a + 1);
}

TEST(OsClockTest, SeamRedirectsAndRestores) {
    os::TManualClock clock(5000);
    os::SetClock(&clock);
    EXPECT_EQ(os::MilliSecs64(), 5000);
    os::Sleep(3);
    EXPECT_EQ(os::MilliSecs64(), 5003);
    EXPECT_EQ(clock.sleeps, 1);
    os::SetClock(nullptr);
    EXPECT_EQ(&os::GetClock(), &os::SystemClock());
}

TEST(OsClockTest, ThirtyTwoBitViewWraps) {
    struct TCase {
        int64_t ms;
        int32_t view;
    };
    // The view is the low 32 bits read as a signed number: 2147483648 turns into the lowest
    // negative value, 4294967295 into -1, and 4294967296 starts again at 0.
    const TCase cases[] = {
        {0, 0},
        {2147483647LL, 2147483647},
        {2147483648LL, -2147483647 - 1},
        {4294967295LL, -1},
        {4294967296LL, 0},
    };
    os::TManualClock clock;
    os::SetClock(&clock);
    for (const auto& c : cases) {
        clock.now = c.ms;
        EXPECT_EQ(os::MilliSecs(), c.view) << c.ms;
    }
    os::SetClock(nullptr);
}

} // namespace
