/*
 * Drives TDeltaTimer with a clock moved by hand, so step counts, rates and averages do not depend
 * on the machine's speed. The fixture hangs counters on the timer's update, system-update and
 * render callbacks; a typical test sets the rates with Init, advances the clock through RunFor and
 * compares the counters with rate times seconds. Where an exact state matters, tests write the
 * accumulator or the last loop time directly. The clock is installed before Time is initialised.
 */
#include <gtest/gtest.h>

#include "core/TDeltaTimer.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"

namespace {

class DeltaTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::SetClock(&clock);
        Time::InitModule();
        Time::GetTimeGone();
        timer.SetUpdateFunc([this] { ++updates; });
        timer.SetSystemUpdateFunc([this] { ++systemUpdates; });
        timer.SetRenderFunc([this] { ++renders; });
    }
    // The clock is a fixture member, so the pointer given to os::SetClock is withdrawn before the
    // fixture is destroyed.
    void TearDown() override {
        os::SetClock(nullptr);
        Time::InitModule();
    }
    // Runs loops of `stepMs` each (the clock moves before every loop) for `totalMs`.
    void RunFor(int totalMs, int stepMs) {
        // Rounds up to whole steps: 10000 ms in steps of 7 makes 1429 loops and moves the clock
        // 10003 ms.
        for (int t = 0; t < totalMs; t += stepMs) {
            clock.Advance(stepMs);
            timer.Loop();
        }
    }
    os::TManualClock clock{777};
    TDeltaTimer timer; // a private timer, not the process-wide one
    int updates = 0, systemUpdates = 0, renders = 0;
};

TEST_F(DeltaTimerTest, RatesAreStepLengths) {
    struct TCase {
        int n;
        float length;
    };
    const TCase cases[] = {{30, 1.0f / 30}, {60, 1.0f / 60}, {1, 1.0f}};
    for (const auto& c : cases) {
        timer.SetUpdateRate(c.n);
        EXPECT_FLOAT_EQ(timer._updateRate, c.length);
        EXPECT_FLOAT_EQ(timer.GetDelta(), c.length);
    }
    timer.SetRenderRate(-1);
    EXPECT_FLOAT_EQ(timer._renderRate, -1.0f);
    EXPECT_EQ(timer.HasLimitedFPS(), 0);
    timer.SetRenderRate(30);
    EXPECT_EQ(timer.HasLimitedFPS(), 1);
    // A new timer starts at 60 updates, unlimited rendering, 60 system updates.
    TDeltaTimer fresh;
    EXPECT_FLOAT_EQ(fresh._updateRate, 1.0f / 60);
    EXPECT_FLOAT_EQ(fresh._renderRate, -1.0f);
    EXPECT_FLOAT_EQ(fresh._timeFactor, 1.0f);
}

TEST_F(DeltaTimerTest, StepsPerSecond) {
    struct TCase {
        int stepMs;
    };
    for (const TCase c : {TCase{1}, TCase{7}, TCase{16}, TCase{50}}) {
        timer.Init(30, -1, 60);
        updates = systemUpdates = renders = 0;
        RunFor(10000, c.stepMs);
        EXPECT_NEAR(updates, 300, 2) << c.stepMs;
        EXPECT_NEAR(systemUpdates, 600, 3) << c.stepMs;
        // Unlimited rendering: one render per loop.
        EXPECT_EQ(renders, 10000 / c.stepMs + (10000 % c.stepMs ? 1 : 0)) << c.stepMs;
        EXPECT_NEAR(timer.currentUPS, 30, 1) << c.stepMs;
        EXPECT_NEAR(timer.currentSUPS, 60, 1) << c.stepMs;
        // A statistics second closes with the first loop that reaches 1000 ms: steps of 7 ms need
        // 143 loops (1001 ms), hence the rounding up.
        EXPECT_EQ(timer.currentFPS, 1000 / c.stepMs + (1000 % c.stepMs ? 1 : 0)) << c.stepMs;
    }
}

TEST_F(DeltaTimerTest, StallCatchUpIsCappedButStatisticsCountIt) {
    timer.Init(30, -1, 60);
    RunFor(500, 10);
    const int before = updates;
    const int fpsBefore = timer.currentFPS;
    clock.Advance(2000);
    timer.Loop();
    // The 2000 ms stall is cut to 250 ms, which is 7.5 steps at 30 per second; the remainder
    // already in the accumulator decides between 7 and 8.
    EXPECT_LE(updates - before, 8);
    EXPECT_GE(updates - before, 7);
    EXPECT_EQ(timer._lastLoopTime, 250);
    // The full 2 s went into the statistics second: published once, not twice.
    EXPECT_EQ(timer._secondGone, 0);
    EXPECT_NE(timer.currentFPS, fpsBefore);
}

// A step needs more than its own length in the accumulator: 0.25 s against a 0.25 s step gives
// none, and one further millisecond gives exactly one.
TEST_F(DeltaTimerTest, EqualAccumulatorDoesNotStep) {
    timer.Init(4, -1, 4); // 0.25 s is exact in binary
    timer._updateAccumulator = 0.0f;
    timer._lastLoopTime = 250;
    timer.RunUpdate();
    EXPECT_EQ(updates, 0);
    timer._lastLoopTime = 1;
    timer.RunUpdate();
    EXPECT_EQ(updates, 1);
}

TEST_F(DeltaTimerTest, NonPositiveRatesNeverStep) {
    for (int n : {0, -1, -30}) {
        timer.Init(n, -1, n);
        updates = systemUpdates = 0;
        RunFor(1000, 10); // an endless catch-up loop would hang here
        EXPECT_EQ(updates, 0) << n;
        EXPECT_EQ(systemUpdates, 0) << n;
    }
    // A render rate of 0 means no drawing at all, unlike -1, which draws in every loop.
    timer.Init(30, 0, 60);
    renders = 0;
    RunFor(1000, 10);
    EXPECT_EQ(renders, 0);
}

TEST_F(DeltaTimerTest, LimitedRenderRateRendersAtThatRateAndSleeps) {
    timer.Init(30, 30, 60);
    clock.sleeps = 0;
    RunFor(3000, 5);
    EXPECT_NEAR(renders, 90, 10);
    EXPECT_GT(clock.sleeps, 0);
    clock.sleeps = 0;
    timer.Init(30, -1, 60);
    RunFor(100, 5);
    EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(DeltaTimerTest, UnsetStepFunctionsAreSkipped) {
    TDeltaTimer bare;
    bare.Init(30, -1, 60);
    for (int i = 0; i < 100; ++i) {
        clock.Advance(10);
        bare.Loop();
    }
    // The run lasts exactly one second, so the sum accepts the steps whether they stand in the
    // running count or in the published one.
    EXPECT_GT(bare.timesUpdated + bare.currentUPS, 0);
}

TEST_F(DeltaTimerTest, TweenResults) {
    timer.Init(30, -1, 60);
    // The tween is the accumulator as a share of the step, here 0.995. With the last argument 1, a
    // value this close to the end snaps to 10; with 0 it stays at 9.95. Halfway through a step the
    // same flag changes nothing.
    timer._updateAccumulator = timer._updateRate * 0.995f;
    EXPECT_NEAR(timer.GetTween(), 0.995f, 1e-5);
    EXPECT_FLOAT_EQ(timer.GetTweenResult(10, 0, 1), 10.0f);
    EXPECT_NEAR(timer.GetTweenResult(10, 0, 0), 9.95f, 1e-4);
    timer._updateAccumulator = timer._updateRate * 0.5f;
    EXPECT_NEAR(timer.GetTweenResult(10, 0, 1), 5.0f, 1e-4);
}

TEST_F(DeltaTimerTest, LoopTimeAverageIsTheTimeSpentInsideTheLoops) {
    timer.Init(30, -1, 60);
    EXPECT_FLOAT_EQ(timer.GetLoopTimeAverage(), 0.0f) << "no loop yet";
    // Drawing is the only work, and it takes `drawMs` of each 10 ms loop.
    int drawMs = 4;
    // Captures drawMs by reference, so later assignments change the cost of drawing. The timer
    // outlives this local, so it must not loop after the test body ends.
    timer.SetRenderFunc([&] {
        ++renders;
        clock.Advance(drawMs);
    });
    auto loops = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(10 - drawMs);
            timer.Loop();
        }
    };
    loops(20);
    EXPECT_FLOAT_EQ(timer.GetLoopTimeAverage(), 4.0f);
    drawMs = 8;
    loops(20);
    // Twenty loops of 4 ms and twenty of 8 ms: (80 + 160) / 40 = 6.
    EXPECT_FLOAT_EQ(timer.GetLoopTimeAverage(), 6.0f);
    // Each statistics second starts again from the last second's average.
    loops(100);
    EXPECT_NEAR(timer.GetLoopTimeAverage(), 8.0f, 0.5f);
    timer.Reset();
    clock.Advance(12);
    EXPECT_FLOAT_EQ(timer.GetCurrentLoopTime(), 12.0f);
}

TEST_F(DeltaTimerTest, TheTimeFactorRunsUpdatesFasterButCountsWallClockSeconds) {
    struct TCase {
        float factor;
        int updatesIn10s;
    };
    // Expected updates are 30 * 10 * factor. Zero and negative factors run at normal speed: 300,
    // not the 150 of the row before them.
    const TCase cases[] = {{1.0f, 300}, {4.0f, 1200}, {0.5f, 150}, {0.0f, 300}, {-3.0f, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        timer.Init(30, -1, 60);
        timer.SetTimeFactor(c.factor);
        updates = systemUpdates = renders = 0;
        RunFor(10000, 16);
        EXPECT_NEAR(updates, c.updatesIn10s, 3);
        // Input (system updates) and drawing keep the wall clock's pace.
        EXPECT_NEAR(systemUpdates, 600, 3);
        EXPECT_EQ(renders, (10000 + 15) / 16) << "one per loop";
        EXPECT_NEAR(timer.currentUPS, c.updatesIn10s / 10, 2);
        EXPECT_NEAR(timer.currentSUPS, 60, 1);
    }
    // A stall still owes at most 250 ms of wall time, in play at that speed.
    timer.Init(30, -1, 60);
    timer.SetTimeFactor(4.0f);
    RunFor(500, 10);
    const int before = updates;
    clock.Advance(2000);
    timer.Loop();
    // 250 ms at four times the speed is 1 s of play, or 30 steps, give or take one for the
    // accumulator's remainder.
    EXPECT_LE(updates - before, 31);
    EXPECT_GE(updates - before, 29);
}

} // namespace
