/*
 * Checks that colours set through TColor reach the max2d drawing state and the cleared window, and
 * that TColor reads the same state back.
 */
#include <gtest/gtest.h>

#include "TFrameDisplay.h"
#include "app/TMax2DColorState.h"
#include "base/TColor.h"

namespace {

TEST(TMax2DColorStateTest, ColoursReachTheDrawingLayer) {
    framedisplay::Open(960, 540);
    TColor red(255, 0, 0, 0.5f);
    red.setRGBA();
    int r, g, b;
    max2d::GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 0.5f);

    TColor(0, 0, 255).setCls();
    TGraphicsManager::GetInstance()->Cls();
    EXPECT_EQ(framedisplay::Pixel(10, 10), 0x0000FFu);

    max2d::SetColor(1, 2, 3);
    max2d::SetAlpha(0.25f);
    TColor read;
    read.get();
    EXPECT_EQ(read.r, 1);
    EXPECT_EQ(read.b, 3);
    EXPECT_FLOAT_EQ(read.a, 0.25f);
    TColor cls;
    cls.getFromClsColor();
    EXPECT_EQ(cls.b, 255);
    // This state outlives the test, so white, full alpha and a black clear colour are put back.
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1);
    max2d::SetClsColor(0, 0, 0);
    max2d::Flip(0);
}

} // namespace
