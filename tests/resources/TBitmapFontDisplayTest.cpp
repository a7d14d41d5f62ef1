/*
 * Draws text into a real window and checks measured widths, line breaking, colours and glyph
 * pictures against the pixels read back. The fixture empties the shared font manager and loads
 * DejaVu Sans at size 20; tests needing other sizes, effects or glyph sets add fonts of their own.
 * Effects, pixel format and character set are assigned before InitFont or PrepareGlyphs, because
 * those calls build the glyphs from them. Pixels are grabbed before Flip ends the frame, and
 * allocation counts are compared only after warm-up drawing.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "DisplayFixture.h"
#include "resources/ResourceLog.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"
#include "support/AllocationCounter.h"

namespace {

// The expected metrics, and the characters expected to be present or absent, hold for this font
// file.
const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The span of columns in (x0, y0)-(x1, y1) holding a pixel brighter than
// black, and whether any such pixel is mostly of the given channel.
struct Ink {
    // The limits start inverted so that the first pixel found sets all four. An area without ink
    // keeps maxX at -1, which callers can test for.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int reddish = 0, whitish = 0;
};

// The right and lower bounds are exclusive, and the result is in window coordinates. If the area
// cannot be grabbed, the Ink is returned in its empty state.
Ink InkIn(int x0, int y0, int x1, int y1) {
    Ink ink;
    auto pix = max2d::GrabPixmap(x0, y0, x1 - x0, y1 - y0);
    if (!pix)
        return ink;
    for (int y = 0; y < pix->height; ++y) {
        for (int x = 0; x < pix->width; ++x) {
            const uint32_t p = pix->ReadPixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Nearly black pixels are passed over, so the faintest edges of smoothed glyphs do not
            // widen the limits.
            if (r + g + b < 60)
                continue;
            ink.minX = std::min(ink.minX, x0 + x);
            ink.maxX = std::max(ink.maxX, x0 + x);
            ink.minY = std::min(ink.minY, y0 + y);
            ink.maxY = std::max(ink.maxY, y0 + y);
            // A dim edge such as (90, 0, 0) widens the limits above but counts as neither reddish
            // nor whitish; only clearly coloured pixels are counted.
            if (r > 100 && g < 40 && b < 40)
                ++ink.reddish;
            if (r > 100 && g > 100 && b > 100)
                ++ink.whitish;
        }
    }
    return ink;
}

class FontDisplayTest : public DisplayTest {
protected:
    TBitmapFont::Ptr font;
    void SetUp() override {
        DisplayTest::SetUp();
        // Without this stop a missing file would lead to the drawing layer's font, and the tests
        // would fail later on puzzling metrics.
        ASSERT_TRUE(std::ifstream(FONT).good()) << "fonts-dejavu-core is needed";
        // The manager is shared by the whole program. Fonts left by an earlier test would upset
        // the list sizes and default lookups checked here.
        GetBitmapFontManager().Reset();
        font = GetBitmapFontManager().Add("Dejavu", FONT, 20, 0);
        ASSERT_NE(font, nullptr);
    }
};

} // namespace

TEST_F(FontDisplayTest, GlyphMetricsOfAKnownFont) {
    // The name was given as "Dejavu" and is kept in lower case, which lets lookups ignore case.
    // The style reads 4 although 0 was passed; a bold font reads 5.
    EXPECT_EQ(font->FName, "dejavu");
    EXPECT_EQ(font->FStyle, 4);
    EXPECT_GT(font->glyphCount, 1000);
    const TBitmapFontChar* a = font->GetChar('A');
    ASSERT_NE(a, nullptr);
    // DejaVu Sans: "A" advances 1401/2048 em, the space 651/2048 em.
    EXPECT_NEAR(a->charWidth, 13.7f, 1.0f);
    // At size 20 the advances come to 20 * 1401 / 2048 = 13.68 for "A" and 20 * 651 / 2048 = 6.36
    // for the space; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(font->GetChar(' ')->charWidth, 6.4f, 1.0f);
    EXPECT_GT(a->area.h, 12);
    EXPECT_LT(a->area.h, 17);
    EXPECT_NEAR(font->GetWidth("AAA"), 3 * a->charWidth, 0.01f);
    EXPECT_GT(font->displaceY, 0);
    EXPECT_GT(font->GetMaxCharHeight(1), font->GetMaxCharHeight(0));
    EXPECT_NE(font->HasEllipsis(), 0);
    // The three bytes are the UTF-8 form of the ellipsis character, U+2026.
    EXPECT_EQ(font->GetEllipsis(), "\xE2\x80\xA6");
    // Every loaded glyph has its place in one atlas picture.
    ASSERT_NE(font->spriteSet->image, nullptr);
    EXPECT_NE(font->GetCharSprite('A'), nullptr);
    EXPECT_EQ(font->GetCharSprite('A')->PackImage(), font->GetCharSprite('z')->PackImage());
}

TEST_F(FontDisplayTest, MarkupMeasures) {
    // The text is a backslash and a bar: an escaped bar, which is drawn instead of opening a tag.
    // Before any other character the backslash stands for itself, as the "A\\B" case shows.
    const float pipe = font->GetWidth("\\|");
    // Tags take no width, and an unclosed tag swallows the rest of the text. A tab moves on to a
    // stop at 15 instead of adding 15: "A" ends near 13.7, so "B" starts at 15 and the total is 15
    // plus its width.
    struct Case {
        std::string text;
        float expected;
    } cases[] = {
        {"|color=255,0,0|", 0},
        {"|color=1,2,3|AB|/color|", font->GetWidth("AB")},
        {"A\\|B", font->GetWidth("AB") + pipe},
        {"A\\B", font->GetWidth("A") + font->GetWidth("\\") + font->GetWidth("B")},
        {"AB|never closed", font->GetWidth("AB")},
        {"\t", 15},
        {"A\tB", 15 + font->GetWidth("B")},
        {"\xE2\x82\xAC", font->GetChar(0x20AC)->charWidth},
    };
    // If the bar had no width, the escaped case would pass even with the bar lost.
    EXPECT_GT(pipe, 0);
    for (const auto& c : cases)
        EXPECT_NEAR(font->GetWidth(c.text), c.expected, 0.01f) << c.text;
    // A character the font lacks is measured as "?".
    EXPECT_NEAR(font->GetWidth("\xF4\x8F\xBF\xBD"), font->GetWidth("?"), 0.01f);
}

TEST_F(FontDisplayTest, BoldSpansUseTheBoldVariant) {
    // Read before anything bold is measured, because the first bold span makes the manager create
    // the bold variant, which adds one font to the list.
    const size_t before = GetBitmapFontManager().List.size();
    const float plain = font->GetWidth("WWWW");
    const float bold = font->GetWidth("|b|WWWW|/b|");
    EXPECT_GT(bold, plain);
    EXPECT_EQ(GetBitmapFontManager().List.size(), before + 1);
    auto variant = GetBitmapFont("DEJAVU", 20, 1);
    EXPECT_EQ(variant->FStyle, 5);
    EXPECT_EQ(GetBitmapFont("dejavu", 20, 1), variant);
    // An unmatched closing tag leaves the counter at zero.
    EXPECT_NEAR(font->GetWidth("|/b|WWWW"), plain, 0.01f);
    // If the stray closing tag took the counter to -1, the opening tag would only bring it back to
    // 0 and the text would measure as plain.
    EXPECT_NEAR(font->GetWidth("|/b||b|WWWW"), bold, 0.01f);
}

TEST_F(FontDisplayTest, ManagerLookups) {
    // An empty name with -1 for size and style leaves everything open and yields the font loaded
    // in SetUp.
    EXPECT_EQ(GetBitmapFont("", -1, -1), font);
    auto big = GetBitmapFont("DejaVu", 30, -1);
    EXPECT_NE(big, font);
    EXPECT_EQ(big->FSize, 30);
    // The size 30 font was created by the lookup above; asking again must return that same object,
    // not a second one.
    EXPECT_EQ(GetBitmapFont("dejavu", 30, -1), big);
    auto copy = GetBitmapFontManager().Copy("dejavu", "Other", 20, -1);
    EXPECT_EQ(copy->FName, "Other");
    EXPECT_EQ(copy->FFile, FONT);
    // A font whose file is missing falls back to the drawing layer's font.
    auto missing = GetBitmapFontManager().Add("nofile", "no-such-font.ttf", 12, 0);
    EXPECT_GT(missing->GetWidth("abc"), 0);
}

TEST_F(FontDisplayTest, MarkupSpansDrawInTheirColours) {
    const TColor white(255, 255, 255, 1.0f);
    font->draw("|color=255,0,0|HHHH|/color|HHHH", 10, 20, &white);
    const float half = font->GetWidth("HHHH");
    // The areas stop one pixel short of the border between the two spans, where smoothed edges of
    // both colours could meet.
    Ink left = InkIn(10, 10, 10 + static_cast<int>(half) - 1, 60);
    Ink right = InkIn(10 + static_cast<int>(half) + 1, 10, 10 + static_cast<int>(2 * half), 60);
    EXPECT_GT(left.reddish, 20);
    EXPECT_EQ(left.whitish, 0);
    EXPECT_GT(right.whitish, 20);
    EXPECT_EQ(right.reddish, 0);
    // The capitals' top lands on the drawing position.
    EXPECT_NEAR(left.minY, 20, 1);

    max2d::Cls();
    max2d::SetAlpha(1.0f);
    // The fourth number is the opacity out of 255. Half-opaque red over the black background gives
    // 255 * 128 / 255 = 128 in the red channel.
    font->draw("|color=255,0,0,128|HHHH", 10, 100, &white);
    auto p = max2d::GrabPixmap(10, 100, static_cast<int>(half), 20);
    // The brightest pixel is taken because only the solid inside of a stroke shows the full
    // colour; edge pixels are dimmer.
    int maxRed = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            maxRed = std::max(maxRed, static_cast<int>((p->ReadPixel(x, y) >> 16) & 255));
    EXPECT_NEAR(maxRed, 128, 8);
}

TEST_F(FontDisplayTest, BlocksBreakLinesAndAlign) {
    const std::string text = "Hello World";
    // Wide enough for the longer word with 4 to spare, but too narrow for both, so the break must
    // fall at the space.
    const float w = std::max(font->GetWidth("Hello"), font->GetWidth("World")) + 4;
    auto lines = font->TextToMultiLine(text, w, 0, 20, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Hello");
    EXPECT_EQ(lines[1], "World");

    const float lh = static_cast<float>(font->GetMaxCharHeight(1));
    // A height of 2.5 lines has room for two whole lines. The words that no longer fit are cut,
    // and the second line ends in an ellipsis.
    auto cut =
        font->TextToMultiLine("one two three four five six", font->GetWidth("one two") + 2, 2.5f * lh, lh, 1);
    ASSERT_EQ(cut.size(), 2u);
    // Lengths are in bytes: the ellipsis takes the last three.
    EXPECT_EQ(cut[1].substr(cut[1].size() - 3), "\xE2\x80\xA6");

    struct Case {
        TSpriteAlign align;
        int expectLeft; // 1: ink starts at the box's left, 0: ends at its right
    } cases[] = {{ALIGN_LEFT_TOP, 1}, {ALIGN_RIGHT_TOP, 0}};
    for (const auto& c : cases) {
        max2d::Cls();
        const int bx = 20, by = 20, bw = 200, bh = 120;
        font->drawBlock("Hi", bx, by, bw, bh, &c.align);
        Ink ink = InkIn(0, 0, W, H);
        // Without ink maxX is still -1, and the edge comparisons below would say nothing about
        // alignment.
        ASSERT_GE(ink.maxX, 0);
        if (c.expectLeft) {
            EXPECT_LE(std::abs(ink.minX - bx), 3);
        } else {
            EXPECT_LE(std::abs(ink.maxX - (bx + bw)), 3);
        }
    }
    max2d::Cls();
    const TSpriteAlign centre = ALIGN_CENTER_CENTER;
    font->drawBlock("Hi", 20, 20, 200, 120, &centre);
    Ink mid = InkIn(0, 0, W, H);
    // The box centre is 20 + 200 / 2 = 120 across and 20 + 120 / 2 = 80 down. The vertical
    // tolerance is wider because the ink of "Hi" does not fill the line height evenly.
    EXPECT_NEAR((mid.minX + mid.maxX) / 2.0, 120, 3);
    EXPECT_NEAR((mid.minY + mid.maxY) / 2.0, 80, 8);

    // Two lines: the block is as high as two lines plus the gap.
    const float height = font->GetBlockHeight("Hello World", w, 0);
    // The gap counts only between lines, so two lines have one. With a line height of 24 and a
    // modifier of 1.5 that would be 48 + 12 = 60.
    EXPECT_NEAR(height, 2 * lh + lh * (font->lineHeightModifier - 1), 1.0f);
    // The block is as wide as its widest line, not as the limit: w was that line plus 4.
    EXPECT_NEAR(font->GetBlockWidth("Hello World", w, 0), w - 4, 0.01f);
}

TEST_F(FontDisplayTest, FontsFromManifest) {
    // The manifest mixes usable entries with ones to be passed over: "nourl" names no file and
    // "escape" points out of the folder. Both spellings of the default flag, "1" and "true", are
    // covered.
    std::ofstream("fonts.xml") << R"(<resources>
        <bitmapfonts name="bitmapfonts">
            <bitmapfont name="Main" url="DejaVuSans.ttf" size="16" default="1" lineHeightModifier="1.5"/>
            <bitmapfont name="MainBold" url="DejaVuSans.ttf" size="16" flags="boldfont" default="true"/>
            <bitmapfont name="nourl" size="16"/>
            <bitmapfont name="escape" url="../DejaVuSans.ttf"/>
        </bitmapfonts>
        <bitmapfont name="single" url="DejaVuSans.ttf" size="300000"/>
    </resources>)";
    TRegistryLoader loader;
    // The manifest's url values are relative, so the font must lie in the working folder before
    // loading starts.
    std::ofstream("DejaVuSans.ttf", std::ios::binary) << std::ifstream(FONT, std::ios::binary).rdbuf();
    ASSERT_EQ(loader.LoadFromXML("fonts.xml", 1), 1);
    auto& m = GetBitmapFontManager();
    auto main = GetBitmapFont("main", 16, 0);
    // Both entries are marked as default, but the bold one fills a place of its own and does not
    // displace the plain one.
    EXPECT_EQ(m.baseFont, main);
    EXPECT_FLOAT_EQ(main->lineHeightModifier, 1.5f);
    ASSERT_NE(m.baseFontBold, nullptr);
    EXPECT_EQ(m.baseFontBold->FName, "mainbold");
    EXPECT_EQ(m.baseFontBold->FStyle, 5);
    EXPECT_EQ(max2d::GetImageFont(), main->FImageFont);
    // The requested size of 300000 is held to 512, and the font is found under the reduced size.
    EXPECT_EQ(GetBitmapFont("single", 512, 0)->FSize, 512);
    for (const auto& f : m.List) {
        EXPECT_NE(f->FName, "nourl");
        EXPECT_NE(f->FName, "escape");
    }
}

TEST_F(FontDisplayTest, SteadyTextDrawingAllocatesNothing) {
    if (AllocationCount() < 0)
        GTEST_SKIP() << "allocations are not counted in this build";
    // One label covers the costly paths: colour tags, a bold span needing the variant font, and
    // the euro sign, whose code lies above 255.
    const std::string label = "|color=200,10,10|Score|/color| |b|12345|/b|\xE2\x82\xAC";
    const std::string block = "A longer tooltip text that wraps over a few lines of a narrow box";
    const TSpriteAlign centre = ALIGN_CENTER_CENTER;
    auto frame = [&] {
        font->draw(label, 10, 10);
        font->drawStyled(label, 10, 40, nullptr, TBitmapFont::STYLE_GLOW, 1, -1.0f);
        font->drawBlock(block, 10, 80, 120, 100, &centre);
        max2d::Flip(0);
    };
    // The first frames may allocate, for instance to load the bold variant and the euro glyph.
    // Counting starts only once these exist.
    frame();
    frame();
    const long before = AllocationCount();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(AllocationCount() - before, 0);
}

// A block text that is one line as it stands skips the line breaking; its
// block must measure and draw exactly as the broken lines would, and a text
// that changes every frame (a clock) must cost nothing once drawn.
TEST_F(FontDisplayTest, OneLineBlocksDrawAsTheirLinesAndChangeFreely) {
    const float lh = static_cast<float>(font->GetMaxCharHeight(1));
    const float score = font->GetWidth("12.345");
    struct Case {
        const char* what;
        std::string text;
        float w, h;
    };
    // The cases sit on both sides of the one-line shortcut: exactly fitting against one pixel too
    // wide, line breaks inside the text, a box lower than one line, and 0 for no limit.
    const Case cases[] = {
        {"fits", "12.345", score + 10, 60},
        {"exactly as wide", "12.345", score, 60},
        {"one pixel too wide", "12.345", score - 1, 60},
        {"spaces", "3 / 12", 190, 60},
        {"no width limit", "3 / 12", 0, 0},
        {"line feed", "12\n345", 190, 120},
        {"carriage return", "12\r345", 190, 120},
        {"lower than a line", "12.345", 190, lh - 1},
        {"empty", "", 190, 60},
    };
    const TSpriteAlign right = ALIGN_RIGHT_CENTER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These lines are the reference: the text is broken explicitly, then measured and drawn
        // line by line.
        const auto lines = font->TextToMultiLine(c.text, c.w, c.h, lh, 1);
        const TSpriteAlign want = font->drawLinesBlock(lines, 0, 0, c.w, c.h, nullptr, nullptr, 0, 0);
        const TSpriteAlign got = font->GetBlockDimension(c.text, c.w, c.h);
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        // Draws one of the two forms at the same place on a cleared window and grabs it before
        // Flip, so the two pictures can be compared pixel by pixel.
        auto shot = [&](bool block) {
            max2d::Cls();
            if (block)
                font->drawBlock(c.text, 20, 20, c.w, c.h, &right);
            else
                font->drawLinesBlock(lines, 20, 20, c.w, c.h, &right);
            auto grab = max2d::GrabPixmap(0, 0, 260, 160);
            max2d::Flip(0);
            return grab;
        };
        auto block = shot(true);
        auto drawnLines = shot(false);
        ASSERT_TRUE(block && drawnLines);
        int different = 0;
        for (int y = 0; y < block->height; ++y)
            for (int x = 0; x < block->width; ++x)
                different += block->ReadPixel(x, y) != drawnLines->ReadPixel(x, y);
        EXPECT_EQ(different, 0);
    }

    if (AllocationCount() < 0)
        return;
    std::string clock = "0s";
    // Warm-up with a longer text than the clock ever shows, so its glyphs and any storage that
    // grows with length are dealt with before counting.
    font->drawBlock("00000s", 20, 20, 190, 60, &right);
    const long before = AllocationCount();
    for (int s = 0; s < 40; ++s) {
        // The remainder keeps the text at two characters, short enough for std::string to hold
        // without the heap in the usual libraries, so any allocation counted comes from drawing.
        clock.assign(std::to_string(s % 10)).append("s");
        font->drawBlock(clock, 20, 20, 190, 60, &right);
    }
    max2d::Flip(0);
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(FontDisplayTest, GlyphsAbove255AreLoadedWhenFirstNeeded) {
    const uint32_t omega = 0x03A9;
    // GetChar only looks a glyph up and loads nothing. Measuring a text does load it, which is why
    // the same call succeeds after GetWidth.
    ASSERT_EQ(font->GetChar(omega), nullptr);
    const float w = font->GetWidth("\xCE\xA9");
    ASSERT_NE(font->GetChar(omega), nullptr);
    EXPECT_NEAR(w, font->GetChar(omega)->charWidth, 0.01f);
    EXPECT_NE(font->ExtraChars.find(static_cast<char32_t>(omega)), std::u32string::npos);
    // Earlier glyphs survive the rebuild of the atlas.
    EXPECT_NE(font->GetCharSprite('A'), nullptr);
    const TColor white(255, 255, 255, 1.0f);
    font->draw("\xCE\xA9", 10, 10, &white);
    EXPECT_GT(InkIn(5, 5, 40, 40).whitish, 10);
}

TEST_F(FontDisplayTest, ColouredGlyphsNeedTheColourAtlas) {
    // An effect that paints every glyph red, as the game's gradient effects do.
    auto paintRed = [](TBitmapFont&, uint32_t, TBitmapFontChar::Ptr c, const TResourceConfig*) {
        // An effect is also handed characters without a picture, so it must pass these through
        // untouched.
        if (!c || !c->img)
            return c;
        auto src = TPixelUtils::PixmapOf(c->img.get(), false);
        auto red = TPixmap::Create(src->width, src->height, TPixmap::PF_RGBA8888);
        // The top eight bits are the opacity and keep the glyph's shape; only the colour below
        // them is replaced.
        for (int y = 0; y < src->height; ++y)
            for (int x = 0; x < src->width; ++x)
                red->WritePixel(x, y, (src->ReadPixel(x, y) & 0xFF000000u) | 0x00FF0000u);
        auto out = TBitmapFontChar::Create(max2d::LoadImage(red, 0), c->area.x, c->area.y, c->area.w,
                                           c->area.h, c->charWidth);
        return out;
    };
    // Format 2 loses the effect's colour, so the glyphs draw white; format 6 keeps the red. Each
    // font must therefore show one colour and not the other.
    struct Case {
        int format;
        bool red;
    } cases[] = {{2, false}, {6, true}};
    for (const auto& c : cases) {
        auto f = GetBitmapFontManager().Add("effect" + std::to_string(c.format), FONT, 20, 0);
        // Add has already built plain glyphs. The effect and the format take hold only when
        // InitFont builds them again, so both are set before it.
        f->SetCharsEffectFunction(1, paintRed);
        f->_pixmapFormat = c.format;
        f->InitFont(nullptr);
        max2d::Cls();
        f->draw("HHHH", 10, 10);
        Ink ink = InkIn(5, 5, 120, 40);
        EXPECT_EQ(ink.reddish > 20, c.red) << c.format;
        EXPECT_EQ(ink.whitish > 20, !c.red) << c.format;
    }
}

TEST_F(FontDisplayTest, BlackGlyphsOfColourFontsStayVisible) {
    auto paintBlack = [](TBitmapFont&, uint32_t, TBitmapFontChar::Ptr c, const TResourceConfig*) {
        if (!c || !c->img)
            return c;
        auto src = TPixelUtils::PixmapOf(c->img.get(), false);
        auto black = TPixmap::Create(src->width, src->height, TPixmap::PF_RGBA8888);
        for (int y = 0; y < src->height; ++y)
            for (int x = 0; x < src->width; ++x)
                black->WritePixel(x, y, src->ReadPixel(x, y) & 0xFF000000u);
        return TBitmapFontChar::Create(max2d::LoadImage(black, 0), c->area.x, c->area.y, c->area.w, c->area.h,
                                       c->charWidth);
    };
    auto f = GetBitmapFontManager().Add("shadowy", FONT, 20, 0);
    f->SetCharsEffectFunction(1, paintBlack);
    f->_pixmapFormat = 6;
    f->InitFont(nullptr);
    // On the usual black background black glyphs could not be told from nothing.
    max2d::SetClsColor(255, 255, 255);
    max2d::Cls();
    f->draw("HHHH", 10, 10);
    // InkIn skips dark pixels, so the black ones are counted directly here.
    int dark = 0;
    auto p = max2d::GrabPixmap(5, 5, 80, 30);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            dark += (p->ReadPixel(x, y) & 0xFFFFFFu) == 0;
    EXPECT_GT(dark, 40);
}

TEST_F(FontDisplayTest, UnusableFontFilesFallBackToTheBuiltInFontWithAReason) {
    std::ofstream("garbage.ttf") << std::string(2048, 'g');
    std::ofstream("empty.ttf");
    ::unlink("fifo.ttf");
    // Opening a pipe for reading waits until someone writes to it, so the file's kind must be
    // checked before it is opened. The leftover of an earlier run is removed first, since mkfifo
    // fails on an existing name.
    ASSERT_EQ(::mkfifo("fifo.ttf", 0644), 0);
    ::unlink("loop.ttf");
    // A link to itself can never be resolved; the system reports ELOOP.
    ASSERT_EQ(::symlink("loop.ttf", "loop.ttf"), 0);
    struct Case {
        const char* file;
        std::string reason;
    } cases[] = {
        {"nosuch.ttf", std::strerror(ENOENT)},
        {"garbage.ttf", "not a font"},
        {"empty.ttf", "is empty"},
        {"fifo.ttf", "not a regular file"},
        {"loop.ttf", std::strerror(ELOOP)},
        {".", "not a regular file (a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Takes away what was logged earlier, so the text read after Create belongs to this case
        // alone.
        ResLog::TakeRecentLog();
        auto broken = TBitmapFont::Create("broken", c.file, 12, 0);
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(broken->FImageFont, max2d::GetImageFont());
        // Still draws: the built-in font has glyphs of its own.
        EXPECT_GT(broken->GetWidth("abc"), 0);
        const std::string log = ResLog::TakeRecentLog();
        EXPECT_NE(log.find("Font \"" + std::string(c.file) + "\" cannot be used"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find("built-in font"), std::string::npos) << log;
    }
}

TEST_F(FontDisplayTest, ACopyTakesItsSourcesFileWithoutMakingTheSourceAtItsSize) {
    auto& fm = GetBitmapFontManager();
    const size_t before = fm.List.size();
    // The -1 keeps the source's style, and false puts off building the glyphs, so effects can
    // still be set.
    auto copy = fm.Copy("DejaVu", "Shaded", 27, -1, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(fm.List.size(), before + 1) << "only the copy is new";
    for (const auto& f : fm.List)
        EXPECT_FALSE(f->FName == "dejavu" && f->FSize == 27) << "the source made at the copy's size";
    EXPECT_EQ(copy->FFile, FONT);
    EXPECT_EQ(copy->FStyle, font->FStyle);
    EXPECT_EQ(copy->FSize, 27);
    // its glyphs wait for InitFont, which its effects are set before
    EXPECT_FALSE(copy->GetChar('A'));
    copy->InitFont(nullptr);
    ASSERT_TRUE(copy->GetChar('A'));
    EXPECT_GT(copy->GetWidth("AAAA"), font->GetWidth("AAAA"));
}

// Glyphs rasterised and shaded on other threads, several fonts at once, and
// placed on the drawing thread afterwards, are the glyphs the drawing thread
// makes itself: the same places' sizes, metrics and pixels on screen.
TEST_F(FontDisplayTest, FontsPreparedOnOtherThreadsDrawAsFontsMadeHere) {
    // An effect with pixels of its own that measures its font, as the game's
    // gradient does (measuring draws nothing, on any thread).
    auto shade = [](TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr c, const TResourceConfig*) {
        if (!c || !c->img || font.GetMaxCharHeight(1) <= 0)
            return c;
        auto src = TPixelUtils::PixmapOf(c->img.get(), false);
        auto out = TPixmap::Create(src->width, src->height, TPixmap::PF_RGBA8888);
        // The colour changes with the row: 0xFF8000, 0x7FC000, 0x3FE000, then again from the
        // start. A glyph placed one row off would thus show in the comparison, not only one with a
        // wrong outline.
        for (int y = 0; y < src->height; ++y)
            for (int x = 0; x < src->width; ++x)
                out->WritePixel(x, y, (src->ReadPixel(x, y) & 0xFF000000u) | (0x00FF8000u >> (y % 3)));
        return TBitmapFontChar::Create(max2d::LoadImage(out, 0), c->area.x, c->area.y, c->area.w, c->area.h,
                                       c->charWidth);
    };
    const int sizes[] = {14, 30, 52};
    // Sized before the threads start, so each writes only its own element and the vector never
    // moves while they run.
    std::vector<TBitmapFont::Ptr> prepared(std::size(sizes));
    {
        std::vector<std::thread> threads;
        // The index is captured by value, since the loop changes it while the threads run; the
        // rest is taken by reference and outlives them because all are joined below.
        for (size_t i = 0; i < std::size(sizes); ++i)
            threads.emplace_back([&, i] {
                std::string reason;
                prepared[i] = TBitmapFont::Open("threaded" + std::to_string(i), FONT, sizes[i], 4, &reason);
                // A failed font stays null and is reported after the join; a fatal check in here
                // would only leave the lambda, not the test.
                if (!prepared[i])
                    return;
                prepared[i]->SetCharsEffectFunction(1, shade);
                prepared[i]->_pixmapFormat = 6;
                prepared[i]->PrepareGlyphs(nullptr);
            });
        for (std::thread& t : threads)
            t.join();
    }
    const std::string text = "Level 26: 9.876 points";
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_NE(prepared[i], nullptr);
        // Only the second half of the work happens here: the threads made the glyph pictures, and
        // placing them in the atlas is left to the drawing thread.
        GetBitmapFontManager().Adopt(prepared[i])->PlaceGlyphs();
        auto here = GetBitmapFontManager().Add("here" + std::to_string(i), FONT, sizes[i], 0, false);
        here->SetCharsEffectFunction(1, shade);
        here->_pixmapFormat = 6;
        here->InitFont(nullptr);
        for (unsigned char c : text) {
            const TBitmapFontChar* a = prepared[i]->GetChar(c);
            const TBitmapFontChar* b = here->GetChar(c);
            ASSERT_TRUE(a && b) << c;
            EXPECT_EQ(a->area.w, b->area.w) << c;
            EXPECT_EQ(a->area.h, b->area.h) << c;
            EXPECT_EQ(a->charWidth, b->charWidth) << c;
            // A character such as the space may have no sprite; what counts is that both fonts
            // agree.
            EXPECT_EQ(prepared[i]->GetCharSprite(c) != nullptr, here->GetCharSprite(c) != nullptr) << c;
        }
        // Each text gets a band twice its size high, such as 60 for size 30. The second is drawn
        // exactly one band lower, so equal coordinates in the two grabs match.
        const int h = sizes[i] * 2;
        max2d::Cls();
        prepared[i]->draw(text, 10, 10);
        here->draw(text, 10, 10 + h);
        max2d::Flush();
        auto top = max2d::GrabPixmap(0, 0, 900, h);
        auto bottom = max2d::GrabPixmap(0, h, 900, h);
        ASSERT_TRUE(top && bottom);
        int ink = 0, differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 900; ++x) {
                ink += (top->ReadPixel(x, y) & 0xFFFFFF) != 0;
                differ += top->ReadPixel(x, y) != bottom->ReadPixel(x, y);
            }
        // Two empty pictures would also be equal, so there must be ink before the comparison means
        // anything.
        EXPECT_GT(ink, 100);
        EXPECT_EQ(differ, 0);
    }
}

// A font opened for another thread says why it cannot be used, and leaves
// the fallback to its caller.
TEST_F(FontDisplayTest, AFontOpenedAsideGivesTheReasonInsteadOfFallingBack) {
    std::ofstream("garbage-aside.ttf") << std::string(2048, 'g');
    struct Case {
        const char* file;
        std::string reason;
    } cases[] = {{"nosuch-aside.ttf", std::strerror(ENOENT)}, {"garbage-aside.ttf", "not a font"}};
    for (const auto& c : cases) {
        // New for each case, so a reason left from the previous file cannot satisfy the check.
        std::string reason;
        EXPECT_EQ(TBitmapFont::Open("aside", c.file, 12, 4, &reason), nullptr) << c.file;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.file << ": " << reason;
    }
}

// A font made for a few characters loads any other one, below 256 too, when
// a text first needs it; the characters it had keep their places.
TEST_F(FontDisplayTest, AFontOfAFewCharactersLoadsTheOthersWhenATextNeedsThem) {
    auto few = GetBitmapFontManager().Add("few", FONT, 20, 0, false);
    // With no leading range of characters, only those in ExtraChars are loaded, so "Z" and ü are
    // absent although both lie below 256.
    few->MaxSigns = 0;
    few->ExtraChars = U"Lvel 0123456789";
    few->InitFont(nullptr);
    ASSERT_NE(few->GetChar('L'), nullptr);
    ASSERT_EQ(few->GetChar(0xFC), nullptr); // ü
    ASSERT_EQ(few->GetChar('Z'), nullptr);
    // The two bytes after "Z" are ü in UTF-8. Measuring loads both glyphs, and this first result
    // must already include their real widths.
    const float w = few->GetWidth("Z\xC3\xBC");
    ASSERT_NE(few->GetChar('Z'), nullptr);
    ASSERT_NE(few->GetChar(0xFC), nullptr);
    EXPECT_NEAR(w, few->GetChar('Z')->charWidth + few->GetChar(0xFC)->charWidth, 0.01f);
    EXPECT_NE(few->GetCharSprite('L'), nullptr);
    const TColor white(255, 255, 255, 1.0f);
    max2d::Cls();
    few->draw("Z\xC3\xBC", 10, 10, &white);
    EXPECT_GT(InkIn(5, 5, 60, 40).whitish, 10);
}

// A font that lets its glyphs' own pictures go once they are in the shared
// atlas draws as one that keeps them, also after a text made it load more.
TEST_F(FontDisplayTest, GlyphsWithoutTheirOwnPicturesDrawFromTheAtlas) {
    auto& fm = GetBitmapFontManager();
    auto keeps = fm.Add("keeps", FONT, 24, 0);
    auto lets = fm.Add("lets", FONT, 24, 0, false);
    // Set before InitFont, which builds the glyphs, puts them into the atlas and then lets their
    // pictures go.
    lets->releaseGlyphPictures = true;
    lets->InitFont(nullptr);
    ASSERT_NE(lets->GetChar('A'), nullptr);
    EXPECT_EQ(lets->GetChar('A')->img, nullptr);
    EXPECT_NE(keeps->GetChar('A')->img, nullptr);
    const TColor white(255, 255, 255, 1.0f);
    // The second text brings in omega, which is not loaded yet. The font must take in the new
    // glyph while the pictures of the earlier ones are gone, and still draw "Ahoy" unchanged.
    for (const std::string text : {"Ahoy 42", "Ahoy \xCE\xA9"}) {
        SCOPED_TRACE(text);
        max2d::Cls();
        keeps->draw(text, 10, 10, &white);
        // Drawn 50 pixels below the other text, matching the two grabs of 50 rows each.
        lets->draw(text, 10, 60, &white);
        max2d::Flush();
        auto a = max2d::GrabPixmap(0, 0, 300, 50);
        auto b = max2d::GrabPixmap(0, 50, 300, 50);
        ASSERT_TRUE(a && b);
        int ink = 0, differ = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 300; ++x) {
                ink += (a->ReadPixel(x, y) & 0xFFFFFF) != 0;
                differ += a->ReadPixel(x, y) != b->ReadPixel(x, y);
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(differ, 0);
    }
    // The rule also holds for a glyph loaded later: omega has given up its picture as well.
    EXPECT_EQ(lets->GetChar(0x03A9)->img, nullptr);
}
