/*
 * Checks how a floating text moves, waits and dies, in a real window and on a clock the test
 * drives. Starting a movement fixes its duration from the distance and the window's diagonal;
 * Update then sits out any lifetime, moves the text, and on arrival begins a death of 750 ms.
 * Advancing the clock changes nothing on the text until Update runs, so the tests pair the two and
 * probe the last millisecond before each change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TextDisplayFixture.h"
#include "game/GameTime.h"
#include "game/TInterpolation.h"
#include "game/TTextEntity.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"

namespace {

std::shared_ptr<TTextEntity> TextAt(float x, float y, const std::string& value = "250") {
    auto t = std::make_shared<TTextEntity>();
    t->value = value;
    t->area.SetXY(x, y);
    return t;
}

// Runs update steps of `step` ms until the text is removed; returns the time taken.
int64_t RunUntilDead(TTextEntity& t, os::TManualClock& clock, int step, int64_t limit) {
    int64_t gone = 0;
    // The result is a multiple of step. Getting limit back can mean the text is still alive, so
    // callers that care also check IsAlive.
    while (t.IsAlive() && gone < limit) {
        clock.Advance(step);
        gone += step;
        t.Update();
    }
    return gone;
}

} // namespace

TEST_F(TextDisplayTest, GuidAndDefaults) {
    auto t = std::make_shared<TTextEntity>();
    EXPECT_EQ(t->GetGUID(), "textentity-" + std::to_string(t->GetID()));
    EXPECT_EQ(t->GetMovementDurationBase(), 2000);
    EXPECT_EQ(t->states, TTextEntity::STATE_NORMAL);
    EXPECT_EQ(t->GetFont(), GetBitmapFontManager().Get("default", -1, -1));
}

// Durations follow the real window's diagonal: the same distance takes
// longer in a smaller window.
TEST_F(TextDisplayTest, MovementDurationFollowsTheWindowDiagonal) {
    // The expected value is base * distance / diagonal, cut to whole ms. At 1920x1080 the diagonal
    // is about 2202.9, so 220 pixels at base 2000 give 199.7, stored as 199; at 960x540 the
    // diagonal halves and the result is 399.
    struct Case {
        int w, h;
        float dx, dy;
        int base, expected;
    } cases[] = {
        {1920, 1080, 220, 0, 2000, 199},  {1920, 1080, 0, 0, 2000, 0},   {1920, 1080, 1101.5f, 0, 500, 250},
        {960, 540, 1101.5f, 0, 500, 500}, {960, 540, 220, 0, 2000, 399}, {1920, 1080, 1920, 1080, 2000, 2000},
    };
    for (const auto& c : cases) {
        // Must come before the movement starts, since the duration is worked out then from the
        // window open at that time.
        Open(c.w, c.h);
        auto t = TextAt(100, 100);
        t->movementDurationBase = c.base;
        t->StartAutoMovementToPosition(TVec2D::Create(100 + c.dx, 100 + c.dy));
        EXPECT_EQ(t->anim_duration, c.expected) << c.w << "x" << c.h << " " << c.dx << "," << c.dy;
        EXPECT_EQ(t->HasState(TTextEntity::STATE_AUTO_MOVEMENT), 1);
    }
}

TEST_F(TextDisplayTest, FlightEasesOutThenDiesAfterArrival) {
    Open(1920, 1080);
    auto t = TextAt(500, 600);
    t->StartAutoMovementToPosition(TVec2D::Create(500, 380));
    ASSERT_EQ(t->anim_duration, 199);

    // Advances are relative: the updates fall at 0, 100, 198, 199 and 499 ms. At 198 the text is
    // still moving; at 199 it lands exactly on 380 and starts dying in the same update.
    struct Step {
        int advance;
        float y;
        int moving, dying;
    } steps[] = {
        {0, 600, 1, 0},
        // CircOut at 100/199: truncated towards zero.
        {100, 600 + std::trunc(static_cast<float>(TInterpolation::CircOut(0, -220, 100.0f / 199.0f, 1))), 1,
         0},
        {98, 600 + std::trunc(static_cast<float>(TInterpolation::CircOut(0, -220, 198.0f / 199.0f, 1))), 1,
         0},
        {1, 380, 0, 1},
        {300, 380, 0, 1},
    };
    for (const auto& s : steps) {
        Advance(s.advance);
        t->Update();
        EXPECT_FLOAT_EQ(t->area.GetY(), s.y);
        EXPECT_FLOAT_EQ(t->area.GetX(), 500);
        EXPECT_EQ(t->HasState(TTextEntity::STATE_AUTO_MOVEMENT), s.moving);
        EXPECT_EQ(t->HasState(TTextEntity::STATE_DYING), s.dying);
        EXPECT_EQ(t->IsAlive(), 1);
    }
    // 300 ms of dying have already passed in the last step, so this makes 749 of 750.
    Advance(449);
    t->Update();
    EXPECT_EQ(t->IsAlive(), 1);
    Advance(1);
    t->Update();
    EXPECT_EQ(t->IsAlive(), 0);
}

// A target at the text's own position has no duration: it arrives at the
// next update instead of computing 0/0.
TEST_F(TextDisplayTest, ZeroDurationArrivesAtTheNextUpdate) {
    auto t = TextAt(40, 50);
    t->StartAutoMovementToPosition(TVec2D::Create(40, 50));
    ASSERT_EQ(t->anim_duration, 0);
    t->Update();
    EXPECT_FLOAT_EQ(t->area.GetX(), 40);
    EXPECT_FLOAT_EQ(t->area.GetY(), 50);
    EXPECT_EQ(t->HasState(TTextEntity::STATE_DYING), 1);
    // Dying began in the update above, so 75 steps of 10 ms give exactly 750.
    EXPECT_EQ(RunUntilDead(*t, clock, 10, 5000), 750);
}

TEST_F(TextDisplayTest, LifetimeDelaysTheWholeFlight) {
    Open(1920, 1080);
    auto t = TextAt(960, 540, "Level 3");
    t->SetLifetime(2500);
    t->StartAutoMovementToPosition(TVec2D::Create(960, 320));
    const int duration = t->anim_duration;
    ASSERT_EQ(duration, 199);
    // Update runs before Advance, so the last check is at exactly 2500 ms and the text is still
    // waiting: the lifetime ends only once it has been exceeded.
    for (int gone = 0; gone <= 2500; gone += 100) {
        t->Update();
        ASSERT_FLOAT_EQ(t->area.GetY(), 540) << gone;
        ASSERT_EQ(t->HasState(TTextEntity::STATE_HAS_LIFETIME), 1) << gone;
        Advance(100);
    }
    // 2600 ms gone: waiting ends, the flight starts now.
    t->Update();
    EXPECT_EQ(t->HasState(TTextEntity::STATE_HAS_LIFETIME), 0);
    EXPECT_FLOAT_EQ(t->area.GetY(), 540);
    // The flight is timed from the update that ended the wait, at 2600 ms, not from the call that
    // requested it; otherwise the text would have arrived long ago.
    Advance(duration - 1);
    t->Update();
    EXPECT_EQ(t->HasState(TTextEntity::STATE_AUTO_MOVEMENT), 1);
    Advance(1);
    t->Update();
    EXPECT_FLOAT_EQ(t->area.GetY(), 320);
    EXPECT_EQ(t->HasState(TTextEntity::STATE_DYING), 1);

    t->SetLifetime(0);
    EXPECT_EQ(t->lifeTime, 0);
    EXPECT_EQ(t->HasState(TTextEntity::STATE_HAS_LIFETIME), 0);
}

TEST_F(TextDisplayTest, TextWithoutMovementStaysForever) {
    auto t = TextAt(10, 10);
    // Getting the full limit back means that no step removed the text.
    EXPECT_EQ(RunUntilDead(*t, clock, 1000, 60000), 60000);
    EXPECT_EQ(t->IsAlive(), 1);
    EXPECT_FLOAT_EQ(t->area.GetX(), 10);
}

TEST_F(TextDisplayTest, DeathProgress) {
    auto t = TextAt(0, 0);
    EXPECT_FLOAT_EQ(t->GetDeathProgress(), 0.0f);
    t->Die();
    struct Step {
        int advance;
        float progress;
    } steps[] = {{0, 0.0f}, {375, 0.5f}, {375, 1.0f}, {1000, 1.0f}};
    for (const auto& s : steps) {
        Advance(s.advance);
        EXPECT_FLOAT_EQ(t->GetDeathProgress(), s.progress);
    }
    // This text never went through Die, so its progress of 1 comes from alive being 0, not from
    // elapsed time.
    auto dead = TextAt(0, 0);
    dead->alive = 0;
    EXPECT_FLOAT_EQ(dead->GetDeathProgress(), 1.0f);
}
