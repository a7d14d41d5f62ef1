/*
 * Tests the application clock, the stop watch and the interval timer against a manual clock, so
 * limits can be checked to the millisecond. Time gone counts from its first call, and the tests
 * that use at() make that call first, so that at(ms) and time gone agree. The stop watch and the
 * interval timer store no ticking state: their answers are worked out from the current time when
 * asked.
 */
#include <gtest/gtest.h>

#include "core/TIntervalTimer.h"
#include "core/TStopWatch.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::SetClock(&clock);
        Time::InitModule();
    }
    void TearDown() override {
        // The manual clock is destroyed with the fixture, so the global pointer must be released
        // first.
        os::SetClock(nullptr);
        Time::InitModule();
    }
    // Time gone is 0 at the first call, so "at(ms)" moves the clock to that time gone.
    void at(int64_t ms) { clock.now = origin + ms; }
    // Must match origin, or at() would be off by the difference.
    os::TManualClock clock{50000};
    int64_t origin = 50000;
};

TEST_F(TimeTest, TimeGoneStartsAtZeroAndCanBeSet) {
    clock.Advance(1234);
    // The 1234 ms before the first call do not count.
    EXPECT_EQ(Time::GetTimeGone(), 0);
    clock.Advance(10);
    EXPECT_EQ(Time::GetTimeGone(), 10);
    Time::SetTimeGone(5000);
    EXPECT_EQ(Time::GetTimeGone(), 5000);
    clock.Advance(1);
    EXPECT_EQ(Time::GetTimeGone(), 5001);
    // Counts from InitModule, 1234 + 10 + 1, and is not moved by SetTimeGone.
    EXPECT_EQ(Time::GetAppTimeGone(), 1245);
    // A base that happens to equal the unset marker keeps counting.
    Time::SetTimeGone(Time::MilliSecsLong());
    clock.Advance(5);
    // Had the base been taken as unset, this call would have started over at 0.
    EXPECT_GT(Time::GetTimeGone(), 5);
}

TEST_F(TimeTest, LongClockSurvivesTheThirtyTwoBitCounter) {
    // Walk across the sign change and the full wrap of the 32-bit view.
    const int64_t points[] = {2147483640LL, 2147483647LL, 2147483648LL, 2147483650LL,
                              4294967290LL, 4294967296LL, 4294967300LL, 6442450950LL};
    clock.now = points[0];
    Time::InitModule();
    int64_t previous = Time::MilliSecsLong();
    int64_t previousClock = points[0];
    for (int64_t p : points) {
        clock.now = p;
        const int64_t v = Time::MilliSecsLong();
        // Compares differences, so the offset of the long clock does not matter. The largest jump,
        // 2147483650 ms, exceeds a signed 32-bit value but stays below one full wrap.
        EXPECT_EQ(v - previous, p - previousClock) << p;
        previous = v;
        previousClock = p;
    }
}

TEST_F(TimeTest, SystemTimeFormats) {
    EXPECT_EQ(Time::GetSystemTime("%H:%M:%S").size(), 8u);
    // A result that is too long comes back as an empty string, not cut off.
    EXPECT_EQ(Time::GetSystemTime(std::string(260, 'a')), "");
}

TEST_F(TimeTest, StopWatch) {
    Time::GetTimeGone();
    TStopWatch never;
    EXPECT_EQ(never.GetTime(), 0);
    at(1000);
    TStopWatch w;
    w.Init();
    at(1500);
    w.Stop();
    at(2500);
    EXPECT_EQ(w.GetTime(), 500);
    w.Start();
    at(3000);
    // 500 ms before the stop plus 500 ms since the restart; the second spent stopped is left out.
    EXPECT_EQ(w.GetTime(), 1000);
    w.Start(); // running: no change
    EXPECT_EQ(w.GetTime(), 1000);
    TStopWatch fresh;
    fresh.Start(); // a never-started watch starts
    at(3100);
    EXPECT_EQ(fresh.GetTime(), 100);
}

TEST_F(TimeTest, IntervalTimerWindows) {
    Time::GetTimeGone();
    auto t = TIntervalTimer::Create(1000, 200);
    struct TCase {
        int64_t now;
        int doAction;
        int expired;
        int halftime;
    };
    // The interval is 1000 ms and the action window 200 ms. The action holds strictly between 1000
    // and 1200, expiry starts at 1200 itself, and halftime is half of both together, 600.
    const TCase cases[] = {
        {0, 0, 0, 0},    {599, 0, 0, 0},  {600, 0, 0, 1},  {1000, 0, 0, 1},
        {1001, 1, 0, 1}, {1199, 1, 0, 1}, {1200, 0, 1, 1}, {5000, 0, 1, 1},
    };
    for (const auto& c : cases) {
        at(c.now);
        EXPECT_EQ(t->doAction(), c.doAction) << c.now;
        EXPECT_EQ(t->isExpired(), c.expired) << c.now;
        EXPECT_EQ(t->reachedHalftime(), c.halftime) << c.now;
    }
    // The clock only moves forward: a fresh timer reset at 6000.
    at(6000);
    t->reset();
    // The numerator includes the action window, the denominator does not.
    EXPECT_FLOAT_EQ(t->getTimeGoneInPercents(), 1.0f - 1200.0f / 1000.0f);
    at(6250);
    // 250 ms after the reset: 1200 - 250 until expiry and 1000 - 250 until the action.
    EXPECT_DOUBLE_EQ(t->getTimeUntilExpire(), 950);
    EXPECT_DOUBLE_EQ(t->getTimeUntilAction(), 750);
    EXPECT_DOUBLE_EQ(t->getTimeUntilActionInPercents(), 0.25);
    EXPECT_FLOAT_EQ(t->getTimeGoneInPercents(), 1.0f - 950.0f / 1000.0f);
    at(7500);
    // Both shares stop at 1 once the time is over, while the time until expiry goes on below zero:
    // 7200 - 7500 = -300.
    EXPECT_FLOAT_EQ(t->getTimeGoneInPercents(), 1.0f);
    EXPECT_DOUBLE_EQ(t->getTimeUntilActionInPercents(), 1.0);
    EXPECT_DOUBLE_EQ(t->getTimeUntilExpire(), -300);
    // Expired from time 0 on: holds once now >= the action time.
    t->expire();
    // Minus one interval, so the action time falls at 0 on the clock and not at the moment of the
    // call.
    EXPECT_EQ(t->timer, -1000);
    EXPECT_EQ(t->isExpired(), 1);
}

TEST_F(TimeTest, ExpireCountsFromTimeZero) {
    Time::GetTimeGone();
    auto t = TIntervalTimer::Create(1000, 200);
    t->expire();
    at(199);
    // The action window still has to pass: the start at -1000 plus 1000 and 200 gives expiry at
    // 200.
    EXPECT_EQ(t->isExpired(), 0);
    at(200);
    EXPECT_EQ(t->isExpired(), 1);
}

TEST_F(TimeTest, IntervalTimerJitterAndZeroInterval) {
    Time::GetTimeGone();
    auto t = TIntervalTimer::Create(1000, 0, -100, 100);
    for (int i = 0; i < 50; ++i) {
        // Each reset draws a new offset between -100 and 100, so the interval is checked again
        // after each one.
        t->reset();
        EXPECT_GE(t->GetInterval(), 900);
        EXPECT_LE(t->GetInterval(), 1100);
    }
    t->SetRandomness(0, 0);
    t->SetInterval(0, 1);
    EXPECT_EQ(t->GetInterval(), 0);
    // A zero interval counts as complete, which avoids dividing by it.
    EXPECT_FLOAT_EQ(t->getTimeGoneInPercents(), 1.0f);
    EXPECT_DOUBLE_EQ(t->getTimeUntilActionInPercents(), 1.0);
}

// Game time supplies its own clock this way.
class TOwnClockTimer : public TIntervalTimer {
public:
    int64_t fake = 0;

protected:
    int64_t _GetTimeGone() override { return fake; }
};

TEST_F(TimeTest, IntervalTimerOnAnotherClock) {
    TOwnClockTimer t;
    t.fake = 10000;
    // Init runs on the finished object, so the start time already comes from the override; a call
    // made in the base constructor would not reach it.
    t.Init(100, 0);
    t.fake = 10100;
    EXPECT_EQ(t.isExpired(), 1);
    // Turning the clock back undoes the expiry, because it is compared afresh on each call and not
    // remembered.
    t.fake = 10099;
    EXPECT_EQ(t.isExpired(), 0);
}

} // namespace
