/*
 * Draws small pictures of known colours through the max2d calls and compares window pixels with
 * values worked out by hand. Drawing is queued in batches, and reading a pixel makes the queue
 * draw first, so a read also ends the current batch. Cases that count draw calls therefore flip
 * once to begin a fresh frame, draw, flip again and then ask for the count of the frame just
 * ended. Other cases change images, the window or raw GL state around queued drawing to check that
 * it still comes out right.
 */
#include "DrawFixture.h"

#include "platform/draw2d/TQuadBatch.h"
#include "platform/window/TInput.h"

#include <GL/glew.h>

#include <vector>

using namespace max2d;

namespace {
// 2 x 2 cells of 8 x 8: red, green, blue, white
std::shared_ptr<TPixmap> FourCells() {
    auto p = TPixmap::Create(16, 16, TPixmap::PF_RGBA8888);
    // Integer division turns a texel into a cell number, row by row: x = 12, y = 3 gives 0 * 2 +
    // 1, the green cell.
    const uint32_t colours[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            p->WritePixel(x, y, colours[(y / 8) * 2 + x / 8]);
    return p;
}
} // namespace

TEST_F(DrawTest, ImageAndItsFramesDrawTheirPixels) {
    auto sheet = LoadImage(FourCells(), 0);
    ASSERT_TRUE(sheet);
    DrawImage(sheet.get(), 10, 10);
    EXPECT_EQ(Pixel(12, 12), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(20, 12), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(12, 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(20, 20), (Rgb{255, 255, 255}));

    // Frames are cut starting from cell 1, so the red cell is skipped and frame 0 is green.
    auto cells = LoadAnimImage(FourCells(), 8, 8, 1, 3, 0);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->FrameCount(), 3);
    const Rgb want[3] = {{0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int f = 0; f < 3; ++f) {
        DrawImage(cells.get(), 100 + 20 * f, 100, f);
        EXPECT_EQ(Pixel(104 + 20 * f, 104), want[f]) << "frame " << f;
    }
    // Starting at cell 2, three frames would need cells 2 to 4, but the sheet ends at cell 3.
    EXPECT_FALSE(LoadAnimImage(FourCells(), 8, 8, 2, 3, 0)) << "more cells than the sheet has";
}

TEST_F(DrawTest, SubImageRectStretchesTheSourceIntoTheTarget) {
    auto sheet = LoadImage(FourCells(), 0);
    // the blue cell, doubled
    DrawSubImageRect(sheet.get(), 50, 50, 16, 16, 0, 8, 8, 8);
    // The target covers pixels 50 to 65 both ways, so 65 is its last blue pixel and 66 is already
    // background.
    EXPECT_EQ(Pixel(51, 51), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(65, 65), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(66, 66), (Rgb{0, 0, 0}));
    // a handle in source pixels is scaled with the rectangle
    DrawSubImageRect(sheet.get(), 150, 150, 16, 16, 8, 8, 8, 8, 4, 4);
    // The source is doubled, so the handle of 4 becomes 8 pixels and the target moves to 142 up to
    // 157. Without that scaling it would start at 146 and pixel 143 would be black.
    EXPECT_EQ(Pixel(143, 143), (Rgb{255, 255, 255}));
    EXPECT_EQ(Pixel(158, 158), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, ImageHandleAndColourTint) {
    auto white = LoadImage(Solid(10, 10, 0xffffffffu), 0);
    MidHandleImage(white.get());
    SetColor(255, 128, 0);
    DrawImage(white.get(), 100, 100);
    // The handle sits at 5, 5, so the picture covers 95 to 104. White texels multiplied by the
    // draw colour show that colour unchanged.
    EXPECT_EQ(Pixel(95, 95), (Rgb{255, 128, 0}));
    EXPECT_EQ(Pixel(104, 104), (Rgb{255, 128, 0}));
    EXPECT_EQ(Pixel(106, 106), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, MaskColourCutsOutPicturesWithoutAlpha) {
    auto rgb = TPixmap::Create(4, 1, TPixmap::PF_RGB888);
    rgb->WritePixel(0, 0, 0xffff00ffu);
    rgb->WritePixel(1, 0, 0xff00ff00u);
    rgb->WritePixel(2, 0, 0xff000000u);
    rgb->WritePixel(3, 0, 0xff00ff00u);
    struct Case {
        int mr, mg, mb;
        bool magentaCut, blackCut;
    };
    const std::vector<Case> cases = {{255, 0, 255, true, false}, {0, 0, 0, false, true}};
    // The picture is loaded anew under each mask colour, and the cut is read from the alpha of the
    // locked pixels: 0 for a hole, 255 for what stays. Green matches neither mask and must stay
    // opaque.
    for (const Case& c : cases) {
        SetMaskColor(c.mr, c.mg, c.mb);
        auto img = LoadImage(rgb, TImage::MASKEDIMAGE);
        ASSERT_TRUE(img);
        auto px = LockImage(img.get(), 0, true, false);
        EXPECT_EQ(px->ReadPixel(0, 0) >> 24, c.magentaCut ? 0u : 255u);
        EXPECT_EQ(px->ReadPixel(2, 0) >> 24, c.blackCut ? 0u : 255u);
        EXPECT_EQ(px->ReadPixel(1, 0) >> 24, 255u);
    }
    // black in a picture with alpha is content, not a hole
    SetMaskColor(0, 0, 0);
    auto withAlpha = LoadImage(Solid(2, 2, 0xff000000u), TImage::MASKEDIMAGE);
    EXPECT_EQ(LockImage(withAlpha.get())->ReadPixel(0, 0), 0xff000000u);
}

TEST_F(DrawTest, WritingALockedFrameShowsAtTheNextDraw) {
    auto img = CreateImage(8, 8, 1, 0);
    ASSERT_TRUE(img);
    LockImage(img.get())->ClearPixels(0xffff0000u);
    DrawImage(img.get(), 0, 0);
    EXPECT_EQ(Pixel(4, 4), (Rgb{255, 0, 0}));
    // queued drawing must keep the pixels it was made with
    DrawImage(img.get(), 20, 0);
    LockImage(img.get())->ClearPixels(0xff00ff00u);
    DrawImage(img.get(), 40, 0);
    // The draw at x = 20 was still queued when the image turned green. Both pixels are read after
    // that write, so red here shows that the queued quad did not pick up the new texels.
    EXPECT_EQ(Pixel(24, 4), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(44, 4), (Rgb{0, 255, 0}));
}

TEST_F(DrawTest, ManyQuadsOfOneTextureAreOneDrawCall) {
    auto img = LoadImage(Solid(4, 4, 0xffffffffu), 0);
    auto other = LoadImage(Solid(4, 4, 0xff00ff00u), 0);
    Flip(0);
    Cls();
    // 80 quads of 4 pixels fill the 320 pixel width, and the last, i = 499, lands at 76, 24. All
    // of them share texture, blend and viewport, so nothing splits the batch.
    for (int i = 0; i < 500; ++i)
        DrawImage(img.get(), static_cast<float>(i % 80) * 4, static_cast<float>(i / 80) * 4);
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 1);

    // every texture change, blend change and viewport change is one more
    Cls();
    DrawImage(img.get(), 0, 0);
    DrawImage(other.get(), 10, 0);
    DrawImage(img.get(), 20, 0);
    SetBlend(LIGHTBLEND);
    DrawImage(img.get(), 30, 0);
    SetBlend(ALPHABLEND);
    SetViewport(0, 0, 100, 100);
    DrawImage(img.get(), 40, 0);
    SetViewport(0, 0, W, H);
    Flip(0);
    // Three batches come from the textures in turn, a fourth from the light blend. Going back to
    // alpha blend and narrowing the viewport happen before the same draw, so together they add
    // just the fifth, and the last viewport change has no drawing after it.
    EXPECT_EQ(DrawCallsLastFrame(), 5);

    // colour, alpha, scale and rotation do not break the batch
    Cls();
    for (int i = 0; i < 50; ++i) {
        SetColor(i * 5, 255 - i * 5, 0);
        SetAlpha(0.5f + i * 0.01f);
        SetTransform(static_cast<float>(i * 7), 1 + i * 0.01f, 1);
        DrawImage(img.get(), static_cast<float>(i * 6), 100);
    }
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 1);
}

TEST_F(DrawTest, BatchFillsUpAndStillDrawsEverything) {
    auto img = LoadImage(Solid(1, 1, 0xffffffffu), 0);
    Flip(0);
    Cls();
    // A quad takes four vertices, so this is two full batches and ten quads over, which makes
    // three draw calls. Reading the last quad's pixel draws those ten, and the flip has nothing
    // left to add.
    const int quads = TQuadBatch::MAX_VERTICES / 4 * 2 + 10;
    for (int i = 0; i < quads; ++i)
        DrawImage(img.get(), static_cast<float>(i % W), static_cast<float>(i / W));
    EXPECT_EQ(Pixel((quads - 1) % W, (quads - 1) / W), (Rgb{255, 255, 255}));
    Flip(0);
    EXPECT_EQ(DrawCallsLastFrame(), 3);
}

TEST_F(DrawTest, DroppingAnImageStillShowsItsQueuedDrawing) {
    auto img = LoadImage(Solid(8, 8, 0xff0000ffu), 0);
    DrawImage(img.get(), 30, 30);
    // The test lets go of its image while the quad is still queued, so the texture has to remain
    // usable until the read below draws it.
    img.reset();
    EXPECT_EQ(Pixel(34, 34), (Rgb{0, 0, 255}));
}

TEST_F(DrawTest, TextureMadeBeforeReopeningStillDraws) {
    auto img = LoadImage(Solid(8, 8, 0xffff8000u), 0);
    DrawImage(img.get(), 0, 0); // uploads it
    auto first = CurrentGraphics()->_graphics;
    // Opening a window of another size replaces the graphics object, yet the image uploaded under
    // the old one must still draw without being loaded again.
    ASSERT_TRUE(Graphics(200, 150));
    EXPECT_NE(CurrentGraphics()->_graphics, first) << "a new open is a new graphics object";
    Cls();
    DrawImage(img.get(), 100, 100);
    EXPECT_EQ(Pixel(104, 104), (Rgb{255, 128, 0}));
    Flip(0);
    ASSERT_TRUE(Graphics(W, H));
}

TEST_F(DrawTest, ForeignGLCallsBetweenFlushAndReset) {
    SetColor(255, 0, 0);
    DrawRect(0, 0, 10, 10);
    // The red rectangle must reach the window before the raw calls below, or it would be drawn
    // with their projection and scissor.
    Flush();
    // what a render-to-texture image does: its own projection and state
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_COLOR_ARRAY);
    glBlendFunc(GL_ONE, GL_ONE);
    // Tells the layer that its GL state was changed behind its back. With the 1 x 1 scissor still
    // on, the green rectangle at 100, 100 would not show.
    ResetGLState();
    SetColor(0, 255, 0);
    DrawRect(100, 100, 10, 10);
    SetAlpha(0.5f);
    DrawRect(0, 0, 5, 5); // alpha blending again, not the foreign additive mode
    SetAlpha(1);
    // Half of green over red gives about 127, 128, 0. The additive mode would have left red at
    // 255.
    EXPECT_TRUE(Near(Pixel(2, 2), Rgb{127, 128, 0}, 2)) << Pixel(2, 2);
    EXPECT_EQ(Pixel(7, 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(105, 105), (Rgb{0, 255, 0}));
}

// Sampling shortcuts are the layer's own business: after Flush() every
// texture samples with its own filtering, however the last batches were
// drawn, and the next draws still get their shortcut.
TEST_F(DrawTest, FlushLeavesNoSamplerBound) {
    auto a = LoadImage(Solid(8, 8, 0xff2040ffu), TImage::FILTEREDIMAGE);
    auto b = LoadImage(Solid(8, 8, 0xffff4020u), TImage::FILTEREDIMAGE);
    // The second round draws again after a flush, so it also catches a shortcut that is not set up
    // anew.
    for (int round = 0; round < 2; ++round) {
        // texel-exact batches of two textures in turn
        DrawImage(a.get(), 10, 10);
        DrawImage(b.get(), 20, 10);
        DrawImage(a.get(), 30, 10);
        // Starts at a value no sampler query returns, so the 0 expected below has to come from GL.
        GLint sampler = -1;
        Flush();
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        EXPECT_EQ(sampler, 0) << round;
        EXPECT_EQ(Pixel(34, 14), (Rgb{32, 64, 255}));
        EXPECT_EQ(Pixel(24, 14), (Rgb{255, 64, 32}));
    }
}

TEST_F(DrawTest, GrabAfterFlipReadsTheFrameShown) {
    SetColor(10, 20, 30);
    DrawRect(0, 0, W, H);
    Flip(0);
    EXPECT_EQ(Pixel(W / 2, H / 2), (Rgb{10, 20, 30}));
    // outside the window stays transparent black
    auto p = GrabPixmap(W - 2, H - 2, 4, 4);
    ASSERT_TRUE(p);
    // The grab starts two pixels before the corner, so just its first 2 x 2 pixels lie in the
    // window and 3, 3 is outside.
    EXPECT_EQ(p->ReadPixel(3, 3), 0u);
    EXPECT_EQ(p->ReadPixel(0, 0) & 0xffffffu, 0x0a141eu);
}

TEST_F(DrawTest, PolygonShowsTheSamePixelsAsTheWholeImageInsideIt) {
    auto sheet = LoadImage(FourCells(), TImage::FILTEREDIMAGE);
    SetScale(4, 4);
    DrawImage(sheet.get(), 0, 0);
    // a diamond through the middles of the edges
    const float xy[] = {8, 0, 16, 8, 8, 16, 0, 8};
    // The same array gives corners and texture positions, so each texel lands where the whole
    // image puts it, moved 100 to the right. At scale 4 a point is inside if its distances from 32
    // in x and y add up to less than 32: 32, 10 gives 22, while 3, 3 gives 58.
    DrawImagePolygon(sheet.get(), 100, 0, xy, xy, 4);
    SetScale(1, 1);
    struct Probe {
        int x, y;
        bool inside;
    };
    const std::vector<Probe> probes = {{32, 10, true}, {10, 32, true},  {32, 32, true}, {54, 32, true},
                                       {3, 3, false},  {60, 60, false}, {60, 3, false}};
    for (const Probe& p : probes) {
        Rgb poly = Pixel(100 + p.x, p.y);
        if (p.inside)
            EXPECT_EQ(poly, Pixel(p.x, p.y)) << p.x << "," << p.y;
        else
            EXPECT_EQ(poly, (Rgb{0, 0, 0})) << p.x << "," << p.y;
    }
    Flip(0);
}

TEST_F(DrawTest, OutOfRangeFramesAndNullImagesDrawNothing) {
    auto img = LoadImage(Solid(4, 4, 0xffffffffu), 0);
    DrawImage(img.get(), 0, 0, 1);
    DrawImage(img.get(), 0, 0, -1);
    DrawImage(nullptr, 0, 0);
    // A source of zero width and height gives nothing to stretch, so this must leave the window
    // black like the bad frames and the null image.
    DrawSubImageRect(img.get(), 0, 0, 4, 4, 0, 0, 0, 0);
    EXPECT_EQ(Pixel(1, 1), (Rgb{0, 0, 0}));
    EXPECT_FALSE(LockImage(img.get(), 3));
    EXPECT_FALSE(CreateImage(0, 5));
    EXPECT_FALSE(CreateImage(30000, 30000, 2)) << "more pixels than memory should hold";
    // Adding the count of 2 to this first cell exceeds the range of int, so a plain check of the
    // sum against the number of cells could not be relied on.
    EXPECT_FALSE(LoadAnimImage(FourCells(), 8, 8, 0x7fffffff, 2, 0)) << "cell numbers that overflow";
}

TEST_F(DrawTest, VirtualMouseFollowsTheVirtualResolution) {
    TInput::GetInstance().OnMotion(160, 60);
    SetVirtualResolution(1920, 1080);
    // Window positions scale by virtual size over window size: 160 * 1920 / 320 = 960 and 60 *
    // 1080 / 240 = 270.
    EXPECT_FLOAT_EQ(VirtualMouseX(), 960.0f);
    EXPECT_FLOAT_EQ(VirtualMouseY(), 270.0f);
}

TEST_F(DrawTest, FilteredImageOnWholePixelsShowsItsExactTexels) {
    auto p = TPixmap::Create(8, 8, TPixmap::PF_RGBA8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p->WritePixel(x, y,
                          0xff000000u | static_cast<uint32_t>(x * 30) << 16 | static_cast<uint32_t>(y * 30));
    auto img = LoadImage(p, TImage::FILTEREDIMAGE);
    Flip(0);
    Cls();
    DrawImage(img.get(), 10, 10);    // texel-exact
    DrawImage(img.get(), 30.5f, 10); // between pixels: filtered
    DrawImage(img.get(), 50, 10);    // texel-exact again
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(Pixel(10 + x, 10 + y), (Rgb{x * 30, 0, y * 30})) << x << "," << y;
            EXPECT_EQ(Pixel(50 + x, 10 + y), (Rgb{x * 30, 0, y * 30})) << x << "," << y;
        }
    // half a pixel off, neighbours blend
    EXPECT_TRUE(Near(Pixel(34, 12), Rgb{105, 0, 60}, 2)) << Pixel(34, 12);
    // a source rectangle from half a texel in blends too, even on whole pixels
    DrawSubImageRect(img.get(), 70, 10, 4, 4, 0.5f, 0, 4, 4);
    // Pixel 71 samples at 1.5 + 0.5 = 2.0 texels, midway between red 30 and red 60.
    EXPECT_TRUE(Near(Pixel(71, 10), Rgb{45, 0, 0}, 2)) << Pixel(71, 10);
    Flip(0);
    // the exact placements would look the same filtered, so they never split
    // the batch: one call up to the first read, one for the source rectangle
    EXPECT_EQ(DrawCallsLastFrame(), 2);
}
