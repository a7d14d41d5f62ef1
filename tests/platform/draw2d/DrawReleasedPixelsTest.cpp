// Pictures that let go of their pixels once uploaded: the texture alone must
// keep showing and giving back what they held, take writes of a rectangle,
// and keep their half-size copy in step, without room for levels.
#include "DrawFixture.h"

#include <GL/glew.h>

#include <cstring>

#include "platform/draw2d/TDrawContext.h"
#include "platform/draw2d/TImage.h"

using namespace max2d;

namespace {

// every texel differs from its neighbours, in every channel
uint8_t Byte(int x, int y, int c, int seed) {
    // The parity term puts 120 between side neighbours on top of the 29 or 53 step: channel 0 with
    // seed 0 gives 0 at (0,0), 149 at (1,0), 173 at (0,1) and 82 at (1,1).
    return static_cast<uint8_t>((x * 29 + y * 53 + c * 71 + seed * 17 + ((x + y) % 2) * 120) % 256);
}

// Fills byte by byte through PixelPtr, so one loop serves one-, three- and four-byte formats. RGBA
// alpha is forced to 255, so a drawn pixel can be compared with the texel's plain colour.
std::shared_ptr<TPixmap> Pattern(int w, int h, int format, int seed = 0) {
    auto p = TPixmap::Create(w, h, format);
    const int bpp = TPixmap::BytesPerPixel(format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c)
                p->PixelPtr(x, y)[c] = format == TPixmap::PF_RGBA8888 && c == 3 ? 255 : Byte(x, y, c, seed);
    return p;
}

bool SameBytes(const TPixmap& a, const TPixmap& b) {
    if (a.width != b.width || a.height != b.height || a.format != b.format)
        return false;
    // Compares the pixel bytes of a row and leaves out any padding after them: 18 RGB pixels are
    // 54 bytes, though a padded row takes 56.
    const size_t row = static_cast<size_t>(a.width) * TPixmap::BytesPerPixel(a.format);
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), row) != 0)
            return false;
    return true;
}

Rgb Texel(const TPixmap& p, int x, int y) {
    const uint32_t c = p.ReadPixel(x, y);
    return {static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255), static_cast<int>(c & 255)};
}

// what linear filtering shows at two texels a pixel
Rgb Mean(const TPixmap& p, int tx, int ty) {
    int sum[3] = {};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const Rgb c = Texel(p, tx + dx, ty + dy);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    // Adding 2 before the division rounds to nearest: a sum of 10 gives 3, where plain division
    // would give 2.
    return {(sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4};
}

// Sets the flag before the picture is first drawn; the tests then expect pixmaps[0] to be empty
// after a draw and a Flip. A failed load is passed on as null.
std::shared_ptr<TImage> Released(const std::shared_ptr<TPixmap>& pixels, int flags) {
    auto img = LoadImage(pixels, flags);
    if (img)
        img->releasePixels = true;
    return img;
}

class ReleasedPixelsTest : public DrawTest {
protected:
    // the 8 x 8 pixels at (px, py) show `p` (16 x 16) halved
    static void ExpectHalved(const TPixmap& p, int px, int py) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Rgb want = Mean(p, 2 * x, 2 * y), got = Pixel(px + x, py + y);
                EXPECT_TRUE(Near(got, want, 1)) << "at " << x << "," << y << ": " << got << " want " << want;
            }
    }
};

} // namespace

TEST_F(ReleasedPixelsTest, UploadedPicturesGiveBackTheirPixelsFromTheTexture) {
    const struct {
        const char* what;
        int format;
    } cases[] = {{"rgba", TPixmap::PF_RGBA8888}, {"rgb", TPixmap::PF_RGB888}, {"alpha", TPixmap::PF_A8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 18 wide: rows of three-byte pixels padded to four bytes
        auto pixels = Pattern(18, 14, c.format);
        auto img = Released(pixels, 0);
        ASSERT_TRUE(img);
        DrawImage(img.get(), 10, 10);
        Flip(0);
        EXPECT_FALSE(img->pixmaps[0]) << "still held after the upload";
        // With the pixmap gone, a lock for reading has to fetch the bytes back from the texture.
        auto back = LockImage(img.get(), 0, true, false);
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameBytes(*back, *pixels));
    }
}

TEST_F(ReleasedPixelsTest, AWrittenRectangleShowsAndNothingAroundItChanges) {
    auto pixels = Pattern(16, 16, TPixmap::PF_RGBA8888);
    auto img = Released(pixels, 0);
    DrawImage(img.get(), 20, 20);
    Flip(0);
    ASSERT_FALSE(img->pixmaps[0]);
    auto red = Solid(3, 2, 0xffff0000u);
    ASSERT_TRUE(img->WritePixels(0, 5, 6, *red));
    // a rectangle over the edge is cut to the picture
    ASSERT_TRUE(img->WritePixels(0, 14, 15, *red));
    Cls();
    DrawImage(img.get(), 20, 20);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The first patch covers x 5 to 7 and y 6 to 7. Of the second, placed at (14, 15),
            // just the texels (14, 15) and (15, 15) lie inside the picture.
            const bool written = (x >= 5 && x < 8 && y >= 6 && y < 8) || (x >= 14 && y >= 15);
            const Rgb want = written ? Rgb{255, 0, 0} : Texel(*pixels, x, y);
            EXPECT_EQ(Pixel(20 + x, 20 + y), want) << "at " << x << "," << y;
        }
    auto back = LockImage(img.get(), 0, true, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(Texel(*back, 6, 7), (Rgb{255, 0, 0}));
    // One texel left of the patch, so a write that spills sideways shows in the read-back too.
    EXPECT_EQ(Texel(*back, 4, 7), Texel(*pixels, 4, 7));
}

TEST_F(ReleasedPixelsTest, TheHalfSizeCopyFollowsAWrittenRectangle) {
    const struct {
        const char* what;
        bool layoutTwiceTheWindow; // the copy is made at the upload
        // Odd corners matter because a halved pixel then mixes old and new texels: with the patch
        // at (5, 3), the one at (2, 1) averages texels 4 to 5 by 2 to 3, of which just (5, 3) was
        // written.
        int x, y, w, h;
    } cases[] = {
        {"even corner", false, 4, 6, 4, 2},
        {"odd corner and size", false, 5, 3, 3, 3},
        {"made at the upload", true, 9, 1, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto pixels = Pattern(16, 16, TPixmap::PF_RGBA8888, c.x);
        auto img = Released(pixels, TImage::FILTEREDIMAGE);
        // Both branches land on the same window pixels: 60, 40 and a size of 16 in the doubled
        // layout become 30, 20 and 8.
        auto draw = [&] {
            Cls();
            if (c.layoutTwiceTheWindow) {
                SetVirtualResolution(2 * W, 2 * H);
                DrawImage(img.get(), 60, 40);
                SetVirtualResolution(W, H);
            } else {
                DrawImageRect(img.get(), 30, 20, 8, 8);
            }
        };
        // Drawn before the write so that a half-size copy already exists; one first made
        // afterwards would match without having been updated.
        draw();
        ExpectHalved(*pixels, 30, 20);
        Flip(0);
        ASSERT_FALSE(img->pixmaps[0]);
        auto patch = Pattern(c.w, c.h, TPixmap::PF_RGBA8888, 99);
        ASSERT_TRUE(img->WritePixels(0, c.x, c.y, *patch));
        // Applies the same patch to the expected picture, four bytes per RGBA texel.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                std::memcpy(pixels->PixelPtr(c.x + x, c.y + y), patch->PixelPtr(x, y), 4);
        draw();
        ExpectHalved(*pixels, 30, 20);
    }
}

TEST_F(ReleasedPixelsTest, HalfSizeDrawingLeavesThePictureWithoutLevels) {
    auto img = LoadImage(Pattern(64, 32, TPixmap::PF_RGBA8888), TImage::FILTEREDIMAGE);
    DrawImageRect(img.get(), 10, 10, 32, 16);
    // Carries out the queued draw now, so the frame's textures can be inspected without a Flip.
    Flush();
    TImageFrame* frame = img->Frame(0);
    ASSERT_TRUE(frame && frame->HalfTextureName()) << "drawn from a half-size copy";
    // Starts at -1 so that a query that stores nothing fails the check instead of passing as 0.
    GLint levelOne = -1;
    glBindTexture(GL_TEXTURE_2D, frame->TextureName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOne);
    // The direct bind above bypasses the batch, so whatever it remembers of the GL state must be
    // dropped before it draws again.
    TDrawContext::Get().Batch().ForgetGLState();
    // GL reports width 0 for a level with no storage; an allocated level 1 of this 64-wide picture
    // would report 32.
    EXPECT_EQ(levelOne, 0) << "room for a level the picture never samples";
}
