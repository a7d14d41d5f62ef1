/*
 * Drives the key manager and the key wrapper through scripted key states and a clock that moves
 * only on request. A test sets entries of the scripted key array, calls Step to advance the clock
 * and run one manager update, then queries the result. The wrapper has no update of its own here:
 * it is asked after a step, or is handed a state directly. Both objects come from GetInstance and
 * outlive a single test, so SetUp resets them before each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TScriptedInput.h"
#include "base/TKeyManager.h"
#include "base/TKeyWrapper.h"

namespace {

// Key codes double as indexes into the 256-entry scripted key array.
constexpr int ESC = 27;
constexpr int F12 = 123;

class TKeyManagerTest : public ::testing::Test, public TInputFixtureBase {
protected:
    void SetUp() override {
        // The fixture base has already installed the manual clock and the scripted input by now,
        // because constructors run before SetUp.
        keys = TKeyManager::GetInstance();
        keys->ResetAll();
        wrapper = TKeyWrapper::GetInstance();
        wrapper->ResetAll();
    }
    void Step(int ms = 33) {
        // The clock moves first, so the update sees the new time; timed blocks and repeats depend
        // on that order.
        clock.Advance(ms);
        keys->Update();
    }
    TKeyManager* keys = nullptr;
    TKeyWrapper* wrapper = nullptr;
};

TEST_F(TKeyManagerTest, StatesFollowThePress) {
    // down per step -> expected state after that step
    struct Case {
        int down;
        // The last three rows let go right after the hit: the state goes 1, 4, 0 and skips 2, so a
        // short tap still passes through the up state.
        int state;
    } steps[] = {{0, 0}, {1, 1}, {1, 2}, {1, 2}, {0, 4}, {0, 0}, {1, 1}, {0, 4}, {0, 0}};
    for (const auto& s : steps) {
        input->keys[ESC] = s.down;
        Step();
        EXPECT_EQ(keys->getStatus(ESC), s.state);
    }
    EXPECT_EQ(keys->isNormal(F12), 1);
}

TEST_F(TKeyManagerTest, QueriesMatchTheState) {
    input->keys[ESC] = 1;
    Step();
    EXPECT_EQ(keys->isHit(ESC), 1);
    // Hit and down exclude each other: the first step of a press counts only as a hit, and down
    // begins one step later.
    EXPECT_EQ(keys->isDown(ESC), 0);
    Step();
    EXPECT_EQ(keys->isDown(ESC), 1);
    EXPECT_EQ(keys->isHit(ESC), 0);
    input->keys[ESC] = 0;
    Step();
    EXPECT_EQ(keys->isUp(ESC), 1);
}

TEST_F(TKeyManagerTest, BlockedKeyReportsNothingThenContinues) {
    struct Case {
        bool releaseDuringBlock;
        // The state expected in the first step after the block ends. A key let go during the block
        // still delivers its up state then, so the release is delayed and not lost.
        int afterState;
    } cases[] = {{false, TKeyManager::STATE_DOWN}, {true, TKeyManager::STATE_UP}};
    for (const auto& c : cases) {
        keys->ResetAll();
        input->keys[ESC] = 1;
        Step();
        Step();
        ASSERT_EQ(keys->isDown(ESC), 1);
        keys->blockKey(ESC, 500);
        // Runs 15 steps of 33 ms, 495 ms in all, which stays just inside the 500 ms block. The
        // following 40 ms step reaches 535 ms and ends it.
        for (int t = 0; t < 480; t += 33) {
            // First true at t = 231, well before the block ends.
            if (c.releaseDuringBlock && t > 200)
                input->keys[ESC] = 0;
            Step();
            EXPECT_EQ(keys->isBlocked(ESC), 1);
            EXPECT_EQ(keys->isDown(ESC) + keys->isUp(ESC) + keys->isHit(ESC), 0);
        }
        Step(40);
        EXPECT_EQ(keys->isBlocked(ESC), 0);
        EXPECT_EQ(keys->getStatus(ESC), c.afterState) << c.releaseDuringBlock;
    }
}

TEST_F(TKeyManagerTest, BlockingAHitKeyDropsTheHit) {
    input->keys[ESC] = 1;
    Step();
    ASSERT_EQ(keys->isHit(ESC), 1);
    keys->blockKey(ESC, 100);
    input->keys[ESC] = 0;
    Step();
    // The blocked bit is added to the state the key had, so the raw status reads 1 + 8 = 9
    // although the key is already up.
    EXPECT_EQ(keys->getStatus(ESC), TKeyManager::STATE_HIT | TKeyManager::STATE_BLOCKED);
    Step(100);
    // Unlike a blocked down state, a blocked hit ends in normal without an up state, so the tap
    // leaves no trace after the block.
    EXPECT_EQ(keys->getStatus(ESC), TKeyManager::STATE_NORMAL);
}

TEST_F(TKeyManagerTest, ResetKeyCountsAsReleased) {
    input->keys[ESC] = 1;
    Step();
    keys->resetKey(ESC);
    // The reset shows as up at once, without an update in between.
    EXPECT_EQ(keys->isUp(ESC), 1);
    Step();
    EXPECT_EQ(keys->isNormal(ESC), 1);
    // Still held: the next update sees a fresh press.
    Step();
    EXPECT_EQ(keys->isHit(ESC), 1);
}

TEST_F(TKeyManagerTest, FocusLossDiscardsPendingInputOnce) {
    input->suspended = 1;
    Step();
    Step();
    // The second suspended step must not flush again; only a return to the foreground re-arms the
    // flush.
    EXPECT_EQ(input->keyFlushes, 1);
    input->suspended = 0;
    Step();
    input->suspended = 1;
    Step();
    EXPECT_EQ(input->keyFlushes, 2);
}

TEST_F(TKeyManagerTest, KeysOutsideTheRangeAreRefused) {
    // Key 0 is refused like the negative ones, and 256 is the first value past the array.
    for (int k : {-5, 0, 256, 1000}) {
        EXPECT_EQ(keys->getStatus(k), 0);
        // A refused key is not normal either, although its status reads 0, so the two queries
        // differ here on purpose of the range check.
        EXPECT_EQ(keys->isNormal(k), 0);
        keys->blockKey(k, 100);
        keys->resetKey(k);
        EXPECT_EQ(wrapper->pressedKey(k), 0);
        wrapper->allowKey(k, 3, 1, 1);
        wrapper->resetKey(k);
    }
}

TEST_F(TKeyManagerTest, HeldKeyRepeatsAfterTheFirstDelay) {
    input->keys[ESC] = 1;
    std::vector<int64_t> pressedAt;
    int64_t start = 0;
    for (int i = 0; i < 60; ++i) {
        Step(20);
        if (i == 0)
            start = Now();
        if (wrapper->pressedKey(ESC))
            pressedAt.push_back(Now() - start);
    }
    // 20 ms steps: first press, then the first step after 600 ms, then every
    // step after another 100 ms.
    std::vector<int64_t> expected{0, 620, 740, 860, 980, 1100};
    EXPECT_EQ(pressedAt, expected);
}

TEST_F(TKeyManagerTest, RepeatRules) {
    struct Case {
        const char* what;
        int rule;
        int presses; // over 1.2 s of holding with 20 ms steps
    } cases[] = {
        {"first press only", TKeyWrapper::RULE_HIT, 1},
        {"repeats only, from the first step on", TKeyWrapper::RULE_HOLD, 10},
        {"nothing", 0, 0},
    };
    for (const auto& c : cases) {
        keys->ResetAll();
        wrapper->ResetAll();
        // Ten presses under the hold rule fit one at the start and one each 120 ms, at 0, 120 and
        // so on to 1080. Waiting out the 300 ms delay first would leave only nine.
        wrapper->allowKey(F12, c.rule, 300, 100);
        input->keys[F12] = 1;
        int presses = 0;
        for (int i = 0; i < 60; ++i) {
            Step(20);
            presses += wrapper->pressedKey(F12);
        }
        // Letting go before the next case also checks that the up state yields no press.
        input->keys[F12] = 0;
        Step();
        EXPECT_EQ(wrapper->pressedKey(F12), 0) << c.what;
        EXPECT_EQ(presses, c.presses) << c.what;
    }
}

TEST_F(TKeyManagerTest, WrapperIgnoresBlockedAndReleasedStates) {
    // Normal, up, blocked, blocked hit (1 + 8) and blocked down (2 + 8). The state is passed in,
    // so no manager update is needed.
    for (int state : {0, 4, 8, 9, 10}) {
        EXPECT_EQ(wrapper->pressedKey(ESC, state), 0) << state;
        EXPECT_EQ(wrapper->holdKey(ESC, state), 0) << state;
    }
    EXPECT_EQ(wrapper->hitKey(ESC, 2), 0);
    EXPECT_EQ(wrapper->hitKey(ESC, 1), 1);
    wrapper->resetKey(ESC);
    // After a reset the wrapper refuses even a hit state that it accepted just before.
    EXPECT_EQ(wrapper->hitKey(ESC, 1), 0);
    EXPECT_EQ(wrapper->pressedKey(ESC, 1), 0);
}

} // namespace
