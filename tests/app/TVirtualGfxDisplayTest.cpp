/*
 * Checks how the 1920 x 1080 designed area is scaled and centred in windows of other shapes, by
 * drawing in designed units and reading back window pixels. Each test opens a window of a chosen
 * size, and the scale and bar offsets follow from that size. Viewport clipping, clearing, textures
 * and pixmap grabs are then tested against the same mapping. The last two tests cover the switch
 * to full screen and the log lines written on opening. Drawing state is shared between tests, so
 * several put back colours and viewport at their end.
 */
#include <gtest/gtest.h>

#include "TFrameDisplay.h"
#include "platform/draw2d/TPixmap.h"
#include "platform/window/TWindow.h"

#include <cstdio>
#include <string>

namespace {

using framedisplay::Pixel;

// Laid out as 0xRRGGBB without alpha, so values that carry alpha are masked before they are
// compared with these.
constexpr uint32_t RED = 0xFF0000, BLACK = 0x000000, GREEN = 0x00FF00, BLUE = 0x0000FF;

TEST(TVirtualGfxDisplayTest, DesignedAreaFillsAWindowOfTheSameAspect) {
    framedisplay::Open(960, 540);
    auto* v = TVirtualGfx::getInstance();
    EXPECT_EQ(v->VirtualWidth(), 1920);
    EXPECT_EQ(v->vxoff, 0);
    EXPECT_EQ(v->vyoff, 0);
    EXPECT_EQ(TGraphicsManager::GetInstance()->HasBlackBars(), 1);
    framedisplay::PaintDesignedArea(255, 0, 0);
    // The four corner pixels and the centre: a bar of even one pixel on any side would show up
    // here.
    for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 539}, {959, 539}, {480, 270}})
        EXPECT_EQ(Pixel(x, y), RED) << x << "," << y;
    // One designed unit is half a pixel: a 2 x 2 designed square is one pixel.
    max2d::SetColor(0, 0, 255);
    max2d::DrawRect(1000, 500, 2, 2);
    EXPECT_EQ(Pixel(500, 250), BLUE);
    EXPECT_EQ(Pixel(501, 250), RED);
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, TallWindowPutsTheAreaBetweenBarsAboveAndBelow) {
    framedisplay::Open(1280, 1024);
    auto* v = TVirtualGfx::getInstance();
    // The width sets the scale: 1280 / 1920 = 2/3 pixel per unit. The height of 1024 pixels is
    // then 1536 units, and (1536 - 1080) / 2 = 228 are left above and below.
    EXPECT_EQ(v->vyoff, 228);
    EXPECT_EQ(v->effectiveVHeight, 1536);
    framedisplay::PaintDesignedArea(255, 0, 0);
    // 228 designed units are 152 pixels; the area is 720 pixels tall.
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {{640, 0, BLACK},  {640, 151, BLACK}, {640, 152, RED},   {0, 152, RED},
                 {1279, 500, RED}, {640, 871, RED},   {640, 872, BLACK}, {640, 1023, BLACK}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, WideWindowPutsTheAreaBetweenSideBars) {
    framedisplay::Open(2560, 1080);
    auto* v = TVirtualGfx::getInstance();
    // The height sets the scale here, 1080 / 1080 = 1, so units and pixels are equal in size.
    // (2560 - 1920) / 2 = 320 remain on each side, and the area covers columns 320 to 2239.
    EXPECT_EQ(v->vxoff, 320);
    EXPECT_EQ(v->effectiveVWidth, 2560);
    framedisplay::PaintDesignedArea(255, 0, 0);
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {{0, 540, BLACK}, {319, 540, BLACK}, {320, 540, RED}, {2239, 0, RED}, {2240, 540, BLACK}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    // Designed (0, 0) is where the area starts, not the window corner.
    max2d::SetColor(0, 255, 0);
    max2d::DrawRect(0, 0, 1, 1);
    EXPECT_EQ(Pixel(320, 0), GREEN);
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, ViewportIsClippedToTheDesignedArea) {
    framedisplay::Open(2560, 1080);
    auto* gm = TGraphicsManager::GetInstance();
    struct Case {
        int x, y, w, h;
        // The viewport expected back after clipping. In the third row 1920 - 1900 = 20 and 1080 -
        // 1000 = 80 remain of the requested 100 x 100.
        int ex, ey, ew, eh;
    } cases[] = {
        {-10, -10, 5000, 5000, 0, 0, 1920, 1080},
        {100, 50, 200, 80, 100, 50, 200, 80},
        {1900, 1000, 100, 100, 1900, 1000, 20, 80},
        // Beyond the area nothing is left, never a negative size.
        {2000, 1200, 50, 50, 2000, 1200, 0, 0},
    };
    for (const auto& c : cases) {
        gm->SetViewport(c.x, c.y, c.w, c.h);
        int x, y, w, h;
        gm->GetViewport(x, y, w, h);
        EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(w, c.ew) << c.x << "," << c.y;
        EXPECT_EQ(h, c.eh) << c.x << "," << c.y;
    }
    // Drawing everywhere through the widest viewport still leaves the bars black.
    max2d::SetClsColor(0, 0, 0);
    gm->Cls();
    gm->SetViewport(-10, -10, 5000, 5000);
    max2d::SetColor(0, 0, 255);
    // Runs from -500 to 3500 across, far past both 320-unit bars, so only clipping can keep them
    // black.
    max2d::DrawRect(-500, -500, 4000, 4000);
    EXPECT_EQ(Pixel(100, 540), BLACK);
    EXPECT_EQ(Pixel(2400, 540), BLACK);
    EXPECT_EQ(Pixel(1280, 540), BLUE);
    // A small viewport clips to its own rectangle, shifted by the bar.
    gm->Cls();
    gm->SetViewport(100, 50, 200, 80);
    max2d::SetColor(255, 0, 0);
    max2d::DrawRect(0, 0, 1920, 1080);
    // The left edge is 320 + 100 = 420 and the last column 420 + 200 - 1 = 619; the rows run from
    // 50 to 129. The pixels checked for black lie just outside these limits.
    EXPECT_EQ(Pixel(420, 50), RED);
    EXPECT_EQ(Pixel(619, 129), RED);
    EXPECT_EQ(Pixel(419, 50), BLACK);
    EXPECT_EQ(Pixel(620, 129), BLACK);
    EXPECT_EQ(Pixel(420, 130), BLACK);
    gm->SetViewport(0, 0, 1920, 1080);
    max2d::SetColor(255, 255, 255);
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, ClsClearsTheBarsToo) {
    framedisplay::Open(1280, 1024);
    auto* gm = TGraphicsManager::GetInstance();
    // A small viewport is set first to show that Cls() is not limited by it and, as read back
    // below, leaves it in place.
    gm->SetViewport(100, 100, 10, 10);
    max2d::SetClsColor(0, 255, 0);
    gm->Cls();
    EXPECT_EQ(Pixel(0, 0), GREEN);
    EXPECT_EQ(Pixel(1279, 1023), GREEN);
    int x, y, w, h;
    gm->GetViewport(x, y, w, h);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(w, 10);
    gm->SetViewport(0, 0, 1920, 1080);
    max2d::SetClsColor(0, 0, 0);
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, TextureMadeBeforeReopeningStillDraws) {
    framedisplay::Open(960, 540);
    auto pixmap = TPixmap::Create(8, 8);
    ASSERT_NE(pixmap, nullptr);
    pixmap->ClearPixels(0xFF00FF00);
    auto image = max2d::LoadImage(pixmap, 0);
    ASSERT_NE(image, nullptr);
    framedisplay::PaintDesignedArea(0, 0, 0);
    max2d::DrawImageRect(image.get(), 100, 100, 40, 40);
    // Units 100 to 140 are pixels 50 to 70 at half scale, so this is the middle of the image.
    EXPECT_EQ(Pixel(60, 60), GREEN);
    max2d::Flip(0);

    // The image is kept across the change of window size and drawn again without being loaded
    // anew.
    framedisplay::Open(1280, 1024);
    framedisplay::PaintDesignedArea(0, 0, 0);
    max2d::DrawImageRect(image.get(), 300, 300, 60, 60);
    // (300 + 30) designed units at 2/3 pixel each, below the 152-pixel bar.
    EXPECT_EQ(Pixel(220, 152 + 220), GREEN);
    // Pixel 180 is designed unit 270, short of the image's edge at 300, which shows that the image
    // was scaled and placed for the new window.
    EXPECT_EQ(Pixel(180, 152 + 180), BLACK);
    max2d::Flip(0);
}

TEST(TVirtualGfxDisplayTest, GrabPixmapTakesDesignedCoordinates) {
    framedisplay::Open(1280, 1024);
    framedisplay::PaintDesignedArea(0, 0, 0);
    max2d::SetColor(0, 0, 255);
    max2d::DrawRect(300, 0, 300, 300);
    auto pm = TVirtualGfx::getInstance()->VirtualGrabPixmap(300, 0, 300, 300);
    ASSERT_NE(pm, nullptr);
    // The request is in designed units but the result is in window pixels: 300 x 2/3 = 200.
    EXPECT_EQ(pm->width, 200);
    EXPECT_EQ(pm->height, 200);
    EXPECT_EQ(pm->ReadPixel(0, 0) & 0xFFFFFF, BLUE);
    EXPECT_EQ(pm->ReadPixel(199, 199) & 0xFFFFFF, BLUE);
    max2d::SetColor(255, 255, 255);
    max2d::Flip(0);
}

} // namespace

namespace {

TEST(TGraphicsManagerDisplayTest, FullscreenRecordedBeforeOpeningIsAppliedLater) {
    framedisplay::Open(960, 540);
    auto* gm = TGraphicsManager::GetInstance();
    TWindow& window = TWindow::GetInstance();
    EXPECT_FALSE(window.IsFullscreen());
    // Earlier tests may have opened the window already, so the counts below are relative to this
    // one.
    const int opens = window.OpenCount();

    // Without apply only the value changes.
    EXPECT_EQ(gm->SetFullscreen(1, 0), 1);
    EXPECT_EQ(window.OpenCount(), opens);
    // The value is already 1, so the call returns 0 for no change. This call and InitGraphics()
    // together open the window just once.
    EXPECT_EQ(gm->SetFullscreen(1, 1), 0);
    gm->InitGraphics();
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(window.OpenCount(), opens + 1);

    // With a window open, apply re-opens it at once.
    EXPECT_EQ(gm->SetFullscreen(0, 1), 1);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.OpenCount(), opens + 2);
    EXPECT_EQ(window.Width(), 960);

    // Same size again: nothing to do, the window stays.
    EXPECT_EQ(gm->SetResolution(960, 540), 0);
    EXPECT_EQ(window.OpenCount(), opens + 2);
    max2d::Flip(0);
}

TEST(TGraphicsManagerDisplayTest, OpeningLogsItsSteps) {
    framedisplay::Open(960, 540);
    FILE* f = std::fopen("log.app.txt", "rb");
    ASSERT_NE(f, nullptr);
    std::string log;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        log.append(buf, n);
    std::fclose(f);
    // The logger writes a repeated source as blanks, so look for the source once
    // and then for the messages in their order.
    EXPECT_NE(log.find("DBG      | GRAPHICSMANAGER.INITGRAPHICS(): Initializing graphics."),
              std::string::npos);
    // The log may hold several openings, so the search starts from the last one. Each later search
    // begins where the previous message was found, so a message that comes out of order is not
    // found.
    size_t at = log.rfind("Initializing graphics.");
    ASSERT_NE(at, std::string::npos);
    for (const char* message : {"SetGraphicsDriver \"OpenGL\".", "Initialized graphics with \"OpenGL\".",
                                "Initialized virtual graphics (for optional letterboxes)."}) {
        at = log.find(message, at);
        EXPECT_NE(at, std::string::npos) << message;
    }
}

} // namespace
