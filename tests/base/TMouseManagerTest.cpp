/*
 * Drives the mouse manager with scripted buttons, pointer, wheel and focus, one update per Step. A
 * press runs through hit, optionally down, then up, and the click is reported on the step that
 * returns to normal. Clicks that follow each other closely form a series, which closes once more
 * than 250 ms have passed since its last hit; single and double clicks are known only then. The
 * manager is shared between tests, so SetUp resets it and tests that change its settings put them
 * back.
 */
#include <gtest/gtest.h>

#include "TScriptedInput.h"
#include "base/TMouseManager.h"

namespace {

class TMouseManagerTest : public ::testing::Test, public TInputFixtureBase {
protected:
    void SetUp() override {
        // Resetting the shared manager keeps a press or an open click series of one test from
        // reaching the next.
        mouse = TMouseManager::GetInstance();
        mouse->ResetAll();
    }
    // One update step 33 ms after the previous one.
    void Step(int ms = 33) {
        clock.Advance(ms);
        mouse->Update();
    }
    TMouseManager* mouse = nullptr;
};

TEST_F(TMouseManagerTest, PressAndReleaseWithinOneStep) {
    input->Press(1);
    // The button is already up when the update runs. The press survives because the scripted
    // source counts hits separately until they are read.
    input->Release(1);
    Step();
    EXPECT_EQ(mouse->GetStatus(1), TMouseManager::STATE_HIT);
    EXPECT_EQ(mouse->isHit(1), 1);
    EXPECT_EQ(mouse->isClicked(1), 0);
    Step();
    EXPECT_EQ(mouse->GetStatus(1), TMouseManager::STATE_UP);
    EXPECT_EQ(mouse->isUp(1), 1);
    // Up is not yet a click; the click follows one step later, together with the normal state, and
    // lasts for that single step.
    EXPECT_EQ(mouse->isClicked(1), 0);
    Step();
    EXPECT_EQ(mouse->GetStatus(1), TMouseManager::STATE_NORMAL);
    EXPECT_EQ(mouse->isClicked(1), 1);
    EXPECT_EQ(mouse->isShortClicked(1), 1);
    Step();
    EXPECT_EQ(mouse->isClicked(1), 0);
    // Other buttons never moved.
    EXPECT_EQ(mouse->isNormal(2), 1);
    EXPECT_EQ(mouse->isNormal(3), 1);
}

TEST_F(TMouseManagerTest, HeldButtonGoesThroughDownAndCountsItsTime) {
    input->Press(2);
    Step();
    const int64_t hitAt = Now();
    EXPECT_EQ(mouse->isHit(2), 1);
    // Down time is measured from the hit step, so it starts at 0 there and reaches 5 * 33 = 165 ms
    // after the loop. Letting go sets it back to 0.
    EXPECT_EQ(mouse->GetDownTime(2), 0);
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_EQ(mouse->isDown(2), 1);
    }
    EXPECT_EQ(mouse->GetDownTime(2), Now() - hitAt);
    // The flags are indexed by button number, so button 2 is the third entry and entry 0 belongs
    // to no button.
    EXPECT_EQ(mouse->GetAllStatusDown(), (TMouseManager::Flags{0, 0, 1, 0}));
    input->Release(2);
    Step();
    EXPECT_EQ(mouse->isUp(2), 1);
    EXPECT_EQ(mouse->GetDownTime(2), 0);
    Step();
    EXPECT_EQ(mouse->isClicked(2), 1);
    EXPECT_EQ(mouse->GetAllStatusClicked(), (TMouseManager::Flags{0, 0, 1, 0}));
}

TEST_F(TMouseManagerTest, DoubleClickIsReportedWhenTheSeriesCloses) {
    auto click = [&] {
        input->Press(1);
        input->Release(1);
    };
    click();
    Step(); // hit
    const int64_t firstHit = Now();
    int reported = 0;
    int doubleSteps = 0;
    bool secondDone = false;
    int64_t secondHit = 0;
    for (int i = 0; i < 40; ++i) {
        // With 33 ms steps this first holds at 231 ms (198 is too early), so the second hit is
        // seen at 264 ms, close enough to join the series.
        if (!secondDone && Now() - firstHit >= 200) {
            click();
            secondDone = true;
        }
        Step();
        if (secondDone && secondHit == 0 && mouse->isHit(1))
            secondHit = Now();
        const int clicks = mouse->GetClicks(1);
        // GetClicks is nonzero only on the step that closes the series, so counting such steps
        // shows that the series is reported once.
        if (clicks) {
            ++reported;
            EXPECT_EQ(clicks, 2);
            // These two bounds pin the report to the first step past the window: 231 ms after the
            // second hit is too early, 264 ms is right.
            EXPECT_GT(Now(), secondHit + 250);
            EXPECT_LE(Now() - 33, secondHit + 250) << "reported late";
        }
        if (mouse->isDoubleClicked(1, 1)) {
            ++doubleSteps;
            EXPECT_EQ(mouse->GetAllStatusDoubleClicked(), (TMouseManager::Flags{0, 1, 0, 0}));
        }
        // With 0 as the second argument the query stays silent through the whole run, even on the
        // step where the same query with 1 answers.
        EXPECT_EQ(mouse->isDoubleClicked(1, 0), 0);
        // Two clicks must not also pass as a single one, neither while the series is open nor when
        // it closes.
        EXPECT_EQ(mouse->isSingleClicked(1), 0);
    }
    EXPECT_NE(secondHit, 0);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(doubleSteps, 1);
}

TEST_F(TMouseManagerTest, SingleClickSeriesCloses) {
    input->Press(1);
    input->Release(1);
    int singles = 0;
    // 15 steps cover 495 ms, enough for the window after the hit to run out. The sum also fails if
    // the single click were reported on more than one step.
    for (int i = 0; i < 15; ++i) {
        Step();
        singles += mouse->isSingleClicked(1);
    }
    EXPECT_EQ(singles, 1);
}

TEST_F(TMouseManagerTest, LongAndShortClicks) {
    struct Case {
        int holdMs;
        // Holding 300 ms stays short and 500 ms is long, so the limit lies between the two.
        int longClick;
    } cases[] = {{500, 1}, {300, 0}, {1200, 1}};
    for (const auto& c : cases) {
        mouse->ResetAll();
        input->Press(1);
        Step();
        clock.Advance(c.holdMs);
        input->Release(1);
        // A step of 0 ms keeps the hold at exactly holdMs; a normal step would add 33 ms to it.
        Step(0); // down -> up
        int clicked = 0, longClicked = 0, shortClicked = 0;
        // The queries run before the step, so the three passes see the up state, the click and the
        // step after it. Only the middle one may report.
        for (int i = 0; i < 3; ++i) {
            clicked += mouse->isClicked(1);
            longClicked += mouse->isLongClicked(1);
            shortClicked += mouse->isShortClicked(1);
            EXPECT_EQ(mouse->GetAllStatusLongClicked()[1], mouse->isLongClicked(1));
            Step();
        }
        EXPECT_EQ(clicked, 1) << c.holdMs;
        EXPECT_EQ(longClicked, c.longClick) << c.holdMs;
        // A click is either long or short, never both and never neither.
        EXPECT_EQ(shortClicked, 1 - c.longClick) << c.holdMs;
    }
}

TEST_F(TMouseManagerTest, LongClickModeOffReportsOnlyClicks) {
    mouse->_longClickModeEnabled = 0;
    input->Press(1);
    Step();
    clock.Advance(800);
    input->Release(1);
    Step();
    Step();
    // Held for 833 ms, which would be a long click with the mode on; it now arrives as a plain
    // click.
    EXPECT_EQ(mouse->isClicked(1), 1);
    EXPECT_EQ(mouse->isLongClicked(1), 0);
    // The setting lives in the shared manager, so later tests would run without long clicks if it
    // stayed off.
    mouse->_longClickModeEnabled = 1;
}

TEST_F(TMouseManagerTest, DisabledButtonKeepsRunningButReportsNothing) {
    mouse->Disable(1);
    input->Press(1);
    input->Release(1);
    int hits = 0, clicks = 0, singles = 0;
    // Long enough for the click series to close, so a single click would have shown up too.
    for (int i = 0; i < 15; ++i) {
        Step();
        hits += mouse->isHit(1);
        clicks += mouse->isClicked(1);
        singles += mouse->isSingleClicked(1);
        if (i == 0) {
            // GetStatus still gives the raw state; only the is... queries are silenced by Disable.
            EXPECT_EQ(mouse->GetStatus(1), TMouseManager::STATE_HIT);
        }
    }
    EXPECT_EQ(hits + clicks + singles, 0);
    mouse->Enable(1);
    input->Press(1);
    Step();
    // Enabling takes effect for the next press and also leaves the shared manager usable for other
    // tests.
    EXPECT_EQ(mouse->isHit(1), 1);
}

TEST_F(TMouseManagerTest, PositionsAreTakenFromTheSource) {
    input->x = 100;
    input->y = 200;
    input->Press(1);
    Step();
    auto hit = mouse->GetHitPosition(1);
    // The position is a pointer that is null when no hit is on record, so it is checked before it
    // is read.
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->x, 100);
    EXPECT_FLOAT_EQ(hit->y, 200);
    input->x = 150;
    input->y = 250;
    Step();
    EXPECT_FLOAT_EQ(mouse->GetX(), 150);
    EXPECT_FLOAT_EQ(mouse->GetPosition().y, 250);
    EXPECT_FLOAT_EQ(mouse->lastPos.x, 150);
    input->Release(1);
    Step();
    Step();
    ASSERT_TRUE(mouse->isClicked(1));
    auto click = mouse->GetClickPosition(1);
    ASSERT_NE(click, nullptr);
    // The click position is where the pointer was at the end, 150, and not where the press began
    // at 100.
    EXPECT_FLOAT_EQ(click->x, 150);
    // A second hit of the same series remembers the first one.
    input->x = 160;
    // Four steps, or 132 ms, after the first hit, so the 250 ms window is still open and this hit
    // joins the series.
    input->Press(1);
    Step();
    EXPECT_FLOAT_EQ(mouse->_lastHitPosition[1]->x, 100);
    EXPECT_FLOAT_EQ(mouse->GetHitPosition(1)->x, 160);
    // Once the series is over the positions are gone.
    input->Release(1);
    for (int i = 0; i < 15; ++i)
        Step();
    EXPECT_EQ(mouse->GetHitPosition(1), nullptr);
    EXPECT_EQ(mouse->GetClickPosition(1), nullptr);
}

TEST_F(TMouseManagerTest, WheelMovementIsPreviousMinusCurrent) {
    struct Case {
        int wheel, moved;
    } cases[] = {{0, 0}, {-1, 1}, {-3, 2}, {-3, 0}, {2, -5}};
    // The rows depend on their order, since each movement is measured against the wheel value of
    // the row before: from -3 to 2 gives -3 - 2 = -5.
    for (const auto& c : cases) {
        input->z = c.wheel;
        Step();
        EXPECT_EQ(mouse->GetScrollwheelMovement(), c.moved) << c.wheel;
    }
}

TEST_F(TMouseManagerTest, FocusLossResetsButtonsAndLeavesNoStaleHit) {
    input->Press(1);
    Step();
    Step();
    ASSERT_EQ(mouse->isDown(1), 1);
    input->suspended = 1;
    input->z = 4;
    // Presses that arrive while away must not show up later.
    input->Press(3);
    Step();
    EXPECT_EQ(input->mouseFlushes, 1);
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(mouse->isNormal(b), 1) << b;
    // The wheel went from 0 to 4 while away, yet no movement is reported.
    EXPECT_EQ(mouse->GetScrollwheelMovement(), 0);
    Step();
    Step();
    // Staying away for further steps must not flush again.
    EXPECT_EQ(input->mouseFlushes, 1);
    input->suspended = 0;
    int hits = 0, clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        for (int b = 1; b <= 3; ++b) {
            hits += mouse->isHit(b);
            clicks += mouse->isClicked(b);
        }
    }
    // The flush emptied both the hit counters and the held buttons of the source, so neither the
    // held button 1 nor the press of button 3 comes back as a fresh hit.
    EXPECT_EQ(hits + clicks, 0);
    // The next loss flushes again.
    input->suspended = 1;
    Step();
    EXPECT_EQ(input->mouseFlushes, 2);
}

TEST_F(TMouseManagerTest, ResetKeyLetsOnlyOneConsumerHandleAClick) {
    input->Press(1);
    input->Release(1);
    // Three steps bring the button through hit and up to the click.
    Step();
    Step();
    Step();
    ASSERT_EQ(mouse->isClicked(1), 1);
    mouse->ResetClicked(1);
    EXPECT_EQ(mouse->isClicked(1), 0);
    mouse->ResetLongClicked(1, 1);
    // Clearing the hit time also ends the wait for further clicks, since 0 stands for no hit.
    EXPECT_EQ(mouse->_keyHitTime[1], 0);
    // Series closed by hand: the clicks are reported at once.
    EXPECT_EQ(mouse->GetClicks(1), 1);
    // Drops the rest of the series, its count and its positions, so a second consumer finds
    // nothing to handle.
    mouse->ResetKey(1);
    EXPECT_EQ(mouse->GetClicks(1), 0);
    EXPECT_EQ(mouse->GetHitPosition(1), nullptr);
}

TEST_F(TMouseManagerTest, FirstClickIsSwallowedUntilThePointerMovesAway) {
    mouse->_ignoreFirstClick = 1;
    // Plays one complete press and release at x and returns whether it came out as a click in its
    // final step.
    auto clickAt = [&](float x) {
        input->x = x;
        input->Press(1);
        Step();
        EXPECT_EQ(mouse->isDown(1), 0);
        Step();
        input->Release(1);
        Step();
        Step();
        return mouse->isClicked(1);
    };
    EXPECT_EQ(clickAt(100), 0);
    EXPECT_EQ(mouse->_hasIgnoredFirstClick[1], 1);
    // The second click at the same place passes, because the flag of the first one is still set.
    EXPECT_EQ(clickAt(100), 1);
    // Moving farther than the swipe distance re-arms the swallowing.
    input->x = 100 + mouse->_minSwipeDistance + 5;
    Step();
    // The flag is dropped by the movement alone, without a button being touched.
    EXPECT_EQ(mouse->_hasIgnoredFirstClick[1], 0);
    EXPECT_EQ(clickAt(input->x), 0);
    // Restored because other tests share this manager and expect their first click to count.
    mouse->_ignoreFirstClick = 0;
}

TEST_F(TMouseManagerTest, ButtonsOutsideTheRangeAreRefused) {
    // Buttons run from 1 to 3. Button 0 is refused although the count of 4 includes its slot.
    for (int b : {-1, 0, 4, 100}) {
        EXPECT_EQ(mouse->isHit(b), 0);
        EXPECT_EQ(mouse->GetStatus(b), 0);
        EXPECT_EQ(mouse->GetHitPosition(b), nullptr);
        mouse->ResetKey(b);
        mouse->Disable(b);
    }
    EXPECT_EQ(mouse->GetButtonCount(), 4);
}

} // namespace
