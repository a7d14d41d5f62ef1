#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "TextDisplayFixture.h"
#include "game/TInterpolation.h"
#include "game/TTextEntity.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"

namespace {

bool Near(const Rgb& c, int r, int g, int b, int tolerance = 3) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

std::shared_ptr<TTextEntity> SolidText(float x, float y) {
    auto t = std::make_shared<TTextEntity>();
    t->area.SetXY(x, y);
    // A solid 40 x 20 cache shows exactly where and how the text lands.
    t->imageCache = TextDisplayTest::SolidImage(40, 20);
    return t;
}

} // namespace

// The cache is drawn centred on the entity's screen position, in its colour;
// the drawing colour is given back afterwards.
TEST_F(TextDisplayTest, DrawnCentredInItsColour) {
    auto t = SolidText(100, 80);
    t->color = TColor::Create(255, 0, 0);
    max2d::SetColor(0, 255, 0);
    t->Render(0, 0);
    struct Case {
        int x, y;
        Rgb expected;
    } cases[] = {{100, 80, {255, 0, 0}}, {81, 71, {255, 0, 0}}, {119, 89, {255, 0, 0}}, {79, 80, {0, 0, 0}},
                 {121, 80, {0, 0, 0}},   {100, 69, {0, 0, 0}},  {100, 91, {0, 0, 0}}};
    for (const auto& c : cases) {
        const Rgb p = Pixel(c.x, c.y);
        EXPECT_TRUE(Near(p, c.expected.r, c.expected.g, c.expected.b))
            << c.x << "," << c.y << ": " << p.r << " " << p.g << " " << p.b;
    }
    int r, g, b;
    max2d::GetColor(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);

    // Without a colour of its own: the current drawing colour.
    max2d::Cls();
    auto plain = SolidText(200, 150);
    plain->Render(0, 0);
    EXPECT_TRUE(Near(Pixel(200, 150), 0, 255, 0));
}

// Halfway through dying: half opacity, turned 180 degrees, half the size.
TEST_F(TextDisplayTest, DyingTextSpinsShrinksAndFades) {
    EXPECT_NEAR(1.0 - TInterpolation::BackInOut(0, 1, 0.5, 1, -1), 0.5, 1e-9);
    auto t = SolidText(160, 120);
    t->color = TColor::Create(255, 0, 0);
    t->Die();
    Advance(375);
    t->Render(0, 0);
    struct Case {
        int x, y;
        Rgb expected;
    } cases[] = {{160, 120, {128, 0, 0}}, {151, 116, {128, 0, 0}}, {168, 123, {128, 0, 0}},
                 {145, 120, {0, 0, 0}},   {175, 120, {0, 0, 0}},   {160, 112, {0, 0, 0}},
                 {160, 128, {0, 0, 0}}};
    for (const auto& c : cases) {
        const Rgb p = Pixel(c.x, c.y);
        EXPECT_TRUE(Near(p, c.expected.r, c.expected.g, c.expected.b, 4))
            << c.x << "," << c.y << ": " << p.r << " " << p.g << " " << p.b;
    }
    // The drawing state is given back.
    float sx, sy;
    max2d::GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    EXPECT_FLOAT_EQ(sy, 1.0f);
    EXPECT_FLOAT_EQ(max2d::GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 1.0f);

    // The moment dying begins the text is fully transparent.
    max2d::Cls();
    auto fresh = SolidText(160, 120);
    fresh->Die();
    fresh->Render(0, 0);
    EXPECT_TRUE(Near(Pixel(160, 120), 0, 0, 0));
}

// A wrapped, two-line announcement takes exactly the size of its cache, and
// the cache really holds the text.
TEST_F(TextDisplayTest, ResizeToImageCacheTakesTheWrappedTextSize) {
    auto t = std::make_shared<TTextEntity>();
    t->value = "Level 3\n\"The Witching Hour\"";
    t->area.SetWH(600, -1);
    t->imageCacheMidHandle = 1;
    t->ResizeToImageCache();
    ASSERT_NE(t->imageCache, nullptr);
    EXPECT_FLOAT_EQ(t->area.GetW(), static_cast<float>(t->imageCache->width));
    EXPECT_FLOAT_EQ(t->area.GetH(), static_cast<float>(t->imageCache->height));
    EXPECT_LE(t->imageCache->width, 600);
    EXPECT_FLOAT_EQ(t->imageCache->handle_x, 0.5f * t->imageCache->width);
    EXPECT_FLOAT_EQ(t->imageCache->handle_y, 0.5f * t->imageCache->height);

    const auto dim = t->GetFont()->GetBlockDimension(t->value, 600, 1000, -1);
    EXPECT_EQ(t->imageCache->width, static_cast<int>(dim.x));
    EXPECT_EQ(t->imageCache->height, static_cast<int>(dim.y * 1.1f));
    // Two lines: taller than one line of the font.
    EXPECT_GT(dim.y, 1.5f * t->GetFont()->GetBlockDimension("Level 3", 600, 1000, -1).y);

    auto* render = dynamic_cast<TRenderImage*>(t->imageCache.get());
    ASSERT_NE(render, nullptr);
    auto pix = CreatePixmapFromRenderImage(render);
    ASSERT_NE(pix, nullptr);
    int inked = 0;
    for (int y = 0; y < pix->height; ++y)
        for (int x = 0; x < pix->width; ++x)
            inked += (pix->ReadPixel(x, y) >> 24) > 128 ? 1 : 0;
    EXPECT_GT(inked, 200);

    // Drawn to the window: some light pixels around the centre, nothing far off.
    t->area.SetXY(160, 120);
    t->Render(0, 0);
    int lit = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 40; x < 280; ++x)
            lit += Pixel(x, y).g > 128 ? 1 : 0;
    EXPECT_GT(lit, 20);
}

// Making the cache leaves the window's drawing set-up as it was.
TEST_F(TextDisplayTest, CacheCreationRestoresTheDrawingState) {
    max2d::SetVirtualResolution(160, 120);
    max2d::SetViewport(10, 10, 100, 80);
    max2d::SetOrigin(5, 6);
    max2d::SetColor(10, 20, 30);
    max2d::SetAlpha(0.25f);
    auto t = std::make_shared<TTextEntity>();
    t->value = "1.000";
    ASSERT_NE(t->GetImageCache(), nullptr);
    float x, y, w, h;
    max2d::GetViewport(x, y, w, h);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(w, 100);
    max2d::GetOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 6);
    EXPECT_FLOAT_EQ(max2d::VirtualResolutionWidth(), 160);
    int r, g, b;
    max2d::GetColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 0.25f);
}

// An empty text has no width, so no render image can be made: the failure is
// logged with the measured size and a blank picture stands in, so drawing goes on.
TEST_F(TextDisplayTest, EmptyTextFallsBackToABlankImage) {
    auto t = std::make_shared<TTextEntity>();
    t->value = "";
    const auto dim = t->GetFont()->GetBlockDimension("", 0, 0, -1);
    ASSERT_EQ(dim.x, 0.0f);
    auto image = t->GetImageCache();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(dynamic_cast<TRenderImage*>(image.get()), nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, std::max(1, static_cast<int>(dim.y)));
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "ERR      | TTEXTENTITY.CREATEIMAGECACHE(): Failed to create a render2texture image. "
                  "Dimensions: %#.9gx%#.9g.",
                  0.0, static_cast<double>(dim.y));
    EXPECT_NE(ReadLog().find(expected), std::string::npos) << ReadLog();
    t->Render(0, 0);
}
