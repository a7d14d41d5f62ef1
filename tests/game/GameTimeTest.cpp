#include <gtest/gtest.h>

#include "ClockFixture.h"
#include "core/TDeltaTimer.h"
#include "game/TGameTimeIntervalTimer.h"

class GameTimeTest : public ClockTest {};

TEST_F(GameTimeTest, FollowsTheRealClockWithTheDefaultFactor) {
    const int64_t start = Time::MilliSecsLong();
    EXPECT_EQ(GameTime::MilliSecs(), start);
    Advance(40);
    EXPECT_EQ(GameTime::MilliSecs(), start + 40);
    GameTime::Update();
    EXPECT_EQ(GameTime::MilliSecs(), start + 40);
    // The reading spans updates: 40 + 1000 + 5 gives 1045.
    Advance(1000);
    GameTime::Update();
    Advance(5);
    EXPECT_EQ(GameTime::MilliSecs(), start + 1045);
}

// Here Update, not a reading, is the first to touch game time after the reset, and it has to pick
// up the clock's current time.
TEST_F(GameTimeTest, UpdateBeforeAnyReadingTakesTheTime) {
    const int64_t start = Time::MilliSecsLong();
    GameTime::Update();
    EXPECT_EQ(GameTime::MilliSecs(), start);
}

// A slowed clock advances by the scaled time and keeps it across updates
// (it must not snap back to real time at each update).
TEST_F(GameTimeTest, SpeedFactorScalesWithoutJumps) {
    const int64_t start = GameTime::MilliSecs();
    GameTime::SetSpeedFactor(0.5f);
    Advance(100);
    EXPECT_EQ(GameTime::MilliSecs(), start + 50);
    GameTime::Update();
    EXPECT_EQ(GameTime::MilliSecs(), start + 50);
    Advance(100);
    EXPECT_EQ(GameTime::MilliSecs(), start + 100);
    // A new factor counts only from the moment it is set. The 100 ms gained so far stay, and the
    // next 10 ms count in full, giving 110.
    GameTime::SetSpeedFactor(1.0f);
    EXPECT_EQ(GameTime::MilliSecs(), start + 100);
    Advance(10);
    EXPECT_EQ(GameTime::MilliSecs(), start + 110);
    // A negative factor must not turn time back: 500 ms later the reading is still 110.
    GameTime::SetSpeedFactor(-3.0f);
    Advance(500);
    EXPECT_EQ(GameTime::MilliSecs(), start + 110);
}

// A pause holds the clock through updates and through a change of speed;
// after it the clock goes on from where it stood, at the speed chosen before.
TEST_F(GameTimeTest, PauseHoldsTheClockAndResumesWithoutAJump) {
    const int64_t start = GameTime::MilliSecs();
    GameTime::SetSpeedFactor(0.5f);
    Advance(100);
    GameTime::SetPaused(1);
    EXPECT_EQ(GameTime::IsPaused(), 1);
    struct Step {
        int advance;
        bool update;
    } steps[] = {{1000, false}, {0, true}, {4000, true}, {33, false}};
    for (const auto& s : steps) {
        Advance(s.advance);
        if (s.update)
            GameTime::Update();
        EXPECT_EQ(GameTime::MilliSecs(), start + 50);
    }
    // Pausing twice changes nothing, and pauses are not counted: the single SetPaused(0) below
    // ends both.
    GameTime::SetPaused(1);
    EXPECT_EQ(GameTime::MilliSecs(), start + 50);
    GameTime::SetPaused(0);
    EXPECT_EQ(GameTime::IsPaused(), 0);
    EXPECT_EQ(GameTime::MilliSecs(), start + 50);
    EXPECT_EQ(GameTime::GetSpeedFactor(), 0.5f);
    // The factor 0.5 still applies after the pause: 100 ms add 50, and the 20 ms below add 10.
    Advance(100);
    EXPECT_EQ(GameTime::MilliSecs(), start + 100);
    GameTime::Update();
    Advance(20);
    EXPECT_EQ(GameTime::MilliSecs(), start + 110);
    // Reset ends a pause too.
    GameTime::SetPaused(1);
    GameTime::Reset();
    EXPECT_EQ(GameTime::IsPaused(), 0);
}

TEST_F(GameTimeTest, IntervalTimerMeasuresGameTime) {
    auto timer = TGameTimeIntervalTimer::Create(1000, 200);
    EXPECT_EQ(timer->timer, GameTime::MilliSecs());
    // The elapsed times add up to 999, 1000, 1001, 1199, 1200 and 1700. The action begins only
    // after the full 1000 ms, so not at 1000 itself, and lasts until 1200, where the timer counts
    // as expired instead.
    struct Step {
        int advance;
        int action, expired;
    } steps[] = {{999, 0, 0}, {1, 0, 0}, {1, 1, 0}, {198, 1, 0}, {1, 0, 1}, {500, 0, 1}};
    int gone = 0;
    for (const auto& s : steps) {
        Advance(s.advance);
        gone += s.advance;
        EXPECT_EQ(timer->doAction(), s.action) << gone;
        EXPECT_EQ(timer->isExpired(), s.expired) << gone;
    }
    timer->reset();
    EXPECT_EQ(timer->isExpired(), 0);
    EXPECT_DOUBLE_EQ(timer->getTimeUntilAction(), 1000.0);
}

TEST_F(GameTimeTest, IntervalTimerStandsStillWithTheGameClock) {
    auto timer = TGameTimeIntervalTimer::Create(100);
    // At factor 0 the 10000 ms do not count, so the timer still has its whole 100 ms to go and
    // expires exactly when they have passed at normal speed.
    GameTime::SetSpeedFactor(0.0f);
    Advance(10000);
    EXPECT_EQ(timer->isExpired(), 0);
    GameTime::SetSpeedFactor(1.0f);
    Advance(100);
    EXPECT_EQ(timer->isExpired(), 1);
}

// The developer switch for the game's speed: the game clock and the update
// steps of the process-wide delta timer both run at that speed; nonsense
// factors mean the normal speed.
TEST_F(GameTimeTest, GameSpeedRunsTheClockAndTheUpdateStepsAlike) {
    TDeltaTimer& timer = TDeltaTimer::GetInstance();
    struct TCase {
        float factor;
        int gameMsPer100;
    };
    const TCase cases[] = {{4.0f, 400}, {0.5f, 50}, {0.0f, 100}, {-2.0f, 100}, {1.0f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        GameTime::SetGameSpeed(c.factor);
        const int64_t start = GameTime::MilliSecs();
        Advance(100);
        EXPECT_EQ(GameTime::MilliSecs() - start, c.gameMsPer100);
        EXPECT_FLOAT_EQ(timer.GetTimeFactor(), static_cast<float>(c.gameMsPer100) / 100.0f);
    }
}
