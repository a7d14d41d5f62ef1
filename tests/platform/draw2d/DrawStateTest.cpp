/*
 * Checks the state behind the drawing calls: what setters store, how origin, viewport and virtual
 * resolution combine, and what happens when the window is closed or reopened. Values go in through
 * a setter and come back through its getter or as pixels. Some tests open windows of other sizes
 * or close the window, and they open a W x H one again before finishing or drawing on.
 */
#include "DrawFixture.h"

#include <cmath>
#include <vector>

using namespace max2d;

// The graphics manager fits a 1920 x 1080 design uniformly into the window
// with these operations; the platform must put it where that arithmetic says.
TEST_F(DrawTest, DesignedAreaIsLetterboxedIntoTheWindow) {
    struct Case {
        int w, h;
        float offX, offY; // design units of black bar before the area
    };
    const std::vector<Case> cases = {{960, 540, 0, 0}, {1280, 1024, 0, 228}, {2560, 1080, 320, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Graphics(c.w, c.h)) << LastError();
        // The smaller ratio makes the whole design fit. For 1280 x 1024 it is 2/3, so the window
        // is 1920 x 1536 units and (1536 - 1080) / 2 leaves 228 units above and below.
        float scale = std::min(c.w / 1920.0f, c.h / 1080.0f);
        float effW = c.w / scale, effH = c.h / scale;
        float xoff = (effW - 1920) / 2, yoff = (effH - 1080) / 2;
        EXPECT_FLOAT_EQ(xoff, c.offX);
        EXPECT_FLOAT_EQ(yoff, c.offY);
        SetVirtualResolution(effW, effH);
        SetOrigin(xoff, yoff);
        SetViewport(xoff, yoff, 1920, 1080);
        SetClsColor(0, 0, 0);
        Cls();
        SetColor(255, 0, 0);
        // drawing beyond the designed area is clipped to it
        DrawRect(-100, -100, 2120, 1280);
        // Back to window pixels: 228 * 2/3 = 152. Rounding matters because the float product can
        // land just under the whole number, and a plain cast would then lose a pixel.
        int barX = static_cast<int>(std::lround(xoff * scale));
        int barY = static_cast<int>(std::lround(yoff * scale));
        EXPECT_EQ(Pixel(barX, barY), (Rgb{255, 0, 0})) << c.w << "x" << c.h;
        EXPECT_EQ(Pixel(c.w - 1 - barX, c.h - 1 - barY), (Rgb{255, 0, 0})) << c.w << "x" << c.h;
        // Without a bar, barY - 1 would be -1 and lie outside the window.
        if (barY > 0) {
            EXPECT_EQ(Pixel(c.w / 2, barY - 1), (Rgb{0, 0, 0})) << c.w << "x" << c.h;
            EXPECT_EQ(Pixel(c.w / 2, c.h - barY), (Rgb{0, 0, 0})) << c.w << "x" << c.h;
        }
        if (barX > 0) {
            EXPECT_EQ(Pixel(barX - 1, c.h / 2), (Rgb{0, 0, 0})) << c.w << "x" << c.h;
            EXPECT_EQ(Pixel(c.w - barX, c.h / 2), (Rgb{0, 0, 0})) << c.w << "x" << c.h;
        }
        // the design point (960, 540) is the window's centre
        SetColor(0, 255, 0);
        // Four units wide, so that it still covers two pixels, 479 and 480, when the scale is 0.5.
        DrawRect(958, 538, 4, 4);
        EXPECT_EQ(Pixel(c.w / 2, c.h / 2), (Rgb{0, 255, 0})) << c.w << "x" << c.h;
        Flip(0);
    }
    ASSERT_TRUE(Graphics(W, H));
}

TEST_F(DrawTest, StateReadsBackWhatWasSet) {
    // Channels are clamped to 0..255, not wrapped: 300 reads back as 255 and -5 as 0.
    SetColor(300, -5, 77);
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 77);
    SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    SetClsColor(1, 2, 3);
    GetClsColor(r, g, b);
    // Weighting by place value (1 + 20 + 300) makes swapped channels change the sum; the viewport
    // and origin checks below use the same trick.
    EXPECT_EQ(r + g * 10 + b * 100, 321);
    SetBlend(99);
    EXPECT_EQ(GetBlend(), ALPHABLEND) << "an unknown mode falls back to alpha blending";
    SetViewport(1, 2, 3, 4);
    float x, y, w, h;
    GetViewport(x, y, w, h);
    EXPECT_EQ(x + y * 10 + w * 100 + h * 1000, 4321);
    SetOrigin(5, 6);
    GetOrigin(x, y);
    EXPECT_EQ(x * 10 + y, 56);
    SetMaskColor(255, 0, 255);
    GetMaskColor(r, g, b);
    EXPECT_EQ(r + g + b, 510);
}

TEST_F(DrawTest, ClearColourFillsTheFrame) {
    SetClsColor(30, 60, 90);
    Cls();
    EXPECT_EQ(Pixel(0, 0), (Rgb{30, 60, 90}));
    EXPECT_EQ(Pixel(W - 1, H - 1), (Rgb{30, 60, 90}));
}

TEST_F(DrawTest, DrawingWithoutAWindowDoesNothing) {
    CloseGraphics();
    EXPECT_FALSE(CurrentGraphics());
    auto img = CreateImage(4, 4, 1, 0);
    ASSERT_TRUE(img) << "images can be made before a window exists";
    DrawImage(img.get(), 0, 0);
    DrawRect(0, 0, 10, 10);
    DrawText("no window", 0, 0);
    Cls();
    Flip(1);
    // A grab has nothing to read without a window and gives null, so callers must test the result.
    EXPECT_FALSE(GrabPixmap(0, 0, 1, 1));
    ASSERT_TRUE(Graphics(W, H));
    Cls();
    EXPECT_EQ(DrawCallsThisFrame(), 0) << "drawing made without a window must not reach the next one";
    // The image made before this window existed must still be usable in it.
    DrawImage(img.get(), 0, 0);
    EXPECT_EQ(Pixel(1, 1), (Rgb{0, 0, 0})) << "a cleared image is transparent";
}
