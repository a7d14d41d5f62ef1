/*
 * Checks the pixel helpers against small pictures whose results can be worked out by hand:
 * tinting, drawing one picture over another, mixing two colours and blurring. Most tests walk a
 * table of cases, build fresh or freshly cleared pixmaps for each one and read pixels back through
 * ReadPixel. Tinting hands back a new picture and leaves its source alone, while drawing and
 * blurring change the pixmap they are given. Null pictures are passed to all three picture
 * functions as well.
 */
#include <gtest/gtest.h>

#include "platform/draw2d/TPixmap.h"
#include "resources/TPixelUtils.h"

using TPixelUtils::PackARGB;
using TPixelUtils::Tint;

namespace {

// The caller must hold the returned pointer for as long as it uses the raw pointer from get(),
// since the pixmap is freed with its last owner.
std::shared_ptr<TPixmap> OnePixel(uint32_t argb) {
    auto p = TPixmap::Create(1, 1, TPixmap::PF_RGBA8888);
    p->WritePixel(0, 0, argb);
    return p;
}

} // namespace

TEST(TPixelUtils, ColorizeOnePixel) {
    // Mode 0 multiplies, 1 screens and 2 overlays, each with integer division. Screen takes grey
    // 100 and tint 200 to 255 - 55 * 155 / 255 = 255 - 33 = 222. Overlay picks its formula by
    // brightness: 60 with tint 100 gives 60 * 2 * 100 / 255 = 47, and 200 with tint 100 gives 255
    // - 310 * 55 / 255 = 189. Coloured pixels pass through unchanged, and an opaque result that
    // would be pure black comes out with blue 1.
    struct Case {
        const char* label;
        uint32_t in;
        Tint tint;
        int mode;
        uint32_t out;
    } cases[] = {
        {"near-grey multiply", PackARGB(128, 200, 201, 199), {255, 0, 0}, 0, PackARGB(128, 200, 0, 0)},
        {"not grey stays", PackARGB(255, 200, 100, 50), {255, 0, 0}, 0, PackARGB(255, 200, 100, 50)},
        {"opaque black multiply", PackARGB(255, 0, 0, 0), {255, 0, 0}, 0, PackARGB(255, 0, 0, 1)},
        {"opaque black overlay", PackARGB(255, 0, 0, 0), {10, 20, 30}, 2, PackARGB(255, 0, 0, 1)},
        {"opaque black screen", PackARGB(255, 0, 0, 0), {10, 20, 30}, 1, PackARGB(255, 10, 20, 30)},
        {"half-transparent black stays", PackARGB(100, 0, 0, 0), {10, 20, 30}, 0, PackARGB(100, 0, 0, 0)},
        {"transparent stays", PackARGB(0, 50, 50, 50), {10, 20, 30}, 0, PackARGB(0, 50, 50, 50)},
        {"screen",
         PackARGB(255, 100, 100, 100),
         {200, 0, 255},
         1,
         PackARGB(255, 255 - 55 * 155 / 255, 255 - 255 * 155 / 255, 255)},
        {"overlay light",
         PackARGB(255, 200, 200, 200),
         {100, 100, 100},
         2,
         PackARGB(255, 255 - (155 * 2) * 55 / 255, 255 - (155 * 2) * 55 / 255, 255 - (155 * 2) * 55 / 255)},
        {"overlay dark",
         PackARGB(255, 60, 60, 60),
         {100, 0, 255},
         2,
         PackARGB(255, 60 * 2 * 100 / 255, 0, 120)},
        {"tint above 255 is clamped", PackARGB(255, 255, 255, 255), {999, 0, 0}, 0, PackARGB(255, 255, 0, 0)},
    };
    for (const auto& c : cases) {
        auto in = OnePixel(c.in);
        auto out = TPixelUtils::ColorizePixmap(in.get(), c.tint, c.mode);
        // Stops the test here on null, because the next check dereferences the result.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->ReadPixel(0, 0), c.out) << c.label;
        // The source is left alone.
        EXPECT_EQ(in->ReadPixel(0, 0), c.in) << c.label;
    }
    EXPECT_EQ(TPixelUtils::ColorizePixmap(nullptr, Tint{}, 0), nullptr);
}

TEST(TPixelUtils, CompositeSourceOver) {
    // For half over opaque, red is 255 * 128 / 255 = 128 and the blue underneath keeps about
    // 127/255 of its strength. A tint's fourth value scales alpha, so 255 * 0.5 becomes 127.
    struct Case {
        const char* label;
        uint32_t src, dst;
        bool tinted;
        Tint tint;
        uint32_t out;
    } cases[] = {
        {"onto transparent copies exactly", PackARGB(77, 1, 2, 3), 0, false, {}, PackARGB(77, 1, 2, 3)},
        {"transparent source leaves target", 0, PackARGB(255, 9, 9, 9), false, {}, PackARGB(255, 9, 9, 9)},
        {"opaque over opaque",
         PackARGB(255, 10, 20, 30),
         PackARGB(255, 200, 200, 200),
         false,
         {},
         PackARGB(255, 10, 20, 30)},
        {"half over opaque",
         PackARGB(128, 255, 0, 0),
         PackARGB(255, 0, 0, 255),
         false,
         {},
         PackARGB(255, 128, 0, 126)},
        {"coloured onto transparent",
         PackARGB(255, 255, 255, 255),
         0,
         true,
         {255, 0, 128, 0.5f},
         PackARGB(127, 255, 0, 128)},
    };
    for (const auto& c : cases) {
        auto src = OnePixel(c.src);
        auto dst = OnePixel(c.dst);
        EXPECT_EQ(TPixelUtils::DrawPixmapOnPixmap(src.get(), dst.get(), 0, 0, c.tinted ? &c.tint : nullptr),
                  1);
        const uint32_t got = dst->ReadPixel(0, 0);
        // Channels are compared one by one with a tolerance of 1, which leaves room for rounding
        // in the blend. Comparing the packed words would turn a difference of 1 in alpha into a
        // huge number.
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.out >> shift) & 255), 1)
                << c.label << " channel " << shift;
        }
    }
    // The temporary target lives until the end of the full expression, so its raw pointer is valid
    // during the call.
    EXPECT_EQ(TPixelUtils::DrawPixmapOnPixmap(nullptr, OnePixel(0).get(), 0, 0, nullptr), 0);
}

TEST(TPixelUtils, CompositeClipsToTheTarget) {
    auto src = TPixmap::Create(4, 4, TPixmap::PF_RGBA8888);
    src->ClearPixels(0xFFFF0000u);
    auto dst = TPixmap::Create(3, 3, TPixmap::PF_RGBA8888);
    dst->ClearPixels(0);
    // The 4x4 source at (-2,-2) covers columns and rows 0 and 1 of the 3x3 target, hence 4 red
    // pixels. At (2,2) just the last corner is hit, and x = 3 begins right past the edge.
    struct Case {
        int x, y;
        int redPixels;
    } cases[] = {{-2, -2, 4}, {2, 2, 1}, {-10, 0, 0}, {3, 0, 0}, {0, 0, 9}};
    for (const auto& c : cases) {
        // Without this, red pixels from the previous case would be counted again.
        dst->ClearPixels(0);
        TPixelUtils::DrawPixmapOnPixmap(src.get(), dst.get(), c.x, c.y, nullptr);
        int red = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                red += dst->ReadPixel(x, y) == 0xFFFF0000u;
        EXPECT_EQ(red, c.redPixels) << c.x << "," << c.y;
    }
}

TEST(TPixelUtils, MixAndBlur) {
    // The weight belongs to the first colour: 1.0 returns it unchanged and 0.0 returns the second.
    // Half of 255 is 127.5, cut down to 127, or 0x7F.
    EXPECT_EQ(TPixelUtils::MixARGB(0xFFFFFFFFu, 0x00000000u, 0.5f), 0x7F7F7F7Fu);
    EXPECT_EQ(TPixelUtils::MixARGB(0x10203040u, 0xFFFFFFFFu, 1.0f), 0x10203040u);
    EXPECT_EQ(TPixelUtils::MixARGB(0x10203040u, 0xFFFFFFFFu, 0.0f), 0xFFFFFFFFu);

    // A single bright pixel spreads to its neighbours and the picture keeps
    // its size; tiny pictures are walked without reading outside them.
    auto p = TPixmap::Create(5, 5, TPixmap::PF_RGBA8888);
    p->ClearPixels(0);
    p->WritePixel(2, 2, 0xFFFFFFFFu);
    TPixelUtils::BlurPixmap(p.get(), 0.5f);
    EXPECT_NE(p->ReadPixel(3, 2), 0u);
    EXPECT_NE(p->ReadPixel(2, 3), 0u);
    // The centre has to lose alpha to its neighbours; a blur that merely added to them would leave
    // it at 255.
    EXPECT_LT((p->ReadPixel(2, 2) >> 24) & 255, 255u);
    for (int size : {1, 2, 3}) {
        auto small = TPixmap::Create(size, size, TPixmap::PF_RGBA8888);
        small->ClearPixels(0xFF808080u);
        EXPECT_EQ(TPixelUtils::BlurPixmap(small.get(), 0.3f), small.get());
    }
    EXPECT_EQ(TPixelUtils::BlurPixmap(nullptr, 0.3f), nullptr);
}
