/*
 * Draws rectangles, ovals and lines and reads single pixels back to check where the edges fall and
 * which colour results. Drawing state such as colour, blend mode, origin and viewport stays in
 * force from call to call, so the table-driven tests set what they depend on in each round.
 * Expected points are chosen close to an edge where the exact extent matters. Colours are compared
 * exactly, except for blend results, which go through Near.
 */
#include "DrawFixture.h"

#include <vector>

using namespace max2d;

TEST_F(DrawTest, RectLandsWhereAndInTheColourAsked) {
    SetColor(200, 40, 10);
    DrawRect(10, 20, 30, 40);
    struct Probe {
        int x, y;
        Rgb want;
    };
    // The rectangle covers x 10 to 39 (10 + 30 - 1) and y 20 to 59, so (39, 59) is its last pixel
    // while (40, 20) and (10, 60) are the first ones outside.
    const std::vector<Probe> probes = {
        {10, 20, {200, 40, 10}}, {39, 59, {200, 40, 10}}, {25, 40, {200, 40, 10}}, {9, 20, {0, 0, 0}},
        {40, 20, {0, 0, 0}},     {10, 19, {0, 0, 0}},     {10, 60, {0, 0, 0}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.want) << "at " << p.x << "," << p.y;
}

TEST_F(DrawTest, OriginHandleScaleAndRotationMoveTheRect) {
    struct Case {
        const char* what;
        float ox, oy, hx, hy, sx, sy, rot;
        int inX, inY, outX, outY;
    };
    // Each row names a point that must be lit and one that must stay dark. With handle (10, 10)
    // the square spans -10 to 9, so (15, 15), which a plain square would cover, is dark. The
    // turned bar covers x 90 to 99 and y 100 to 119, leaving (115, 105) of the unturned bar dark.
    const std::vector<Case> cases = {
        {"origin", 50, 60, 0, 0, 1, 1, 0, 55, 65, 5, 5},
        {"handle", 0, 0, 10, 10, 1, 1, 0, 2, 2, 15, 15},
        {"scale 2", 0, 0, 0, 0, 2, 2, 0, 35, 35, 45, 45},
        // a 20 x 10 bar turned a quarter clockwise hangs down from its corner
        {"rotation 90", 0, 0, 0, 0, 1, 1, 90, 95, 115, 115, 105},
    };
    for (const Case& c : cases) {
        Cls();
        SetOrigin(c.ox, c.oy);
        SetHandle(c.hx, c.hy);
        SetScale(c.sx, c.sy);
        SetRotation(c.rot);
        SetColor(255, 255, 255);
        if (c.rot != 0)
            DrawRect(100, 100, 20, 10);
        else
            DrawRect(0, 0, 20, 20);
        EXPECT_EQ(Pixel(c.inX, c.inY), (Rgb{255, 255, 255})) << c.what;
        EXPECT_EQ(Pixel(c.outX, c.outY), (Rgb{0, 0, 0})) << c.what;
        SetOrigin(0, 0);
        SetHandle(0, 0);
        SetTransform(0, 1, 1);
    }
}

TEST_F(DrawTest, BlendModesComposeAsNamed) {
    // With ground 100, alpha blending at 0.5 gives 200 * 0.5 + 100 * 0.5 = 150 in red, light
    // blending adds 200 * 0.5 to reach 200, and shade blending multiplies to 200 * 100 / 255 = 78.
    // Solid blending ignores the alpha.
    struct Case {
        int mode;
        float alpha;
        Rgb want;
    };
    // a (200, 100, 50) square over a (100, 100, 100) ground
    const std::vector<Case> cases = {
        {ALPHABLEND, 0.5f, {150, 100, 75}}, {ALPHABLEND, 1.0f, {200, 100, 50}},
        {SOLIDBLEND, 0.5f, {200, 100, 50}}, {LIGHTBLEND, 0.5f, {200, 150, 125}},
        {SHADEBLEND, 1.0f, {78, 39, 20}},
    };
    for (const Case& c : cases) {
        // The previous row's mode and alpha are still set here; without this reset the ground
        // would blend with old pixels instead of replacing them.
        SetBlend(SOLIDBLEND);
        SetAlpha(1);
        SetColor(100, 100, 100);
        DrawRect(0, 0, 50, 50);
        SetBlend(c.mode);
        SetAlpha(c.alpha);
        SetColor(200, 100, 50);
        DrawRect(10, 10, 20, 20);
        EXPECT_TRUE(Near(Pixel(20, 20), c.want)) << "mode " << c.mode << " got " << Pixel(20, 20);
        EXPECT_EQ(Pixel(40, 40), (Rgb{100, 100, 100})) << "mode " << c.mode;
    }
}

TEST_F(DrawTest, AlphaBlendingIsTheModeOfAFreshWindow) {
    ASSERT_TRUE(Graphics(W, H));
    EXPECT_EQ(GetBlend(), ALPHABLEND);
    float sx = 0, sy = 0;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(GetRotation(), 0.0f);
    EXPECT_EQ(VirtualResolutionWidth(), static_cast<float>(W));
}

TEST_F(DrawTest, ViewportClipsDrawingAndClear) {
    SetClsColor(0, 0, 255);
    // The viewport covers x 100 to 139 and y 50 to 79. Blue just outside it would betray an
    // unclipped Cls, red an unclipped rectangle.
    SetViewport(100, 50, 40, 30);
    Cls();
    SetColor(255, 0, 0);
    DrawRect(0, 0, W, H);
    SetViewport(0, 0, W, H);
    EXPECT_EQ(Pixel(100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(139, 79), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(99, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(140, 79), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(139, 80), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, OvalFillsItsBoxButNotTheCorners) {
    SetColor(0, 255, 0);
    DrawOval(100, 100, 60, 40);
    EXPECT_EQ(Pixel(130, 120), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(102, 120), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(101, 101), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(158, 138), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(130, 141), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, LineCoversItsPixelsInTheLineWidth) {
    SetColor(255, 255, 0);
    DrawLine(20, 30, 120, 30);
    EXPECT_EQ(Pixel(70, 30), (Rgb{255, 255, 0}));
    EXPECT_EQ(Pixel(70, 31), (Rgb{0, 0, 0}));
    SetLineWidth(5);
    DrawLine(20, 100, 120, 100);
    SetLineWidth(1);
    EXPECT_EQ(Pixel(70, 98), (Rgb{255, 255, 0}));
    EXPECT_EQ(Pixel(70, 110), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, VirtualResolutionScalesDrawingIntoTheWindow) {
    // 640 x 480 units in a 320 x 240 window: everything at half size
    SetVirtualResolution(640, 480);
    // The viewport is given in virtual units too, so the whole window is now 640 x 480.
    SetViewport(0, 0, 640, 480);
    SetColor(255, 0, 255);
    DrawRect(100, 100, 100, 100);
    EXPECT_EQ(Pixel(50, 50), (Rgb{255, 0, 255}));
    EXPECT_EQ(Pixel(99, 99), (Rgb{255, 0, 255}));
    EXPECT_EQ(Pixel(100, 100), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(49, 49), (Rgb{0, 0, 0}));
}
