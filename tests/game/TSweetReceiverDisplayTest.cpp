#include <gtest/gtest.h>

#include <cmath>

#include "TextDisplayFixture.h"
#include "base/TColor.h"
#include "game/GameTime.h"
#include "game/TGameLevel.h"
#include "game/TGameLevelWave.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweetReceiver.h"
#include "resources/TSprite.h"
#include "support/AllocationCounter.h"

namespace {

// Kinds 1 to 6 in plain colours, pictures only where a test gives them.
class ColouredReceiver : public TSweetReceiver {
public:
    std::shared_ptr<TColor> GetSweetColor(int sweetID) const override {
        static const int rgb[][3] = {{255, 255, 255}, {255, 0, 0},   {0, 255, 0},  {0, 0, 255},
                                     {255, 255, 0},   {255, 0, 255}, {0, 255, 255}};
        const int i = sweetID >= 1 && sweetID <= 6 ? sweetID : 0;
        return TColor::Create(rgb[i][0], rgb[i][1], rgb[i][2]);
    }
    std::shared_ptr<TSprite> GetSweetSprite(int sweetID) const override {
        return sweetID == spriteKind ? sweetSprite : nullptr;
    }
    int spriteKind = 0;
    std::shared_ptr<TSprite> sweetSprite;
};

class ReceiverDisplayTest : public TextDisplayTest {
protected:
    // Draws the wish picture of `kinds` at (ox, oy) on black and returns it.
    std::shared_ptr<ColouredReceiver> DrawPicture(const std::vector<int>& kinds, int ox, int oy) {
        auto receiver = std::make_shared<ColouredReceiver>();
        receiver->Init(nullptr);
        receiver->AddNeededSweets(kinds, {});
        receiver->CreateNeededSweetsGraphic();
        EXPECT_TRUE(receiver->neededSweetsGraphic);
        max2d::Cls();
        if (receiver->neededSweetsGraphic)
            max2d::DrawImage(receiver->neededSweetsGraphic.get(), static_cast<float>(ox),
                             static_cast<float>(oy), 0);
        return receiver;
    }
    static std::shared_ptr<TSprite> PlainSprite(int size, uint32_t argb) {
        auto pix = TPixmap::Create(size, size);
        pix->ClearPixels(argb);
        return TSprite::InitFromImage(max2d::LoadImage(pix, 0), "plain");
    }
};

constexpr int OX = 100, OY = 60;

} // namespace

TEST_F(ReceiverDisplayTest, WishPictureShowsTheFirstFourSweetsWithTheirGlow) {
    DrawPicture({1, 2, 3, 4, 5, 6}, OX, OY);
    struct Spot {
        int x, y;
        Rgb colourMask;
    };
    // Centres of the first four; each in its kind's colour only.
    const Spot spots[] = {{30, 30, {1, 0, 0}}, {90, 30, {0, 1, 0}}, {30, 90, {0, 0, 1}}, {90, 90, {1, 1, 0}}};
    for (const Spot& s : spots) {
        const Rgb c = Pixel(OX + s.x, OY + s.y);
        EXPECT_EQ(c.r > 0, s.colourMask.r == 1) << s.x << "," << s.y;
        EXPECT_EQ(c.g > 0, s.colourMask.g == 1) << s.x << "," << s.y;
        EXPECT_EQ(c.b > 0, s.colourMask.b == 1) << s.x << "," << s.y;
    }
    // The glow is densest in the middle: 3, 2 and 1 discs on top of each other.
    const int inner = Pixel(OX + 30, OY + 25).r;
    const int middle = Pixel(OX + 30, OY + 15).r;
    const int outer = Pixel(OX + 30, OY + 5).r;
    EXPECT_GT(inner, middle);
    EXPECT_GT(middle, outer);
    EXPECT_GT(outer, 0);
    // Between the four and beyond the discs nothing is drawn.
    for (const auto& [x, y] : {std::pair{60, 60}, std::pair{2, 2}, std::pair{118, 118}}) {
        const Rgb c = Pixel(OX + x, OY + y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }

    // Exactly the picture of the first four alone: kinds 5 and 6 are not in it.
    std::vector<Rgb> six;
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 120; x += 3)
            six.push_back(Pixel(OX + x, OY + y));
    DrawPicture({1, 2, 3, 4}, OX, OY);
    size_t i = 0;
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 120; x += 3, ++i) {
            const Rgb c = Pixel(OX + x, OY + y);
            ASSERT_TRUE(c.r == six[i].r && c.g == six[i].g && c.b == six[i].b) << x << "," << y;
        }
}

TEST_F(ReceiverDisplayTest, WishPictureLayoutsByCount) {
    struct Case {
        std::vector<int> kinds;
        std::vector<std::pair<int, int>> lit, dark;
    };
    const Case cases[] = {
        {{1}, {{60, 60}}, {{30, 30}, {90, 90}}},
        {{1, 1}, {{30, 60}, {90, 60}}, {{60, 20}, {30, 15}}},
        {{1, 1, 1}, {{30, 30}, {90, 30}, {60, 90}}, {{30, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        DrawPicture(c.kinds, OX, OY);
        for (const auto& [x, y] : c.lit)
            EXPECT_GT(Pixel(OX + x, OY + y).r, 0) << c.kinds.size() << ": " << x << "," << y;
        for (const auto& [x, y] : c.dark)
            EXPECT_EQ(Pixel(OX + x, OY + y).r, 0) << c.kinds.size() << ": " << x << "," << y;
    }
}

TEST_F(ReceiverDisplayTest, WishPictureDrawsTheSweetOverItsGlow) {
    auto receiver = std::make_shared<ColouredReceiver>();
    receiver->spriteKind = 1;
    receiver->sweetSprite = PlainSprite(256, 0xFFFFFFFFu);
    receiver->Init(nullptr);
    receiver->AddNeededSweets({1, 2, 3, 4}, {});
    receiver->CreateNeededSweetsGraphic();
    max2d::Cls();
    max2d::DrawImage(receiver->neededSweetsGraphic.get(), OX, OY, 0);
    // 66 x 66 around (30, 30): white on the glow, and white where no glow is.
    for (const auto& [x, y] : {std::pair{30, 30}, std::pair{58, 58}, std::pair{2, 58}}) {
        const Rgb c = Pixel(OX + x, OY + y);
        EXPECT_GT(c.r, 240) << x << "," << y;
        EXPECT_GT(c.g, 240) << x << "," << y;
        EXPECT_GT(c.b, 240) << x << "," << y;
    }
    const Rgb outside = Pixel(OX + 67, OY + 67);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

TEST_F(ReceiverDisplayTest, WithoutASpriteAChildIsA150SquareRectangle) {
    ColouredReceiver receiver;
    receiver.Init(nullptr);
    receiver.area.SetXY(40, 40);
    max2d::Cls();
    receiver.Render(0, 0);
    // Wobble and sway move the edges by a few pixels at most.
    for (const auto& [x, y] : {std::pair{48, 48}, std::pair{182, 48}, std::pair{48, 182}, std::pair{182, 182},
                               std::pair{115, 115}}) {
        const Rgb c = Pixel(x, y);
        EXPECT_EQ(c.r + c.g + c.b, 3 * 255) << x << "," << y;
    }
    for (const auto& [x, y] :
         {std::pair{30, 115}, std::pair{200, 115}, std::pair{115, 30}, std::pair{115, 200}}) {
        const Rgb c = Pixel(x, y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
    // The drawing state is given back.
    EXPECT_EQ(max2d::GetRotation(), 0.0f);
    EXPECT_EQ(max2d::GetAlpha(), 1.0f);
}

TEST_F(ReceiverDisplayTest, ImpatienceBarFadesInAndChangesColour) {
    Open(640, 480);
    struct Case {
        double share;
        // At 100 units into the bar, and at 190 (past the fill of a half bar).
        Rgb fill, beyond;
    };
    // p = 0: invisible; p = 0.5: (160, 145, 90) on (50, 50, 50), alpha 0.25;
    // p = 1: (230, 80, 60) at full alpha all along.
    const Case cases[] = {
        {0.0, {0, 0, 0}, {0, 0, 0}},
        {0.5, {49, 46, 32}, {12, 12, 12}},
        {1.0, {230, 80, 60}, {230, 80, 60}},
    };
    for (const Case& c : cases) {
        GameTime::Reset();
        ColouredReceiver receiver;
        receiver.Init(PlainSprite(300, 0x00000000u));
        receiver.area.SetXY(20, 20);
        Advance(static_cast<int64_t>(receiver.impatienceTimer->GetInterval() * c.share));
        max2d::Cls();
        receiver.Render(0, 0);

        // The bar rides on the vertical wobble: find its row from the clock.
        const double now = static_cast<double>(GameTime::MilliSecs());
        const double by = 20.0 + 2.0 * std::cos(0.1 * (now + 20.0) * 3.14159265358979 / 180.0);
        const int row = static_cast<int>(by + 300.0 - 8.0);
        for (const auto& [x, want] : {std::pair{120, c.fill}, std::pair{210, c.beyond}}) {
            const Rgb got = Pixel(x, row);
            EXPECT_NEAR(got.r, want.r, 3) << c.share << " at " << x;
            EXPECT_NEAR(got.g, want.g, 3) << c.share << " at " << x;
            EXPECT_NEAR(got.b, want.b, 3) << c.share << " at " << x;
        }
    }
}

// Children standing at the door, updated and drawn, allocate nothing once
// their pictures are made.
TEST_F(ReceiverDisplayTest, SteadyFramesDoNotAllocate) {
    if (AllocationCount() < 0)
        GTEST_SKIP() << "allocations are not counted in this build";
    std::vector<std::shared_ptr<ColouredReceiver>> children;
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_shared<ColouredReceiver>();
        child->Init(nullptr);
        child->AddNeededSweets({1, 2, 3}, {});
        child->area.SetXY(10.0f + 100.0f * static_cast<float>(i), 20.0f);
        child->Start();
        children.push_back(child);
    }
    auto frame = [&] {
        Advance(33);
        GameTime::Update();
        max2d::Cls();
        for (const auto& child : children) {
            child->Update();
            child->Render(0, 0);
        }
    };
    frame();
    const long before = AllocationCount();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(AllocationCount() - before, 0);
}

// Only children at or walking to the door are drawn: not the waiting, and
// not the served one walking off.
TEST_F(ReceiverDisplayTest, LevelDrawsTheChildrenAtTheDoor) {
    Open(1920, 1080);
    class BareLevel : public TGameLevel {
    public:
        std::shared_ptr<TSprite> GetReceiverSprite(int) override { return nullptr; }
    } level;
    auto wave = std::make_shared<TGameLevelWave>();
    std::vector<std::shared_ptr<ColouredReceiver>> children;
    for (int slot = 1; slot <= 4; ++slot) {
        auto child = std::make_shared<ColouredReceiver>();
        child->Init(nullptr);
        child->AddNeededSweets({1}, {});
        wave->AddReceiver(child, slot);
        children.push_back(child);
    }
    testing::internal::CaptureStdout();
    level.AddWave(wave);
    testing::internal::GetCapturedStdout();
    level.currentWave = 1;
    children[1]->Start();
    children[2]->Start();
    children[2]->ReceiveSweet(1);
    children[3]->Start();
    children[3]->SetState(TSweetReceiver::STATE_MOVING_IN, 0);
    children[3]->SetState(TSweetReceiver::STATE_RECEIVING, 1);
    for (int i = 0; i < 4; ++i)
        children[static_cast<size_t>(i)]->area.SetXY(100.0f + 400.0f * static_cast<float>(i), 400.0f);

    max2d::Cls();
    level.Render();
    // Waiting, walking in, served and walking off, standing at the door.
    const int drawn[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        const Rgb c = Pixel(175 + 400 * i, 475);
        EXPECT_EQ(c.r + c.g + c.b, drawn[i] * 3 * 255) << "child " << i;
    }
}
