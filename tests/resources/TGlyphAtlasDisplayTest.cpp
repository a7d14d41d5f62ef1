// The glyph atlas that all bitmap fonts share: glyphs of several fonts in one
// texture, growth that keeps earlier glyphs, reuse of given-back places, and
// glyphs that survive re-opening the window.
#include <cstdlib>
#include <fstream>

#include "DisplayFixture.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGlyphAtlas.h"
#include "support/WindowPixels.h"

namespace {

const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<TPixmap> Filled(int w, int h, uint8_t value) {
    auto p = TPixmap::Create(w, h, TPixmap::PF_A8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *p->PixelPtr(x, y) = value;
    return p;
}

// Every pixel of the place holds `value`.
bool Holds(TGlyphAtlas& atlas, const TAtlasElement& at, uint8_t value) {
    auto pix = atlas.Pack()->image->Lock(0, true, false);
    for (int y = at.y; y < at.y + at.h; ++y)
        for (int x = at.x; x < at.x + at.w; ++x)
            if (*pix->PixelPtr(x, y) != value)
                return false;
    return true;
}

// The places overlap or touch: less than the atlas's margin between them.
bool Touch(const TAtlasElement& a, const TAtlasElement& b) {
    const int m = TGlyphAtlas::MARGIN;
    return a.x - m < b.x + b.w && b.x < a.x + a.w + m && a.y - m < b.y + b.h && b.y < a.y + a.h + m;
}

// The window pixels of a w x h area.
std::shared_ptr<TPixmap> Grab(int x, int y, int w, int h) {
    max2d::Flush();
    return max2d::GrabPixmap(x, y, w, h);
}

bool SamePixels(const TPixmap& a, const TPixmap& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.ReadPixel(x, y) != b.ReadPixel(x, y))
                return false;
    return true;
}

int InkCount(const TPixmap& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += (p.ReadPixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

class GlyphAtlasTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(std::ifstream(FONT).good()) << "fonts-dejavu-core is needed";
        GetBitmapFontManager().Reset();
    }

    // Draws a glyph through its sprite in the shared atlas and the same
    // glyph's own picture; the two must give the same window pixels.
    void ExpectGlyphDrawsAsItsPicture(TBitmapFont& font, uint32_t code) {
        const TBitmapFontChar* c = font.GetChar(code);
        TSprite* sprite = font.GetCharSprite(code);
        ASSERT_TRUE(c && c->img && sprite) << font.uniqueID << " " << code;
        max2d::Cls();
        sprite->Draw(20, 20);
        auto viaAtlas = Grab(10, 10, 120, 120);
        max2d::Cls();
        max2d::DrawImage(c->img.get(), 20, 20, 0);
        auto direct = Grab(10, 10, 120, 120);
        ASSERT_TRUE(viaAtlas && direct);
        EXPECT_GT(InkCount(*direct), 0) << font.uniqueID << " " << code;
        EXPECT_TRUE(SamePixels(*viaAtlas, *direct)) << font.uniqueID << " glyph " << code;
    }
};

} // namespace

TEST_F(GlyphAtlasTest, FontsOfEveryNameSizeAndStyleShareOneTexture) {
    auto& fm = GetBitmapFontManager();
    TBitmapFont::Ptr fonts[] = {fm.Add("body", FONT, 16, 0), fm.Add("body", FONT, 40, 0),
                                fm.Add("title", FONT, 24, 1), fm.Get("body", 28, -1)};
    for (auto& f : fonts) {
        ASSERT_NE(f->GetCharSprite('Q'), nullptr);
        EXPECT_EQ(f->GetCharSprite('Q')->PackImage(), fonts[0]->GetCharSprite('A')->PackImage())
            << f->uniqueID;
        EXPECT_EQ(f->spriteSet, fm.GlyphAtlas(2)->Pack());
    }
    for (auto& f : fonts)
        for (uint32_t code : {65u, 103u, 81u, 64u, 0xE9u}) // A g Q @ e-acute
            ExpectGlyphDrawsAsItsPicture(*f, code);

    // text of the four fonts, interleaved, is one batch
    max2d::Cls();
    max2d::Flush();
    const int before = max2d::DrawCallsThisFrame();
    for (int i = 0; i < 8; ++i)
        fonts[i % 4]->draw("Score 123", 10, 10.0f + 25 * (i % 4));
    max2d::Flush();
    EXPECT_EQ(max2d::DrawCallsThisFrame() - before, 1);
}

TEST_F(GlyphAtlasTest, PlacesNeverOverlapAndGrowthKeepsThem) {
    auto atlas = TGlyphAtlas::Create(2, 64, 16, 256);
    std::vector<TAtlasElement> places;
    const int sizes[][2] = {{20, 10}, {12, 12}, {30, 14}, {9, 5}, {40, 16}, {3, 3}};
    int heightSeen = atlas->Height();
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
        const int* s = sizes[i % 6];
        TAtlasElement at;
        ASSERT_TRUE(atlas->Add(Filled(s[0], s[1], static_cast<uint8_t>(i + 1)).get(), s[0], s[1], at)) << i;
        EXPECT_EQ(at.w, s[0]);
        EXPECT_EQ(at.h, s[1]);
        EXPECT_GE(at.x, TGlyphAtlas::MARGIN);
        EXPECT_GE(at.y, TGlyphAtlas::MARGIN);
        EXPECT_LE(at.x + at.w + TGlyphAtlas::MARGIN, atlas->Width());
        EXPECT_LE(at.y + at.h + TGlyphAtlas::MARGIN, atlas->Height());
        for (const auto& p : places)
            EXPECT_FALSE(Touch(p, at)) << i;
        places.push_back(at);
        grew = grew || atlas->Height() > heightSeen;
        heightSeen = atlas->Height();
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(atlas->Width(), 64);
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_TRUE(Holds(*atlas, places[i], static_cast<uint8_t>(i + 1)))
            << "place " << i << " after growth";
}

TEST_F(GlyphAtlasTest, FullAtlasRefusesAndKeepsWhatItHolds) {
    auto atlas = TGlyphAtlas::Create(2, 32, 16, 32);
    TAtlasElement a, b, c;
    // 30 x 14 and the margins fill half the largest picture
    ASSERT_TRUE(atlas->Add(Filled(30, 14, 7).get(), 30, 14, a));
    ASSERT_TRUE(atlas->Add(Filled(30, 14, 9).get(), 30, 14, b));
    EXPECT_FALSE(atlas->Add(Filled(8, 8, 1).get(), 8, 8, c));
    EXPECT_FALSE(atlas->Add(nullptr, 31, 4, c)); // with its margins wider than the picture
    EXPECT_TRUE(Holds(*atlas, a, 7));
    EXPECT_TRUE(Holds(*atlas, b, 9));
}

TEST_F(GlyphAtlasTest, GivenBackPlacesAreClearedAndReused) {
    auto atlas = TGlyphAtlas::Create(2, 64, 64, 64);
    TAtlasElement big, small;
    ASSERT_TRUE(atlas->Add(Filled(20, 20, 200).get(), 20, 20, big));
    atlas->Release(big);
    ASSERT_TRUE(atlas->Add(Filled(18, 17, 50).get(), 18, 17, small));
    EXPECT_EQ(small.x, big.x);
    EXPECT_EQ(small.y, big.y);
    EXPECT_TRUE(Holds(*atlas, small, 50));
    // what the earlier glyph left beside the new one is gone
    EXPECT_TRUE(Holds(*atlas, {big.x + 18, big.y, 2, 20}, 0));
    EXPECT_TRUE(Holds(*atlas, {big.x, big.y + 17, 20, 3}, 0));
    EXPECT_EQ(atlas->PlacedCount(), 1);
}

TEST_F(GlyphAtlasTest, RebuildingAndDroppingFontsDoesNotFillTheAtlas) {
    auto& fm = GetBitmapFontManager();
    auto font = fm.Add("body", FONT, 24, 0);
    auto atlas = fm.GlyphAtlas(2);
    const int placed = atlas->PlacedCount(), height = atlas->Height();
    for (int i = 0; i < 6; ++i)
        font->InitFont(nullptr);
    EXPECT_EQ(atlas->PlacedCount(), placed);
    EXPECT_EQ(atlas->Height(), height);
    {
        auto other = TBitmapFont::Create("other", FONT, 24, 4);
        EXPECT_EQ(atlas->PlacedCount(), 2 * placed);
    }
    EXPECT_EQ(atlas->PlacedCount(), placed);
    ExpectGlyphDrawsAsItsPicture(*font, 'W');
}

TEST_F(GlyphAtlasTest, GlyphsStayRightWhenTheAtlasGrowsUnderThem) {
    auto& fm = GetBitmapFontManager();
    auto small = fm.Add("body", FONT, 14, 0);
    auto atlas = fm.GlyphAtlas(2);
    const TSpriteRect before = small->GetCharSprite('R')->area;
    ExpectGlyphDrawsAsItsPicture(*small, 'R'); // its texture is made now
    const int height = atlas->Height();
    auto big = fm.Add("body", FONT, 110, 0);
    ASSERT_GT(atlas->Height(), height);
    const TSpriteRect after = small->GetCharSprite('R')->area;
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    ExpectGlyphDrawsAsItsPicture(*small, 'R');
    ExpectGlyphDrawsAsItsPicture(*big, 'R');
}

TEST_F(GlyphAtlasTest, GlyphsSurviveReopeningTheWindow) {
    auto& fm = GetBitmapFontManager();
    auto a = fm.Add("body", FONT, 20, 0), b = fm.Add("body", FONT, 32, 0);
    auto drawBoth = [&] {
        max2d::Cls();
        a->draw("Hello", 10, 10);
        b->draw("World", 10, 50);
        return Grab(0, 0, 200, 100);
    };
    auto first = drawBoth();
    max2d::CloseGraphics();
    DisplayTest::SetUp();
    auto second = drawBoth();
    // and glyphs placed after the re-opening join the same picture
    auto c = fm.Add("body", FONT, 26, 0);
    EXPECT_EQ(c->GetCharSprite('x')->PackImage(), a->GetCharSprite('x')->PackImage());
    ExpectGlyphDrawsAsItsPicture(*c, 'x');
    ASSERT_TRUE(first && second);
    EXPECT_GT(InkCount(*first), 100);
    EXPECT_TRUE(SamePixels(*first, *second));
}

TEST_F(GlyphAtlasTest, ColourFontsUseTheirOwnRgbaAtlas) {
    auto& fm = GetBitmapFontManager();
    auto plain = fm.Add("body", FONT, 20, 0);
    auto colour = fm.Add("colour", FONT, 20, 0);
    colour->_pixmapFormat = 6;
    colour->InitFont(nullptr);
    EXPECT_EQ(colour->spriteSet, fm.GlyphAtlas(6)->Pack());
    EXPECT_NE(colour->GetCharSprite('A')->PackImage(), plain->GetCharSprite('A')->PackImage());
    // its alpha places were given back
    EXPECT_EQ(fm.GlyphAtlas(2)->PlacedCount(), fm.GlyphAtlas(6)->PlacedCount());
    ExpectGlyphDrawsAsItsPicture(*colour, 'A');
}

namespace {

// Every glyph made a solid white block of its own size, in the font's pixel
// format: in the atlas, each glyph's neighbours are then as bright as a
// picture can be.
TBitmapFontChar::Ptr SolidGlyph(TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr c, const TResourceConfig*) {
    if (!c || !c->img)
        return c;
    const int w = static_cast<int>(c->area.w), h = static_cast<int>(c->area.h);
    auto pix = TPixmap::Create(w, h, font._pixmapFormat == 6 ? TPixmap::PF_RGBA8888 : TPixmap::PF_A8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pix->WritePixel(x, y, 0xFFFFFFFFu);
    auto solid = max2d::LoadImage(pix, TImage::FILTEREDIMAGE);
    return TBitmapFontChar::Create(solid, c->area.x, c->area.y, c->area.w, c->area.h, c->charWidth);
}

// The glyph's picture with a clear border of `margin` pixels, in the atlas's
// format: a texture of its own, in which filtering past the glyph's edge can
// only find nothing.
std::shared_ptr<TImage> Bordered(const TBitmapFontChar& c, int margin, int format) {
    const int w = static_cast<int>(c.area.w), h = static_cast<int>(c.area.h);
    auto pix =
        TPixmap::Create(w + 2 * margin, h + 2 * margin, format == 6 ? TPixmap::PF_RGBA8888 : TPixmap::PF_A8);
    pix->ClearPixels(0);
    auto glyph = c.img->Lock(0, true, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pix->WritePixel(x + margin, y + margin, glyph->ReadPixel(x, y));
    return max2d::LoadImage(pix, TImage::FILTEREDIMAGE);
}

} // namespace

// Drawn at half size, a pixel centre on a glyph's bottom edge samples the row
// below its area, and one on its left edge the column before it; from odd
// positions (half pixels) and even ones alike, nothing of a neighbour may show.
// Each glyph is compared with the same rectangle of a picture of its own with
// nothing around it, drawn onto the same pixels.
TEST_F(GlyphAtlasTest, HalfSizeTextShowsNothingOfItsNeighboursInTheAtlas) {
    auto& fm = GetBitmapFontManager();
    std::vector<TBitmapFont::Ptr> fonts;
    for (int format : {2, 6})
        for (int size : {13, 20, 27}) {
            auto f = fm.Add("solid" + std::to_string(format) + "_" + std::to_string(size), FONT, size, 0);
            f->SetCharsEffectFunction(1, SolidGlyph);
            f->_pixmapFormat = format;
            f->InitFont(nullptr);
            ASSERT_EQ(f->spriteSet, fm.GlyphAtlas(format)->Pack());
            fonts.push_back(f);
        }
    // the designed area twice the window's size, as 1920 x 1080 in 960 x 540
    max2d::SetVirtualResolution(2 * W, 2 * H);
    max2d::SetViewport(0, 0, 2 * W, 2 * H);
    constexpr int CELL = 40, COLS = 2 * W / CELL, ROWS = 2 * H / CELL;
    for (const auto& font : fonts) {
        std::vector<uint32_t> codes;
        for (uint32_t code = 33; code < 256; ++code)
            if (font->GetCharSprite(code) && font->GetChar(code)->img)
                codes.push_back(code);
        for (int ox : {0, 1})
            for (int oy : {0, 1})
                for (size_t first = 0; first < codes.size(); first += COLS * ROWS) {
                    auto grid = [&](bool viaAtlas) {
                        max2d::Cls();
                        for (size_t i = first; i < codes.size() && i < first + COLS * ROWS; ++i) {
                            const int cx = static_cast<int>((i - first) % COLS) * CELL + 4 + ox;
                            const int cy = static_cast<int>((i - first) / COLS) * CELL + 4 + oy;
                            if (viaAtlas)
                                font->GetCharSprite(codes[i])->Draw(static_cast<float>(cx),
                                                                    static_cast<float>(cy));
                            else {
                                // the same rectangle of texels onto the same pixels
                                const TSpriteRect& a = font->GetCharSprite(codes[i])->area;
                                max2d::DrawSubImageRect(
                                    Bordered(*font->GetChar(codes[i]), 3, font->_pixmapFormat).get(),
                                    static_cast<float>(cx), static_cast<float>(cy), a.w, a.h, 3, 3, a.w, a.h,
                                    0, 0, 0);
                            }
                        }
                        return Grab(0, 0, W, H);
                    };
                    auto atlas = grid(true), own = grid(false);
                    ASSERT_TRUE(atlas && own);
                    int x = 0, y = 0;
                    const int d = testsupport::LargestChannelDifference(*atlas, *own, x, y);
                    const size_t cell = first + static_cast<size_t>((2 * y / CELL) * COLS + 2 * x / CELL);
                    EXPECT_EQ(d, 0) << font->uniqueID << " offset " << ox << "," << oy << " at window " << x
                                    << "," << y << " glyph " << (cell < codes.size() ? codes[cell] : 0);
                }
    }
}

TEST_F(GlyphAtlasTest, ABatchPlacesAsGrowingWouldAndMakesThePictureOnce) {
    auto grown = TGlyphAtlas::Create(2, 64, 16, 1024);
    auto batched = TGlyphAtlas::Create(2, 64, 16, 1024);
    batched->BeginBatch();
    const TImage* first = batched->Pack()->image.get();
    const int sizes[][2] = {{20, 10}, {12, 12}, {30, 14}, {9, 5}, {40, 16}, {3, 3}};
    std::vector<TAtlasElement> a, b;
    for (int i = 0; i < 60; ++i) {
        const int* s = sizes[i % 6];
        auto pixels = Filled(s[0], s[1], static_cast<uint8_t>(i + 1));
        TAtlasElement pa, pb;
        ASSERT_TRUE(grown->Add(pixels.get(), s[0], s[1], pa));
        ASSERT_TRUE(batched->Add(pixels.get(), s[0], s[1], pb));
        // the caller's pixels change after the add: what was added stays
        *pixels->PixelPtr(0, 0) = 0;
        a.push_back(pa);
        b.push_back(pb);
        if (i == 20) {
            // a place given back and taken by a smaller glyph is cleared
            // first, in order
            grown->Release(a[3]);
            batched->Release(b[3]);
            auto small = Filled(3, 3, 250);
            ASSERT_TRUE(grown->Add(small.get(), 3, 3, pa));
            ASSERT_TRUE(batched->Add(small.get(), 3, 3, pb));
            ASSERT_EQ(pb.x, b[3].x) << "the given-back place is taken again";
            ASSERT_EQ(pb.y, b[3].y);
        }
    }
    EXPECT_EQ(batched->Pack()->image.get(), first) << "a picture made before the batch ended";
    batched->EndBatch();
    EXPECT_EQ(batched->Height(), grown->Height());
    EXPECT_EQ(batched->Pack()->image->height, grown->Height());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    auto pa = grown->Pack()->image->Lock(0, true, false);
    auto pb = batched->Pack()->image->Lock(0, true, false);
    ASSERT_TRUE(pa && pb);
    EXPECT_TRUE(SamePixels(*pa, *pb));
    EXPECT_EQ(*pb->PixelPtr(b[5].x, b[5].y), 6);
    EXPECT_EQ(*pb->PixelPtr(b[3].x + 1, b[3].y + 1), 250);
    EXPECT_EQ(*pb->PixelPtr(b[3].x + 6, b[3].y + 2), 0) << "the earlier glyph shows beside the new one";
}
