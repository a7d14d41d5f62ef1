#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "AssetsFixture.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetStack.h"
#include "platform/draw2d/Max2D.h"
#include "support/AllocationCounter.h"

namespace {

class SweetBagDisplayTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        max2d::SetClsColor(CLS.r, CLS.g, CLS.b);
        max2d::Cls();
        bag->Initialize({1, 2, 3});
        // Where the game puts it: centred, 10 below the top.
        bag->area.SetXY((W - bag->area.GetW()) / 2, 10);
    }
    void Draw() {
        max2d::Cls();
        bag->Render(0, 0);
        max2d::Flush();
    }
    // The gauge of a stack at progress p, without updating the stack.
    static void SetProgress(TSweetStack& stack, float p) {
        const float duration = stack.GetSweetProductionDuration(stack.nextSweets.GetFirstSweet().get());
        stack.lastSweetProductionTime = GameTime::MilliSecs() - static_cast<int64_t>(duration * p);
    }
    static bool IsGround(const testsupport::PixelChannels& c) {
        return c.r == CLS.r && c.g == CLS.g && c.b == CLS.b;
    }

    static constexpr testsupport::PixelChannels CLS{255, 0, 255, 255};
    std::shared_ptr<TSweetBag> bag = std::make_shared<TSweetBag>();
};

} // namespace

// Three stacks make a bag of 400 x 110, centred 10 below the top of the
// designed screen (drawn one to one on this window).
TEST_F(SweetBagDisplayTest, BagOfThreeStacksAtTheTop) {
    ASSERT_FLOAT_EQ(bag->area.GetW(), 400);
    Draw();
    // Everything drawn lies inside (760, 10, 400, 110) and reaches its left
    // and right edges; the frame's rounded rim starts a pixel inside at the
    // top and bottom.
    int x0 = W, x1 = -1, y0 = H, y1 = -1;
    for (int y = 0; y < 160; ++y) {
        for (int x = 700; x < 1220; ++x) {
            if (IsGround(Pixel(x, y)))
                continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    EXPECT_EQ(x0, 760);
    EXPECT_EQ(x1, 1159);
    EXPECT_GE(y0, 10);
    EXPECT_LE(y0, 11);
    EXPECT_GE(y1, 118);
    EXPECT_LE(y1, 119);
    // The three pockets tint with their kinds: blue, red, yellow.
    struct Case {
        int stack;
        bool blue, red, yellow;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        const auto& stack = bag->sweetStacks[static_cast<size_t>(c.stack)];
        const auto p =
            Pixel(static_cast<int>(stack->GetScreenX()) + 8, static_cast<int>(stack->GetScreenY()) + 70);
        const bool blue = p.b > p.r + 20 && p.b > p.g + 20;
        const bool red = p.r > p.g + 20 && p.r > p.b + 20;
        const bool yellow = p.r > p.b + 20 && p.g > p.b + 20;
        EXPECT_EQ(blue, c.blue) << c.stack << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(red, c.red) << c.stack << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(yellow, c.yellow) << c.stack << ": " << p.r << "," << p.g << "," << p.b;
    }
}

// The gauge fills from the bottom: at half progress its lower half shows the
// fill and its upper half the empty gauge; empty shows no fill at all.
TEST_F(SweetBagDisplayTest, GaugeFillsFromTheBottom) {
    bag->Update();
    TSweetStack& stack = *bag->sweetStacks[0];
    const int gx = static_cast<int>(stack.GetScreenX()) + 83 + 7;
    const int gy = static_cast<int>(stack.GetScreenY());
    auto column = [&](float p) {
        SetProgress(stack, p);
        Draw();
        std::vector<testsupport::PixelChannels> c;
        for (int y = gy; y < gy + 80; ++y)
            c.push_back(Pixel(gx, y));
        return c;
    };
    auto same = [](const testsupport::PixelChannels& a, const testsupport::PixelChannels& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    const auto empty = column(0.0f);
    const auto full = column(1.0f);
    const auto half = column(0.5f);
    EXPECT_NEAR(stack.GetProductionProgress(), 0.5f, 1e-3);
    int differ = 0;
    for (int i = 0; i < 80; ++i) {
        differ += same(empty[static_cast<size_t>(i)], full[static_cast<size_t>(i)]) ? 0 : 1;
        if (i < 38) {
            EXPECT_TRUE(same(half[static_cast<size_t>(i)], empty[static_cast<size_t>(i)])) << "row " << i;
        }
        if (i > 42) {
            EXPECT_TRUE(same(half[static_cast<size_t>(i)], full[static_cast<size_t>(i)])) << "row " << i;
        }
    }
    // The fill shows over most of the gauge, so an empty gauge drawn full
    // would not pass for empty.
    EXPECT_GT(differ, 40);
}

// The badge shows the number of ready sweets.
TEST_F(SweetBagDisplayTest, CounterShowsReadySweets) {
    TSweetStack& stack = *bag->sweetStacks[1];
    const int bx = static_cast<int>(stack.GetScreenX()) + 76;
    const int by = static_cast<int>(stack.GetScreenY()) + 53;
    auto badge = [&]() {
        Draw();
        std::vector<testsupport::PixelChannels> pixels;
        for (int y = by; y < by + 26; ++y)
            for (int x = bx; x < bx + 26; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    auto light = [](const std::vector<testsupport::PixelChannels>& pixels) {
        int n = 0;
        for (const auto& p : pixels)
            n += (p.r + p.g + p.b) / 3 > 200 ? 1 : 0;
        return n;
    };
    const auto one = badge();
    stack.availableSweets.AddSweetLast(std::make_shared<TSweet>());
    stack.availableSweets.AddSweetLast(std::make_shared<TSweet>());
    stack.availableSweets.AddSweetLast(std::make_shared<TSweet>());
    const auto four = badge();
    EXPECT_GT(light(one), 5);
    EXPECT_GT(light(four), 5);
    int changed = 0;
    for (size_t i = 0; i < one.size(); ++i)
        changed += (one[i].r != four[i].r || one[i].g != four[i].g || one[i].b != four[i].b) ? 1 : 0;
    EXPECT_GT(changed, 10);
}

// Frames of a bag whose stacks are full (nothing is produced) allocate
// nothing once warm.
TEST_F(SweetBagDisplayTest, SteadyFramesDoNotAllocate) {
    if (AllocationCount() < 0)
        GTEST_SKIP() << "allocations are not counted in this build";
    auto frame = [&](int64_t ms) {
        Advance(ms);
        GameTime::Update();
        bag->Update();
        Draw();
    };
    frame(0);
    frame(4875);
    frame(4750);
    ASSERT_EQ(bag->sweetStacks[2]->availableSweets.GetCount(), 3);
    // The next sweet of each stack is made once, in the step after it filled.
    frame(33);
    const long before = AllocationCount();
    for (int i = 0; i < 20; ++i)
        frame(33);
    EXPECT_EQ(AllocationCount() - before, 0);
}
