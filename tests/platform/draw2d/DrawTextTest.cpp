/*
 * Draws text and inspects the grabbed pixels to check position, colour, sharpness and the number
 * of draw calls, and tests font loading, glyph metrics and UTF-8 decoding directly. LitBox turns a
 * region of the window into the extent of its lit pixels, which the tests compare with the font's
 * own metrics. The tests that cannot do without a TrueType font skip themselves when FontPath
 * finds none.
 */
#include "DrawFixture.h"

#include <vector>

using namespace max2d;

namespace {
// the bounding box of every lit pixel in a region
struct Box {
    // The starting values are inside out, so the first lit pixel replaces all four through min and
    // max. A box that met no lit pixel keeps x1 at -1, which is what empty() tests.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

// Adds x and y back to the pixmap's own coordinates, so the box is in window coordinates. Both
// ends are inclusive: the width is x1 - x0 + 1. The mask drops alpha, so opaque black counts as
// unlit. A window must be open, as the grabbed pixmap is used unchecked.
Box LitBox(int x, int y, int w, int h) {
    Box b;
    auto p = GrabPixmap(x, y, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((p->ReadPixel(i, j) & 0xffffffu) != 0) {
                b.x0 = std::min(b.x0, x + i);
                b.y0 = std::min(b.y0, y + j);
                b.x1 = std::max(b.x1, x + i);
                b.y1 = std::max(b.y1, y + j);
            }
    return b;
}
} // namespace

TEST_F(DrawTest, BuiltInFontDrawsTheFrameRateText) {
    DrawText("FPS: 60", 10, 10);
    Box b = LitBox(0, 0, 120, 40);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.y0, 11); // the line box has one empty row above the capitals
    EXPECT_EQ(b.y1, 17);
    // Each of the seven characters advances 6, so the last one starts at 10 + 6 * 6 = 46 and its
    // fifth column is 50. The text width counts full advances: 7 * 6 = 42.
    EXPECT_EQ(b.x1, 10 + 6 * 6 + 4);
    EXPECT_FLOAT_EQ(TextWidth("FPS: 60"), 42.0f);
}

TEST_F(DrawTest, TrueTypeFontDrawsInTheDrawingColour) {
    std::string path = FontPath();
    if (path.empty())
        GTEST_SKIP() << "no DejaVu font installed";
    auto font = LoadImageFont(path, 32, 4);
    ASSERT_TRUE(font) << LastError();
    SetImageFont(font);
    SetColor(255, 0, 0);
    DrawText("HI", 20, 20);
    Box b = LitBox(0, 0, 200, 100);
    ASSERT_FALSE(b.empty());
    // capitals start near the top of the line box and stand on the baseline
    EXPECT_NEAR(b.y1 + 1 - 20, font->Ascent(), 1);
    EXPECT_GT(b.y0, 20);
    EXPECT_LT(b.y0, 20 + font->Ascent() / 2);
    // One pixel in from the left edge at mid height lies inside the stem of the H, away from its
    // smoothed edge, so the colour must be exact.
    EXPECT_EQ(Pixel((b.x0 + 1), (b.y0 + b.y1) / 2), (Rgb{255, 0, 0}));
    // The text width includes blank margins beside the letters that the lit box lacks, hence the 4
    // taken off and the wide tolerance.
    EXPECT_NEAR(b.x1 - b.x0 + 1, font->TextWidth("HI") - 4, 6);
}

TEST_F(DrawTest, TextOfManyLinesAndSizesStaysAFewDrawCalls) {
    std::string path = FontPath();
    if (path.empty())
        GTEST_SKIP() << "no DejaVu font installed";
    auto small = LoadImageFont(path, 16, 4);
    auto big = LoadImageFont(path, 40, 4);
    ASSERT_TRUE(small && big);
    // Ends the current frame, so that the count below covers the text alone.
    Flip(0);
    Cls();
    for (int i = 0; i < 10; ++i) {
        SetImageFont(small);
        DrawText("Orders served: " + std::to_string(i), 0, static_cast<float>(i * 20));
    }
    SetImageFont(big);
    DrawText("Bonus round starts soon!", 0, 200);
    Flip(0);
    // Eleven strings in two fonts must come to one draw call per font. The count is read after
    // Flip because it belongs to the finished frame.
    EXPECT_EQ(DrawCallsLastFrame(), 2);
}

TEST_F(DrawTest, FontFilesThatAreNotFontsAreRefused) {
    struct Case {
        const char* what;
        std::string path;
        int size;
    };
    std::string bad = "not-a-font.ttf";
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("this is not a font", f);
    std::fclose(f);
    const std::vector<Case> cases = {
        {"missing file", "no-such-font.ttf", 20},
        {"garbage", bad, 20},
        {"size zero", FontPath(), 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadImageFont(c.path, c.size, 4)) << c.what;
}

TEST_F(DrawTest, Utf8IsDecodedPerCodePoint) {
    struct Case {
        std::string text;
        std::vector<uint32_t> want;
    };
    // A malformed sequence gives one 0xfffd for each of its bytes here, so the three surrogate
    // bytes give three. The last literal is split because a hex escape would otherwise take the
    // letters a and b as further digits.
    const std::vector<Case> cases = {
        {"A\xc3\xa9", {'A', 0xe9}},
        {"\xe2\x82\xac", {0x20ac}},
        {"\xf0\x9f\x8d\xac", {0x1f36c}},
        {"\xc3", {0xfffd}},                         // cut off
        {"\xc0\xaf", {0xfffd, 0xfffd}},             // overlong
        {"\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}}, // surrogate
        {"\xff"
         "ab",
         {0xfffd, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // There is no step in the loop header: NextCodePoint moves pos itself, and must do so even
        // on bad bytes or the loop would not end.
        for (size_t pos = 0; pos < c.text.size();)
            got.push_back(TImageFont::NextCodePoint(c.text, pos));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST_F(DrawTest, GlyphImagesAndKerningOfATrueTypeFont) {
    std::string path = FontPath();
    if (path.empty())
        GTEST_SKIP() << "no DejaVu font installed";
    auto font = LoadImageFont(path, 40, 4);
    ASSERT_TRUE(font);
    const TImageGlyph* space = font->LoadGlyph(font->CharToGlyph(' '));
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->image) << "a space has no pixels";
    EXPECT_GT(space->advance, 0);
    const TImageGlyph* a = font->LoadGlyph(font->CharToGlyph('A'));
    ASSERT_TRUE(a && a->image);
    EXPECT_EQ(LockImage(a->image.get())->format, TPixmap::PF_A8);
    EXPECT_EQ(a->image->flags, TImage::FILTEREDIMAGE | TImage::MIPMAPPEDIMAGE) << "smooth glyphs";
    EXPECT_GT(a->y, 0) << "the ascender reaches above the capitals";
    EXPECT_NEAR(a->y + a->height, font->Ascent(), 1) << "a capital stands on the baseline";
    // Valid glyph indexes run from 0 to CountGlyphs() - 1. A character the font lacks maps to -1,
    // which LoadGlyph refuses with null.
    EXPECT_FALSE(font->LoadGlyph(-1));
    EXPECT_FALSE(font->LoadGlyph(font->CountGlyphs()));
    EXPECT_EQ(font->CharToGlyph(0x10fff0), -1);
    // "AV" sits closer than its two advances
    float av = font->TextWidth("AV");
    float apart = font->TextWidth("A") + font->TextWidth("V");
    EXPECT_LT(av, apart);
}

TEST_F(DrawTest, BuiltInFontStaysCrispWhenScaled) {
    SetScale(3, 3);
    // The half-pixel position would show up as grey edges if the glyphs were smoothed; each lit
    // pixel must be full white instead.
    DrawText("H1", 10.5f, 10.5f);
    SetScale(1, 1);
    auto p = GrabPixmap(0, 0, 60, 50);
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t c = p->ReadPixel(x, y) & 0xffffffu;
            if (c != 0) {
                ++lit;
                EXPECT_EQ(c, 0xffffffu) << "blurred pixel at " << x << "," << y;
            }
        }
    // Keeps the test from passing when nothing was drawn at all. At scale 3 one font pixel covers
    // nine, so twelve of them are enough.
    EXPECT_GT(lit, 100);
}
