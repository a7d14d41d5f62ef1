// Filtered pictures shown at exactly half size (a 1920 x 1080 layout in a
// 960 x 540 window) may be sampled from a half-size copy; what shows must be
// what linear filtering of the full picture gives, whichever way it is drawn.
#include "DrawFixture.h"

#include "platform/draw2d/TImage.h"

using namespace max2d;

namespace {
// every texel differs from its neighbours, so a sample of one texel instead
// of the average of four shows
uint32_t Texel(int x, int y, int seed) {
    auto r = static_cast<uint32_t>((x * 15 + seed) % 256);
    auto g = static_cast<uint32_t>((x + y) % 2 ? 220 : 20);
    auto b = static_cast<uint32_t>((y * 15 + seed * 3) % 256);
    return 0xff000000u | r << 16 | g << 8 | b;
}

std::shared_ptr<TPixmap> Pattern(int w, int h, int seed = 0) {
    auto p = TPixmap::Create(w, h, TPixmap::PF_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->WritePixel(x, y, Texel(x, y, seed));
    return p;
}

// linear filtering at two texels a pixel: the mean of the 2 x 2 texels
// under the pixel
Rgb Mean(const TPixmap& p, int tx, int ty) {
    int sum[3] = {};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            uint32_t c = p.ReadPixel(tx + dx, ty + dy);
            sum[0] += static_cast<int>(c >> 16 & 255);
            sum[1] += static_cast<int>(c >> 8 & 255);
            sum[2] += static_cast<int>(c & 255);
        }
    return {(sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4};
}

class HalfSizeTest : public DrawTest {
protected:
    // the 4 x 4 pixels at (px, py) show the 8 x 8 texels from (sx, sy) halved
    static void ExpectHalved(const TPixmap& p, int sx, int sy, int px, int py, const char* what) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                Rgb want = Mean(p, sx + 2 * x, sy + 2 * y);
                Rgb got = Pixel(px + x, py + y);
                EXPECT_TRUE(Near(got, want, 1))
                    << what << " at " << x << "," << y << ": " << got << " want " << want;
            }
    }
};
} // namespace

TEST_F(HalfSizeTest, HalfSizeDrawsShowTheFilteredPicture) {
    enum Kind { RECT, SUB, POLYGON, VIRTUAL };
    struct Case {
        const char* what;
        int w, h;   // picture size
        int sx, sy; // first texel of the 8 x 8 source
        Kind kind;
    };
    const Case cases[] = {
        {"whole picture stretched to half", 8, 8, 0, 0, RECT},
        {"source from an even texel", 16, 16, 4, 2, SUB},
        {"source from an odd texel", 16, 16, 3, 5, SUB},
        {"picture of odd size", 15, 13, 2, 4, SUB},
        {"polygon at scale 0.5", 16, 16, 6, 8, POLYGON},
        {"layout twice the window size", 16, 16, 8, 2, VIRTUAL},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pix = Pattern(c.w, c.h, n);
        auto img = LoadImage(pix, TImage::FILTEREDIMAGE);
        ASSERT_TRUE(img);
        Cls();
        const int px = 20 + 10 * n, py = 30;
        auto fx = static_cast<float>(c.sx), fy = static_cast<float>(c.sy);
        switch (c.kind) {
        case RECT:
            DrawImageRect(img.get(), px, py, 4, 4);
            break;
        case SUB:
            DrawSubImageRect(img.get(), px, py, 4, 4, fx, fy, 8, 8);
            break;
        case POLYGON: {
            const float uv[8] = {fx, fy, fx + 8, fy, fx + 8, fy + 8, fx, fy + 8};
            SetScale(0.5f, 0.5f);
            DrawImagePolygon(img.get(), px - fx / 2, py - fy / 2, uv, uv, 4);
            SetScale(1, 1);
            break;
        }
        case VIRTUAL:
            SetVirtualResolution(2 * W, 2 * H);
            DrawSubImageRect(img.get(), 2.0f * px, 2.0f * py, 8, 8, fx, fy, 8, 8);
            SetVirtualResolution(W, H);
            break;
        }
        ExpectHalved(*pix, c.sx, c.sy, px, py, c.what);
        ++n;
    }
}

TEST_F(HalfSizeTest, ChangedPixelsShowAtHalfSizeToo) {
    auto img = LoadImage(Pattern(16, 16), TImage::FILTEREDIMAGE);
    DrawImageRect(img.get(), 10, 10, 8, 8);
    Flip(0);
    auto pixels = LockImage(img.get(), 0, true, true);
    ASSERT_TRUE(pixels);
    auto fresh = Pattern(16, 16, 77);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels->WritePixel(x, y, fresh->ReadPixel(x, y));
    UnlockImage(img.get(), 0);
    Cls();
    DrawImageRect(img.get(), 10, 10, 8, 8);
    ExpectHalved(*fresh, 0, 0, 10, 10, "after the write");
    ExpectHalved(*fresh, 8, 8, 14, 14, "after the write");
}

TEST_F(HalfSizeTest, HalfSizeDrawJoinsQueuedFilteredDrawingOfItsTexture) {
    auto img = LoadImage(Pattern(16, 16), TImage::FILTEREDIMAGE);
    Flip(0);
    Cls();
    DrawImage(img.get(), 10.5f, 10); // filtered at full size
    DrawImageRect(img.get(), 40, 10, 8, 8);
    DrawImage(img.get(), 60.5f, 10);
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 1) << "the half-size draw gives the same pixels either way";
    Cls();
    DrawImageRect(img.get(), 40, 10, 8, 8);
    DrawImageRect(img.get(), 60, 10, 8, 8);
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 1);
}

TEST_F(HalfSizeTest, FilteredDrawsBetweenHalfSizeDrawsShareOneBatch) {
    auto pattern = Pattern(16, 16, 7);
    auto img = LoadImage(pattern, TImage::FILTEREDIMAGE);
    Flip(0);
    Cls();
    // half size, then full size off the pixel grid, then half size again: the
    // batch is drawn with plain filtering instead of being split twice
    DrawImageRect(img.get(), 40, 10, 8, 8);
    DrawImage(img.get(), 100.5f, 40);
    DrawImageRect(img.get(), 60, 10, 8, 8);
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 1);
    Cls();
    DrawImageRect(img.get(), 40, 10, 8, 8);
    DrawImage(img.get(), 100.5f, 40);
    DrawImageRect(img.get(), 60, 10, 8, 8);
    ExpectHalved(*pattern, 0, 0, 40, 10, "first half-size draw");
    ExpectHalved(*pattern, 8, 8, 64, 14, "second half-size draw");
}


// A frame that let its full-size texture go still draws at half size from
// its copy, exactly as before, and draws nothing at any other size (its
// owner gives it the pixels again first); without a copy it keeps it.
TEST_F(HalfSizeTest, AFrameWithOnlyItsHalfSizeCopyDrawsAtHalfSizeOnly) {
    auto pix = Pattern(16, 16, 5);
    auto img = LoadImage(pix, TImage::FILTEREDIMAGE);
    ASSERT_TRUE(img);
    auto plain = LoadImage(pix, TImage::FILTEREDIMAGE);
    ASSERT_TRUE(plain && plain->Frame(0));
    EXPECT_FALSE(plain->Frame(0)->DropFullTexture()) << "no half-size copy yet";
    Cls();
    DrawImageRect(img.get(), 10, 10, 8, 8);
    Flip(0);
    TImageFrame* frame = img->Frame(0);
    ASSERT_TRUE(frame && frame->HalfTextureName());
    ASSERT_TRUE(frame->DropFullTexture());
    EXPECT_EQ(frame->TextureName(), 0u);
    Cls();
    DrawImageRect(img.get(), 10, 10, 8, 8);
    DrawImage(img.get(), 40, 10); // full size: nothing
    ExpectHalved(*pix, 0, 0, 10, 10, "from the copy");
    ExpectHalved(*pix, 8, 8, 14, 14, "from the copy");
    for (int y = 10; y < 26; ++y)
        for (int x = 40; x < 56; ++x)
            ASSERT_EQ(Pixel(x, y), (Rgb{0, 0, 0})) << x << "," << y;
    // The pixels again: full size and half size both draw.
    ASSERT_TRUE(img->SetPixmap(0, pix));
    Cls();
    DrawImage(img.get(), 40, 10);
    DrawImageRect(img.get(), 10, 10, 8, 8);
    ExpectHalved(*pix, 0, 0, 10, 10, "after the pixels came back");
    EXPECT_TRUE(Near(Pixel(41, 11), Rgb{static_cast<int>(Texel(1, 1, 5) >> 16 & 255),
                                        static_cast<int>(Texel(1, 1, 5) >> 8 & 255),
                                        static_cast<int>(Texel(1, 1, 5) & 255)},
                     1));
}
