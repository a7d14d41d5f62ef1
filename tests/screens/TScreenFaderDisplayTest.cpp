/*
 * Draws the faders over a white window and compares single pixels read back from it. SetUp clears
 * to white and sets an unusual draw colour and alpha; a test then starts a fader, sets timeGone by
 * hand to pick a moment of the fade, renders once and samples with Grey. ExpectColourRestored
 * checks that the fader put the draw state back. Pixel positions are half the designed
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "platform/draw2d/Max2D.h"
#include "screens/TScreenFader.h"
#include "screens/TScreenFaderClosingRects.h"

// The faders' black overlays, read back from a 960 x 540 window showing the
// designed 1920 x 1080 area.
namespace {

// Gives the common channel value of one pixel, -1 if no pixmap could be grabbed and -2 if the
// channels differ, as they would for an overlay tinted with 200, 10, 20.
int Grey(int x, int y) {
    auto pm = max2d::GrabPixmap(x, y, 1, 1);
    if (!pm)
        return -1;
    const uint32_t p = pm->ReadPixel(0, 0);
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return (r == g && g == b) ? r : -2;
}

class TScreenFaderDisplayTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one window. Both resolutions are set before
    // InitGraphics.
    static void SetUpTestSuite() {
        InitializeModules();
        auto* gm = TGraphicsManager::GetInstance();
        gm->SetDesignedResolution(1920, 1080);
        gm->SetResolution(960, 540);
        gm->SetVSync(0);
        gm->InitGraphics();
    }
    void SetUp() override {
        max2d::SetClsColor(255, 255, 255);
        TGraphicsManager::GetInstance()->Cls();
        max2d::SetColor(200, 10, 20);
        max2d::SetAlpha(0.9f);
    }
    void TearDown() override {
        max2d::Flip(0);
        max2d::SetColor(255, 255, 255);
        max2d::SetAlpha(1);
    }
    void ExpectColourRestored() {
        int r, g, b;
        max2d::GetColor(r, g, b);
        EXPECT_EQ(r, 200);
        EXPECT_EQ(g, 10);
        EXPECT_EQ(b, 20);
        EXPECT_FLOAT_EQ(max2d::GetAlpha(), 0.9f);
    }
};

// Over white the grey is 255 * (1 - coverage). A fade in at 0.25 still covers 0.75, giving about
// 64. Start puts timeGone back to 0, so it is set afterwards.
TEST_F(TScreenFaderDisplayTest, OverlayDarkensByProgress) {
    struct Case {
        int fadeOut;
        float timeGone;
        int expectedGrey; // white under black at the fader's alpha
    } cases[] = {{1, 0.5f, 128}, {1, 1.0f, 0}, {0, 0.25f, 64}, {0, 1.0f, 255}, {1, 0.0f, 255}};
    for (const auto& c : cases) {
        TGraphicsManager::GetInstance()->Cls();
        TScreenFader f;
        f.Start(1.0f, c.fadeOut, 1);
        f.timeGone = c.timeGone;
        f.Render();
        for (auto [x, y] : {std::pair{0, 0}, {959, 539}, {480, 270}})
            EXPECT_NEAR(Grey(x, y), c.expectedGrey, 2)
                << c.fadeOut << " " << c.timeGone << " at " << x << "," << y;
        ExpectColourRestored();
    }
}

TEST_F(TScreenFaderDisplayTest, InactiveFaderDrawsNothing) {
    TScreenFader f;
    f.Render();
    EXPECT_EQ(Grey(480, 270), 255);
    ExpectColourRestored();
}

TEST_F(TScreenFaderDisplayTest, ClosingRectsGrowFromTheCorners) {
    TScreenFaderClosingRects f;
    f.Start(1.0f, 1, 1);
    f.timeGone = 0.5f;
    f.Render();
    // Half way: each corner rectangle is a quarter of the area wide and high
    // (240 x 135 pixels), drawn at alpha 0.5.
    struct Case {
        // The samples lie on both sides of the edges: 239, 134 is the last covered pixel at the
        // top left, and the right rectangles begin at 960 - 240 = 720.
        int x, y, grey;
    } cases[] = {{0, 0, 128},     {239, 134, 128}, {240, 134, 255}, {239, 135, 255}, {959, 0, 128},
                 {720, 134, 128}, {0, 539, 128},   {959, 539, 128}, {480, 270, 255}, {480, 0, 255}};
    for (const auto& c : cases)
        EXPECT_NEAR(Grey(c.x, c.y), c.grey, 2) << c.x << "," << c.y;
    ExpectColourRestored();

    // At the end they meet in the middle: everything is black.
    TGraphicsManager::GetInstance()->Cls();
    f.timeGone = 1.0f;
    f.Render();
    for (auto [x, y] : {std::pair{0, 0}, {480, 270}, {479, 269}, {959, 539}})
        EXPECT_EQ(Grey(x, y), 0) << x << "," << y;
}

// The area of 200, 100 with size 400 x 200 covers pixels 100 to 299 across and 50 to 149 down. The
// samples just outside must stay white.
TEST_F(TScreenFaderDisplayTest, ClosingRectsKeepToTheirArea) {
    TScreenFaderClosingRects f;
    auto area = std::make_shared<TRectangle>();
    area->Init(200, 100, 400, 200);
    f.SetArea(area);
    f.Start(1.0f, 0, 1); // fading in: full at the start
    f.Render();
    EXPECT_EQ(Grey(100, 50), 0);
    EXPECT_EQ(Grey(299, 149), 0);
    EXPECT_EQ(Grey(99, 50), 255);
    EXPECT_EQ(Grey(300, 150), 255);
    EXPECT_EQ(Grey(100, 49), 255);
}

} // namespace
