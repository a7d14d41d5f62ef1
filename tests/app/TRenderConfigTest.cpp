/*
 * Checks that TRenderConfig saves and restores the drawing state as a stack. Each test takes a
 * State with Read(), pushes, changes the live settings, pops, and compares a second State with the
 * first through ExpectSame(). The settings and the stack are shared by the whole process, so
 * SetUp() empties the stack and sets known values before each test.
 */
#include <gtest/gtest.h>

#include "TFrameDisplay.h"
#include "app/TRenderConfig.h"

namespace {

struct State {
    int r, g, b;
    float alpha;
    int cr, cg, cb;
    int blend;
    float sx, sy, ox, oy, rot;
    int vx, vy, vw, vh;
};

State Read() {
    State s{};
    max2d::GetColor(s.r, s.g, s.b);
    s.alpha = max2d::GetAlpha();
    max2d::GetClsColor(s.cr, s.cg, s.cb);
    s.blend = max2d::GetBlend();
    max2d::GetScale(s.sx, s.sy);
    max2d::GetOrigin(s.ox, s.oy);
    s.rot = max2d::GetRotation();
    TGraphicsManager::GetInstance()->GetViewport(s.vx, s.vy, s.vw, s.vh);
    return s;
}

void ExpectSame(const State& a, const State& b) {
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_FLOAT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.cr, b.cr);
    EXPECT_EQ(a.cg, b.cg);
    EXPECT_EQ(a.cb, b.cb);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_FLOAT_EQ(a.sx, b.sx);
    EXPECT_FLOAT_EQ(a.sy, b.sy);
    EXPECT_FLOAT_EQ(a.ox, b.ox);
    EXPECT_FLOAT_EQ(a.oy, b.oy);
    EXPECT_FLOAT_EQ(a.rot, b.rot);
    EXPECT_EQ(a.vx, b.vx);
    EXPECT_EQ(a.vy, b.vy);
    EXPECT_EQ(a.vw, b.vw);
    EXPECT_EQ(a.vh, b.vh);
}

class TRenderConfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { framedisplay::Open(1280, 1024); }
    void SetUp() override {
        // A test that stopped early can leave snapshots behind. Pop() returns null once the stack
        // is empty, which ends the loop. Since popping also restores old settings, this has to run
        // before the values below are set.
        while (TRenderConfig::Pop()) {
        }
        max2d::SetColor(10, 20, 30);
        max2d::SetAlpha(0.75f);
        max2d::SetClsColor(1, 2, 3);
        max2d::SetBlend(max2d::ALPHABLEND);
        max2d::SetScale(1, 1);
        max2d::SetRotation(0);
        // The rectangle ends at 440 x 330, well inside the 1920 x 1080 designed area, so no
        // clipping alters it and it reads back as set.
        TGraphicsManager::GetInstance()->SetViewport(40, 30, 400, 300);
    }
};

TEST_F(TRenderConfigTest, PopRestoresEverythingPushed) {
    const State before = Read();
    auto snap = TRenderConfig::Push();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->color.r, 10);
    EXPECT_FLOAT_EQ(snap->color.a, 0.75f);
    EXPECT_FLOAT_EQ(snap->viewPort.position.x, 40);
    EXPECT_FLOAT_EQ(snap->viewPort.dimension.y, 300);

    max2d::SetColor(200, 100, 50);
    max2d::SetAlpha(0.2f);
    max2d::SetClsColor(9, 9, 9);
    max2d::SetBlend(max2d::LIGHTBLEND);
    max2d::SetScale(2, 3);
    max2d::SetRotation(45);
    max2d::SetOrigin(5, 6);
    TGraphicsManager::GetInstance()->SetViewport(0, 0, 10, 10);
    max2d::DrawRect(0, 0, 100, 100);

    // Pop() hands back the very snapshot that Push() returned, not an equal copy.
    EXPECT_EQ(TRenderConfig::Pop(), snap);
    ExpectSame(Read(), before);
    EXPECT_EQ(TRenderConfig::StackSize(), 0);
}

TEST_F(TRenderConfigTest, NestedSnapshotsComeBackInReverseOrder) {
    const State outer = Read();
    TRenderConfig::Push();
    max2d::SetColor(1, 1, 1);
    TGraphicsManager::GetInstance()->SetViewport(5, 5, 50, 50);
    const State inner = Read();
    TRenderConfig::Push();
    max2d::SetColor(2, 2, 2);
    TGraphicsManager::GetInstance()->SetViewport(7, 7, 7, 7);
    TRenderConfig::Pop();
    ExpectSame(Read(), inner);
    TRenderConfig::Pop();
    ExpectSame(Read(), outer);
}

TEST_F(TRenderConfigTest, PopOnAnEmptyStackChangesNothing) {
    const State before = Read();
    EXPECT_EQ(TRenderConfig::Pop(), nullptr);
    ExpectSame(Read(), before);
}

TEST_F(TRenderConfigTest, RestoredViewportClipsDrawingAgain) {
    auto* gm = TGraphicsManager::GetInstance();
    max2d::SetClsColor(0, 0, 0);
    gm->Cls();
    gm->SetViewport(0, 0, 1920, 1080);
    TRenderConfig::Push();
    gm->SetViewport(0, 0, 30, 30);
    TRenderConfig::Pop();
    // Pop() brought back the alpha of 0.75 from SetUp(). Blended over black that would darken the
    // red, and the exact comparison below would fail.
    max2d::SetAlpha(1);
    max2d::SetColor(255, 0, 0);
    max2d::DrawRect(0, 0, 1920, 1080);
    // In this window a designed unit is 2/3 pixel below a 152-pixel bar, so the pixel is designed
    // (1500, 972). The 30 x 30 viewport would have cut it off.
    EXPECT_EQ(framedisplay::Pixel(1000, 800), 0xFF0000u);
    max2d::Flip(0);
}

} // namespace
