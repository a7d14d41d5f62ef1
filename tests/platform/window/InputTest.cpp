/*
 * Feeds key, button and wheel events straight into the one TInput object and reads them back,
 * without a window. A key has three separate answers: whether it is held, how many hits were
 * counted, and whether a press is still waiting to be taken. The object outlives each test, so the
 * fixture flushes keys and buttons first.
 */
#include "platform/window/TInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct InputTest : ::testing::Test {
    void SetUp() override {
        TInput::GetInstance().FlushKeys();
        TInput::GetInstance().FlushMouse();
    }
    TInput& in = TInput::GetInstance();
};
} // namespace

TEST_F(InputTest, HitsCountPressesAndAreResetByReading) {
    in.OnKey(65, true);
    in.OnKey(65, false);
    in.OnKey(65, true);
    EXPECT_TRUE(in.KeyDown(65));
    // Down, up, down counts as two presses, because the release in between makes the second one
    // new. Reading returns the count and sets it to zero.
    EXPECT_EQ(in.KeyHit(65), 2);
    EXPECT_EQ(in.KeyHit(65), 0);
    EXPECT_TRUE(in.KeyDown(65)) << "reading hits does not release the key";
}

TEST_F(InputTest, APressIsTakenOnceEvenWhenAlreadyLetGo) {
    in.OnKey(77, true);
    in.OnKey(77, false);
    EXPECT_FALSE(in.KeyDown(77));
    EXPECT_TRUE(in.TakeKeyPress(77)) << "a tap between two reads";
    EXPECT_FALSE(in.TakeKeyPress(77));
    // Held: one press however long, and auto-repeat adds none.
    in.OnKey(77, true);
    in.OnKey(77, true);
    EXPECT_TRUE(in.TakeKeyPress(77));
    EXPECT_FALSE(in.TakeKeyPress(77));
    // Taking presses leaves the hit counter alone, and the other way round.
    EXPECT_EQ(in.KeyHit(77), 2);
    // The count of 2 was the tap plus the held press. The key has to go up here, or the next down
    // would pass for auto-repeat and add no hit.
    in.OnKey(77, false);
    in.OnKey(77, true);
    EXPECT_EQ(in.KeyHit(77), 1);
    EXPECT_TRUE(in.TakeKeyPress(77));
    // Flushing and focus loss forget a press nobody took.
    in.OnKey(77, false);
    in.OnKey(77, true);
    in.FlushKeys();
    EXPECT_FALSE(in.TakeKeyPress(77));
    in.OnKey(77, true);
    in.ReleaseAll();
    EXPECT_FALSE(in.TakeKeyPress(77));
    // 0 and 256 are the nearest codes outside the valid range of 1 to 255.
    EXPECT_FALSE(in.TakeKeyPress(0));
    EXPECT_FALSE(in.TakeKeyPress(256));
}

TEST_F(InputTest, AutoRepeatOfAHeldKeyIsNotAHit) {
    in.OnKey(40, true);
    in.OnKey(40, true);
    in.OnKey(40, true);
    EXPECT_EQ(in.KeyHit(40), 1);
}

TEST_F(InputTest, ButtonsAreSeparateFromKeys) {
    in.OnButton(1, true);
    in.OnButton(2, true);
    in.OnButton(2, false);
    EXPECT_TRUE(in.MouseDown(1));
    EXPECT_FALSE(in.MouseDown(2));
    EXPECT_EQ(in.MouseHit(2), 1);
    // Numbers 1 and 2 are valid both as buttons and as keys, so storage shared between the two
    // would show up here.
    EXPECT_FALSE(in.KeyDown(1));
    EXPECT_EQ(in.KeyHit(2), 0);
}

TEST_F(InputTest, OutOfRangeCodesAreIgnored) {
    const std::vector<int> keys = {0, -1, 256, 1000};
    for (int k : keys) {
        in.OnKey(k, true);
        EXPECT_FALSE(in.KeyDown(k)) << k;
        EXPECT_EQ(in.KeyHit(k), 0) << k;
    }
    // Buttons run from 1 to 3, so 0 and 4 are the neighbours just outside.
    const std::vector<int> buttons = {0, 4, -3};
    for (int b : buttons) {
        in.OnButton(b, true);
        EXPECT_FALSE(in.MouseDown(b)) << b;
        EXPECT_EQ(in.MouseHit(b), 0) << b;
    }
}

TEST_F(InputTest, ReleaseAllKeepsCountedHitsButFlushDropsThem) {
    in.OnKey(27, true);
    in.OnButton(1, true);
    in.ReleaseAll();
    EXPECT_FALSE(in.KeyDown(27));
    EXPECT_FALSE(in.MouseDown(1));
    EXPECT_EQ(in.KeyHit(27), 1) << "a press that happened stays counted";
    in.OnKey(27, true);
    in.OnButton(1, true);
    // Unlike ReleaseAll above, the flushes also drop the hits counted so far.
    in.FlushKeys();
    in.FlushMouse();
    EXPECT_EQ(in.KeyHit(27), 0);
    EXPECT_EQ(in.MouseHit(1), 0);
    EXPECT_FALSE(in.KeyDown(27));
}

TEST_F(InputTest, WheelAccumulatesItsPosition) {
    // The fixture doesn't reset the wheel, so only the change from this starting value can be
    // checked.
    int z0 = in.MouseZ();
    in.OnWheel(1);
    in.OnWheel(1);
    in.OnWheel(-1);
    EXPECT_EQ(in.MouseZ() - z0, 1);
}
