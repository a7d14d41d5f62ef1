#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "SweetTestSupport.h"
#include "TextDisplayFixture.h"
#include "game/TInterpolation.h"
#include "game/TSweet.h"
#include "game/TSweetTypes.h"
#include "game/TTextEntity.h"
#include "resources/TRegistry.h"
#include "resources/TSprite.h"
#include "support/AllocationCounter.h"

namespace {

std::string Picture(const std::string& file) {
    const char* root = std::getenv("BK_SOURCE_DIR");
    return std::string(root ? root : "../../..") + "/res/gfx/" + file;
}

// Registers the game's blue lollipop under the name the kind's picture has.
std::shared_ptr<TSprite> RegisterLollipop() {
    auto image = max2d::LoadImage(Picture("sweet_lollipop2_blue.png"), 0);
    if (!image)
        return nullptr;
    auto sprite = TSprite::InitFromImage(image, "sweet_1");
    GetRegistry().Set("sweet_1", sprite);
    return sprite;
}

// A blue lollipop whose 80 x 80 area starts at (x, y).
std::shared_ptr<TSweet> Lollipop(float x, float y) {
    auto sweet = std::make_shared<TSweet>();
    sweet->sweetID = TSweetTypes::LOLLIPOP_BLUE_BOODLE;
    sweet->area.SetXY(x, y);
    return sweet;
}

// Inked pixels (not background) in a row of the window.
int InkedAlongRow(int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        const Rgb p = TextDisplayTest::Pixel(x, y);
        n += (p.r + p.g + p.b) > 30 ? 1 : 0;
    }
    return n;
}

} // namespace

class SweetDisplayTest : public TextDisplayTest {};

// A sweet flying home over a tenth of the window's diagonal: the duration
// follows the distance, each axis follows its blend of curves, and it lands
// exactly on the target.
TEST_F(SweetDisplayTest, FlightFollowsItsCurvesAndLands) {
    Open(1920, 1080);
    GameScope scope;
    auto stack = std::make_shared<TestStack>();
    stack->area.SetXY(100, 100);
    stack->area.SetWH(80, 80);
    auto sweet = std::make_shared<TSweet>();
    sweet->sourceEntity = stack;
    sweet->area.SetXY(100 + 132, 100 + 176);
    sweet->SetState(TSweet::STATE_DRAGGED, 1);
    ASSERT_EQ(sweet->BeginDrop(), 1);
    // Distance 220 of 2202.9: 500 x 0.0999 = 49 ms.
    ASSERT_EQ(sweet->anim_duration, 49);

    const double dx = -132, dy = -176;
    const int64_t start = clock.now;
    for (int t : {0, 10, 24, 40, 48}) {
        clock.now = start + t;
        sweet->Update();
        const double q = t / 49.0;
        const double ox =
            0.25 * TInterpolation::BounceOut(0, dx, q, 1) + 0.75 * TInterpolation::CircOut(0, dx, q, 1);
        const double oy = static_cast<double>(0.3f) * TInterpolation::ElasticInOut(0, dy, q, 1, 0, 0) +
                          static_cast<double>(0.7f) * TInterpolation::CircOut(0, dy, q, 1);
        EXPECT_NEAR(sweet->area.GetX(), 232 + std::trunc(ox), 1.0) << t;
        EXPECT_NEAR(sweet->area.GetY(), 276 + std::trunc(oy), 1.0) << t;
        EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 1) << t;
    }
    clock.now = start + 49;
    sweet->Update();
    EXPECT_FLOAT_EQ(sweet->area.GetX(), 100);
    EXPECT_FLOAT_EQ(sweet->area.GetY(), 100);
    EXPECT_EQ(sweet->states, TSweet::STATE_NORMAL);
    EXPECT_EQ(stack->drops.size(), 1u);
}

// The picture of the kind, centred in the sweet's 80 x 80 area; a held sweet
// is drawn half as large again; a sweet without a picture draws nothing.
TEST_F(SweetDisplayTest, DrawnAtItsSizeCentredOnItsArea) {
    ASSERT_NE(RegisterLollipop(), nullptr);
    auto sweet = Lollipop(60, 60);
    sweet->Render(0, 0);
    const int normal = InkedAlongRow(100, 0, 320);
    EXPECT_GT(normal, 20);
    EXPECT_LE(normal, 80);
    EXPECT_EQ(InkedAlongRow(100, 0, 59) + InkedAlongRow(100, 141, 320), 0);

    max2d::Cls();
    sweet->SetState(TSweet::STATE_DRAGGED, 1);
    sweet->Render(0, 0);
    const int held = InkedAlongRow(100, 0, 320);
    EXPECT_GT(held, normal * 5 / 4);
    EXPECT_LE(held, 120);
    EXPECT_EQ(InkedAlongRow(100, 0, 39) + InkedAlongRow(100, 161, 320), 0);

    max2d::Cls();
    auto none = std::make_shared<TSweet>();
    none->area.SetXY(60, 60);
    none->Render(0, 0);
    EXPECT_EQ(InkedAlongRow(100, 0, 320), 0);
}

// Dying: shrinking and spinning, and the drawing state is given back.
TEST_F(SweetDisplayTest, DyingSweetShrinksAndRestoresTheDrawingState) {
    ASSERT_NE(RegisterLollipop(), nullptr);
    auto sweet = Lollipop(60, 60);
    sweet->Render(0, 0);
    const int normal = InkedAlongRow(100, 0, 320);

    max2d::Cls();
    max2d::SetColor(200, 210, 220);
    sweet->Die();
    // Halfway: half the size (the overshoot of the curve hides it from about 0.7 on).
    Advance(375);
    sweet->Render(0, 0);
    const int dying = InkedAlongRow(100, 0, 320);
    EXPECT_GT(dying, 0);
    EXPECT_LT(dying, normal * 2 / 3);
    int r, g, b;
    max2d::GetColor(r, g, b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(b, 220);
    EXPECT_EQ(max2d::GetBlend(), max2d::ALPHABLEND);
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(max2d::GetRotation(), 0.0f);

    // At the end of dying nothing is left.
    max2d::Cls();
    Advance(375);
    sweet->Render(0, 0);
    EXPECT_EQ(InkedAlongRow(100, 0, 320), 0);
}

// A frame of play (texts and sweets updated and drawn) allocates nothing
// once everything is warm.
TEST_F(SweetDisplayTest, SteadyFramesDoNotAllocate) {
    if (AllocationCount() < 0)
        GTEST_SKIP() << "allocations are not counted in this build";
    ASSERT_NE(RegisterLollipop(), nullptr);
    Open(1920, 1080);
    auto text = std::make_shared<TTextEntity>();
    text->value = "250";
    text->area.SetXY(300, 300);
    text->color = TColor::Create(255, 0, 0);
    text->StartAutoMovementToPosition(TVec2D::Create(300, 100));
    auto still = std::make_shared<TTextEntity>();
    still->value = "-2s";
    still->area.SetXY(600, 300);
    auto sweet = Lollipop(500, 500);
    auto dying = std::make_shared<TSweet>();
    dying->sweetID = TSweetTypes::LOLLIPOP_BLUE_BOODLE;
    dying->Die();
    auto frame = [&] {
        Advance(5);
        for (TGameEntity* e :
             {static_cast<TGameEntity*>(text.get()), static_cast<TGameEntity*>(still.get()),
              static_cast<TGameEntity*>(sweet.get()), static_cast<TGameEntity*>(dying.get())}) {
            e->Update();
            e->Render(0, 0);
        }
    };
    frame();
    const long before = AllocationCount();
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(text->HasState(TTextEntity::STATE_AUTO_MOVEMENT), 1);
}
