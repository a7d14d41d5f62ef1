#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AssetsFixture.h"
#include "game/TAssets.h"
#include "game/TCharsEffects.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TPixelUtils.h"
#include "resources/TResourceConfig.h"

namespace {

class CharsEffectsTest : public AssetsTest {};

// A glyph of w x h opaque white pixels (alpha-only, as the rasteriser makes them).
TBitmapFontChar::Ptr SolidGlyph(int w, int h, float y) {
    auto pix = TPixmap::Create(w, h, TPixmap::PF_A8);
    pix->ClearPixels(0xFFFFFFFFu);
    return TBitmapFontChar::Create(max2d::LoadImage(pix, 0), 0, y, static_cast<float>(w),
                                   static_cast<float>(h), static_cast<float>(w + 1));
}

std::shared_ptr<TPixmap> PixelsOf(const TBitmapFontChar& c) {
    return TPixelUtils::PixmapOf(c.img.get(), false);
}

int Alpha(uint32_t argb) {
    return static_cast<int>(argb >> 24);
}
int Red(uint32_t argb) {
    return static_cast<int>((argb >> 16) & 255);
}

TResourceConfig::Ptr Config(std::initializer_list<std::pair<const char*, double>> entries) {
    auto c = TResourceConfig::Create();
    for (const auto& [k, v] : entries)
        c->AddNumber(k, v);
    return c;
}

int Brightness(const testsupport::PixelChannels& c) {
    return (c.r + c.g + c.b) / 3;
}

} // namespace

// "score" glyphs carry the shadow: 2 wider, 2 taller and 2 more advance than
// the plain font's, at the catalogue's sizes and at the sizes the game asks
// for later (the level announcement). The stack counter's size is the round
// count face, shaded the same way.
TEST_F(CharsEffectsTest, ScoreFontsAreTheShadedGameFont) {
    GetAssets();
    auto& fonts = GetBitmapFontManager();
    const std::string countFace = "res/fonts/fredoka-one/FredokaOne-Regular.ttf";
    for (int size : {40, 32, 22, 72}) {
        auto score = fonts.Get("score", size, -1);
        auto plain = size == 22 ? fonts.Add("plain count", countFace, size, 0) : fonts.Get("default", size, -1);
        ASSERT_NE(score, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(score->FSize, size);
        EXPECT_EQ(score->FFile, plain->FFile) << size;
        EXPECT_EQ(score->FFile == countFace, size == 22) << size;
        EXPECT_EQ(score->_pixmapFormat, TPixmap::PF_RGBA8888) << size;
        for (uint32_t code : {'0', '7', 'A', 'g'}) {
            const TBitmapFontChar* s = score->GetChar(code);
            const TBitmapFontChar* p = plain->GetChar(code);
            ASSERT_TRUE(s && p) << size << " " << code;
            EXPECT_FLOAT_EQ(s->area.w, p->area.w + 2) << size << " " << code;
            EXPECT_FLOAT_EQ(s->area.h, p->area.h + 2) << size << " " << code;
            EXPECT_FLOAT_EQ(s->charWidth, p->charWidth + 2) << size << " " << code;
            EXPECT_FLOAT_EQ(s->area.y, p->area.y) << size << " " << code;
        }
    }
    // The plain font keeps plain glyphs.
    EXPECT_EQ(fonts.Get("default", 40, -1)->_pixmapFormat, TPixmap::PF_A8);
}

TEST_F(CharsEffectsTest, GradientDarkensDownTheLine) {
    auto font = GetBitmapFontManager().Get("default", 40, -1);
    const int lineHeight = font->GetMaxCharHeight(1);
    ASSERT_GT(lineHeight, 20);
    auto source = SolidGlyph(3, lineHeight, 2);
    auto sourceImage = source->img;
    auto glyph = TCharsEffects::GradientEffect(*font, 'x', source, Config({{"gradientBottom", 125}}).get());
    ASSERT_EQ(glyph, source);
    auto pix = PixelsOf(*glyph);
    ASSERT_EQ(pix->format, TPixmap::PF_RGBA8888);
    // Offset 2 less 2: the first row is the top of the line.
    EXPECT_EQ(Red(pix->ReadPixel(1, 0)), 255);
    const int last = Red(pix->ReadPixel(1, lineHeight - 1));
    EXPECT_NEAR(last, 255 - (lineHeight - 1) * 130 / lineHeight, 1);
    for (int r = 1; r < lineHeight; ++r)
        EXPECT_LE(Red(pix->ReadPixel(1, r)), Red(pix->ReadPixel(1, r - 1))) << r;
    EXPECT_EQ(Alpha(pix->ReadPixel(1, 5)), 255);
    // The rasteriser's picture is left as it was.
    EXPECT_NE(glyph->img, sourceImage);
    EXPECT_EQ(PixelsOf(*TBitmapFontChar::Create(sourceImage, 0, 0, 3, 3, 3))->format, TPixmap::PF_A8);
}

// A font without the glyphs the line is measured with has a line height of 0.
TEST_F(CharsEffectsTest, GradientOnAFontWithoutLineHeight) {
    auto empty = std::make_shared<TBitmapFont>();
    ASSERT_EQ(empty->GetMaxCharHeight(1), 0);
    auto glyph = TCharsEffects::GradientEffect(*empty, 'x', SolidGlyph(2, 4, 0), nullptr);
    auto pix = PixelsOf(*glyph);
    ASSERT_NE(pix, nullptr);
    EXPECT_EQ(Red(pix->ReadPixel(0, 0)), 255);
    // Darker by (255 - 100) per row: clamped to black, never wrapped around.
    EXPECT_EQ(Red(pix->ReadPixel(0, 3)), 0);
    EXPECT_EQ(Alpha(pix->ReadPixel(0, 3)), 255);
}

TEST_F(CharsEffectsTest, EffectsLeaveGlyphsWithoutPicturesAlone) {
    auto font = GetBitmapFontManager().Get("default", 16, -1);
    auto space = TBitmapFontChar::Create(nullptr, 0, 0, 0, 0, 5);
    auto shadowConfig = Config({{"size", 2}});
    EXPECT_EQ(TCharsEffects::GradientEffect(*font, ' ', space, nullptr), space);
    EXPECT_EQ(TCharsEffects::ShadowEffect(*font, ' ', space, shadowConfig.get()), space);
    EXPECT_FLOAT_EQ(space->charWidth, 5);
    EXPECT_EQ(TCharsEffects::GradientEffect(*font, ' ', nullptr, nullptr), nullptr);
    // Size 0 (or no configuration): no shadow at all.
    auto glyph = SolidGlyph(4, 4, 0);
    auto image = glyph->img;
    EXPECT_EQ(TCharsEffects::ShadowEffect(*font, 'x', glyph, nullptr)->img, image);
    EXPECT_EQ(TCharsEffects::ShadowEffect(*font, 'x', glyph, Config({{"size", 0}}).get())->img, image);
    EXPECT_FLOAT_EQ(glyph->area.w, 4);
}

TEST_F(CharsEffectsTest, ShadowFallsBelowAndRight) {
    auto font = GetBitmapFontManager().Get("default", 16, -1);
    auto glyph = TCharsEffects::ShadowEffect(*font, 'x', SolidGlyph(4, 4, 3),
                                             Config({{"size", 2}, {"blur", 0.5}, {"intensity", 0.5}}).get());
    EXPECT_FLOAT_EQ(glyph->area.w, 6);
    EXPECT_FLOAT_EQ(glyph->area.h, 6);
    EXPECT_FLOAT_EQ(glyph->area.y, 3);
    EXPECT_FLOAT_EQ(glyph->charWidth, 7);
    auto pix = PixelsOf(*glyph);
    ASSERT_EQ(pix->width, 6);
    ASSERT_EQ(pix->height, 6);
    // The glyph itself on top, unchanged.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pix->ReadPixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    // Black shade under and right of it: the pass at (1, 2) and the blurred copy.
    for (auto [x, y] : {std::pair{1, 5}, {4, 4}, {4, 2}, {2, 4}}) {
        const uint32_t p = pix->ReadPixel(x, y);
        EXPECT_GT(Alpha(p), 0) << x << "," << y;
        EXPECT_EQ(p & 0xFFFFFFu, 0u) << x << "," << y;
    }
}

// The score text drawn and read back. On black only the face shows: light at
// the top and grey further down. On white the face's top vanishes and the
// shadow shows, reaching below and right of the face; the plain font casts
// none.
TEST_F(CharsEffectsTest, ScoreTextDrawsShadedOnScreen) {
    struct Box {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, darkest = 255;
        std::vector<int> rowBrightest;
    };
    // Pixels of (90..190, 80..260) that `marks`, and the brightest per row.
    auto scan = [](int left, auto marks) {
        Box box;
        for (int y = 80; y < 260; ++y) {
            int hi = -1;
            for (int x = left; x < left + 100; ++x) {
                const int b = Brightness(Pixel(x, y));
                if (!marks(b))
                    continue;
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
                box.darkest = std::min(box.darkest, b);
                hi = std::max(hi, b);
            }
            if (hi >= 0)
                box.rowBrightest.push_back(hi);
        }
        return box;
    };
    auto draw = [](int grey) {
        max2d::SetClsColor(grey, grey, grey);
        max2d::Cls();
        GetBitmapFontManager().Get("score", 72, -1)->draw("I", 100, 100);
        GetBitmapFontManager().Get("default", 72, -1)->draw("I", 300, 100);
        max2d::Flush();
    };

    draw(0);
    const Box face = scan(90, [](int b) { return b > 20; });
    ASSERT_GT(face.rowBrightest.size(), 30u);
    const size_t n = face.rowBrightest.size();
    // Light near the top of the line, evenly darker down to grey at the
    // foot (the first and last rows are the edges' anti-aliasing).
    EXPECT_GT(face.rowBrightest[1], 210);
    EXPECT_GT(face.rowBrightest[1], face.rowBrightest[n - 2] + 60);
    EXPECT_GT(face.rowBrightest[n - 2], 110);
    for (size_t i = 2; i + 1 < n; ++i)
        EXPECT_LE(face.rowBrightest[i], face.rowBrightest[i - 1]) << i;
    const Box plainFace = scan(290, [](int b) { return b > 20; });
    ASSERT_GT(plainFace.rowBrightest.size(), 30u);
    EXPECT_GT(plainFace.rowBrightest[plainFace.rowBrightest.size() - 2], 245);

    draw(255);
    const Box shade = scan(90, [](int b) { return b < 235; });
    EXPECT_LT(shade.darkest, 120);
    EXPECT_GT(shade.y1, face.y1);
    EXPECT_GT(shade.x1, face.x1);
    const Box plainShade = scan(290, [](int b) { return b < 235; });
    EXPECT_EQ(plainShade.x1, -1) << "the plain font has no shadow";
}
