#include <GL/glew.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "DisplayFixture.h"
#include "platform/window/TWindow.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGLRenderImage.h"
#include "resources/TGLRenderImageContext.h"
#include "support/WindowPixels.h"

// after the test headers: Xlib's macros would clash with theirs
#include <X11/Xlib.h>

namespace {

uint32_t At(const std::shared_ptr<TPixmap>& p, int x, int y) {
    return p->ReadPixel(x, y);
}

// Draws red into the top-left 4 x 2 pixels and blue into the bottom-right
// 6 x 2 of a 16 x 8 render image.
// `resetAfter`: give the drawing layer its GL state back afterwards, as code
// around own GL calls does; without it, what returning to the window set up is
// what the next drawing gets.
void PaintCorners(TRenderImage* image, bool resetAfter = true) {
    SetRenderImage(image);
    max2d::SetColor(255, 0, 0);
    max2d::DrawRect(0, 0, 4, 2);
    max2d::SetColor(0, 0, 255);
    max2d::DrawRect(10, 6, 6, 2);
    max2d::SetColor(255, 255, 255);
    SetRenderImage(nullptr);
    if (resetAfter)
        max2d::ResetGLState();
}

} // namespace

class RenderImageTest : public DisplayTest {};

TEST_F(RenderImageTest, FreshImageIsTransparentBlack) {
    auto image = CreateRenderImage(max2d::CurrentGraphics(), 16, 8);
    ASSERT_NE(image, nullptr);
    auto pix = CreatePixmapFromRenderImage(image.get());
    ASSERT_NE(pix, nullptr);
    ASSERT_EQ(pix->width, 16);
    ASSERT_EQ(pix->height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(pix, x, y), 0u) << x << "," << y;
    EXPECT_EQ(image->Frame(0), image->Frame(5));
    EXPECT_EQ(image->Frame(-3), image->Frame(0));
    EXPECT_NE(image->Frame(0), nullptr);
}

TEST_F(RenderImageTest, DrawnIntoReadBackAndDrawnToTheWindow) {
    auto image = CreateRenderImage(max2d::CurrentGraphics(), 16, 8);
    ASSERT_NE(image, nullptr);
    PaintCorners(image.get());
    auto pix = CreatePixmapFromRenderImage(image.get());
    struct Case {
        int x, y;
        uint32_t argb;
    } cases[] = {{0, 0, 0xFFFF0000u},  {3, 1, 0xFFFF0000u},  {4, 0, 0u}, {0, 2, 0u},
                 {15, 7, 0xFF0000FFu}, {10, 6, 0xFF0000FFu}, {9, 7, 0u}, {15, 5, 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(At(pix, c.x, c.y), c.argb) << c.x << "," << c.y;

    // Drawn like any image: what was drawn at the top is at the top.
    max2d::Cls();
    max2d::SetBlend(max2d::ALPHABLEND);
    max2d::DrawImage(image.get(), 50, 50);
    EXPECT_EQ(Pixel(50, 50), RED);
    EXPECT_EQ(Pixel(53, 51), RED);
    EXPECT_EQ(Pixel(65, 57), BLUE);
    EXPECT_EQ(Pixel(55, 54), BLACK);
    // Scaled by two.
    max2d::DrawImageRect(image.get(), 100, 100, 32, 16);
    EXPECT_EQ(Pixel(101, 101), RED);
    EXPECT_EQ(Pixel(130, 15 + 100), BLUE);
}

TEST_F(RenderImageTest, CreatingLeavesBindingsAndScissorAsTheyWere) {
    max2d::Flush();
    GLuint tex = 0, fbo = 0, fboTex = 0;
    glGenTextures(1, &tex);
    glGenTextures(1, &fboTex);
    glBindTexture(GL_TEXTURE_2D, fboTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboTex, 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glEnable(GL_SCISSOR_TEST);

    auto image = CreateRenderImage(max2d::CurrentGraphics(), 8, 8);
    ASSERT_NE(image, nullptr);
    GLint boundTex = 0, boundFbo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTex);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
    EXPECT_EQ(static_cast<GLuint>(boundTex), tex);
    EXPECT_EQ(static_cast<GLuint>(boundFbo), fbo);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));

    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    glDeleteTextures(1, &fboTex);
    max2d::ResetGLState();
}

TEST_F(RenderImageTest, SizesThatCannotBeMadeGiveNone) {
    struct Case {
        int w, h;
    } cases[] = {{0, 8}, {8, 0}, {-1, 5}, {1 << 20, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CreateRenderImage(max2d::CurrentGraphics(), c.w, c.h), nullptr) << c.w;
    EXPECT_EQ(CreateRenderImage(nullptr, 8, 8), nullptr);
}

TEST_F(RenderImageTest, DestroyTwiceDeletesOnceAndKeepsTheTexture) {
    auto image = std::static_pointer_cast<TGLRenderImage>(CreateRenderImage(max2d::CurrentGraphics(), 16, 8));
    ASSERT_NE(image, nullptr);
    PaintCorners(image.get());
    ASSERT_NE(image->RenderFrame()->_fbo, 0u);
    DestroyRenderImage(image.get());
    EXPECT_EQ(image->RenderFrame()->_fbo, 0u);
    DestroyRenderImage(image.get());
    EXPECT_EQ(image->RenderFrame()->_fbo, 0u);
    // Selecting it as target does nothing now; it still draws.
    SetRenderImage(image.get());
    SetRenderImage(nullptr);
    max2d::ResetGLState();
    max2d::DrawImage(image.get(), 10, 10);
    EXPECT_EQ(Pixel(10, 10), RED);
}

TEST_F(RenderImageTest, StillValidAfterTheWindowIsReopened) {
    auto image = CreateRenderImage(max2d::CurrentGraphics(), 16, 8);
    ASSERT_NE(image, nullptr);
    PaintCorners(image.get());
    auto before = GetRenderImageContext();

    ASSERT_TRUE(max2d::Graphics(200, 100)) << max2d::LastError();
    max2d::SetVirtualResolution(200, 100);
    auto second = CreateRenderImage(max2d::CurrentGraphics(), 4, 4);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(GetRenderImageContext(), before);
    SetRenderImage(second.get());
    SetRenderImage(nullptr);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    max2d::ResetGLState();

    max2d::Cls();
    max2d::DrawImage(image.get(), 20, 20);
    EXPECT_EQ(Pixel(20, 20), RED);
    EXPECT_EQ(Pixel(35, 27), BLUE);
    auto pix = CreatePixmapFromRenderImage(image.get());
    ASSERT_NE(pix, nullptr);
    EXPECT_EQ(pix->ReadPixel(0, 0), 0xFFFF0000u);
    // Drawing into the old image still works with the new window.
    SetRenderImage(image.get());
    max2d::SetColor(0, 255, 0);
    max2d::DrawRect(0, 0, 1, 1);
    max2d::SetColor(255, 255, 255);
    SetRenderImage(nullptr);
    max2d::ResetGLState();
    EXPECT_EQ(CreatePixmapFromRenderImage(image.get())->ReadPixel(0, 0), 0xFF00FF00u);
    max2d::Flip(0);
    ASSERT_TRUE(max2d::Graphics(W, H));
}

namespace {

// Resizes the window as another client would and presents frames (which read
// its events) until the drawing layer has followed the size.
bool ResizeWindow(int w, int h) {
    auto* display = static_cast<Display*>(TWindow::GetInstance().NativeDisplay());
    if (!display)
        return false;
    XResizeWindow(display, TWindow::GetInstance().NativeWindow(), static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
    XSync(display, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        max2d::Flip(0);
        max2d::FollowWindowSize();
        if (max2d::GraphicsWidth() == w && max2d::GraphicsHeight() == h)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// The window is resizable and follows its size without being opened again, so
// the context made before a resize serves on: returning to the window after
// drawing into an image gives the viewport and projection of its size now.
TEST_F(RenderImageTest, ReturningToAWindowResizedSinceTheContextWasMadeUsesItsSizeNow) {
    auto image = CreateRenderImage(max2d::CurrentGraphics(), 16, 8);
    ASSERT_NE(image, nullptr);
    const auto context = GetRenderImageContext();
    const auto graphics = max2d::CurrentGraphics()->_graphics;
    struct Case {
        int w, h;
    } cases[] = {{400, 300}, {256, 160}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ResizeWindow(c.w, c.h))
            << c.w << " x " << c.h << ": " << max2d::GraphicsWidth() << " x " << max2d::GraphicsHeight();
        ASSERT_EQ(max2d::CurrentGraphics()->_graphics, graphics); // followed, not opened again
        max2d::SetVirtualResolution(static_cast<float>(c.w), static_cast<float>(c.h));
        max2d::SetViewport(0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
        // a new image from the same context, drawn into; then a frame in window pixels
        auto second = CreateRenderImage(max2d::CurrentGraphics(), 8, 8);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(GetRenderImageContext(), context) << c.w;
        PaintCorners(image.get(), false);
        max2d::Cls();
        max2d::SetColor(0, 255, 0);
        max2d::DrawRect(0, 0, 10, 10);
        max2d::DrawRect(static_cast<float>(c.w - 10), static_cast<float>(c.h - 10), 10, 10);
        max2d::SetColor(255, 255, 255);
        max2d::DrawImage(image.get(), static_cast<float>(c.w / 2), static_cast<float>(c.h / 2));
        const struct Probe {
            int x, y;
            Rgba colour;
        } probes[] = {{0, 0, GREEN},
                      {9, 9, GREEN},
                      {10, 10, BLACK},
                      {c.w - 10, c.h - 10, GREEN},
                      {c.w - 1, c.h - 1, GREEN},
                      {c.w - 11, c.h - 11, BLACK},
                      {c.w / 2, c.h / 2, RED},
                      {c.w / 2 + 15, c.h / 2 + 7, BLUE}};
        for (const auto& p : probes)
            EXPECT_EQ(Pixel(p.x, p.y), p.colour) << c.w << " x " << c.h << " at " << p.x << "," << p.y;
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.w);
        EXPECT_EQ(viewport[3], c.h);
    }
    max2d::Flip(0);
    ASSERT_TRUE(ResizeWindow(W, H));
    testsupport::ResetDrawState(W, H);
}

namespace {

const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int CW = 120, CH = 60;

// Two bands of colour under the content, the same wherever it is drawn.
void Background(float x, float y) {
    max2d::SetAlpha(1.0f);
    max2d::SetColor(200, 120, 40);
    max2d::DrawRect(x, y, CW / 2, CH);
    max2d::SetColor(30, 90, 160);
    max2d::DrawRect(x + CW / 2, y, CW / 2, CH);
}

// Half-transparent content: an oval at alpha 0.5 and anti-aliased text
// across it and past it.
void Content(TBitmapFont& font, float x, float y, bool oval, int r, int g, int b, float alpha) {
    if (oval) {
        max2d::SetColor(40, 220, 90);
        max2d::SetAlpha(0.5f);
        max2d::DrawOval(x + 10, y + 6, 60, 40);
    }
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);
    font.draw("Sweet 250", x + 4, y + 18);
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1.0f);
}

} // namespace

// What a render image shows is what drawing its content straight into the
// window shows: its half-transparent pixels are blended once, not twice.
TEST_F(RenderImageTest, CompositesLikeItsContentDrawnDirectly) {
    auto font = GetBitmapFontManager().Add("RenderImageText", FONT, 24, 0);
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* name;
        bool oval;
        int r, g, b;
        float alpha;
        // the tint and alpha the image is drawn with; the content inside it
        // is then drawn white and opaque
        bool tintImage;
    } cases[] = {
        {"oval and text", true, 250, 240, 60, 1.0f, false},
        {"faded text", false, 250, 240, 60, 0.6f, false},
        {"white text drawn tinted and faded", false, 255, 160, 40, 0.7f, true},
    };
    for (const Case& c : cases) {
        auto image = CreateRenderImage(max2d::CurrentGraphics(), CW, CH);
        ASSERT_NE(image, nullptr);
        SetRenderImage(image.get());
        if (c.tintImage)
            Content(*font, 0, 0, c.oval, 255, 255, 255, 1.0f);
        else
            Content(*font, 0, 0, c.oval, c.r, c.g, c.b, c.alpha);
        SetRenderImage(nullptr);
        max2d::ResetGLState();

        max2d::Cls();
        Background(20, 20);
        Background(170, 20);
        Content(*font, 20, 20, c.oval, c.r, c.g, c.b, c.alpha);
        if (c.tintImage) {
            max2d::SetColor(c.r, c.g, c.b);
            max2d::SetAlpha(c.alpha);
        }
        max2d::DrawImage(image.get(), 170, 20);
        max2d::SetColor(255, 255, 255);
        max2d::SetAlpha(1.0f);

        auto direct = max2d::GrabPixmap(20, 20, CW, CH);
        auto through = max2d::GrabPixmap(170, 20, CW, CH);
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(through, nullptr);
        WritePicture(std::string("composite-") + std::to_string(&c - cases) + ".png", through);
        int atX = 0, atY = 0;
        EXPECT_LE(testsupport::LargestChannelDifference(*direct, *through, atX, atY), 2)
            << c.name << ": at " << atX << "," << atY << " direct " << std::hex << direct->ReadPixel(atX, atY)
            << " through the image " << through->ReadPixel(atX, atY);
        // the text's edges are anti-aliased: some of its pixels are between
        // the background and the text colour, where double alpha shows
        // (the text's right part lies on the blue band, clear of the oval)
        int partial = 0;
        for (int y = 16; y < 44; ++y)
            for (int x = CW / 2 + 16; x < CW; ++x) {
                const int red = static_cast<int>((through->ReadPixel(x, y) >> 16) & 255);
                partial += red > 60 && red < 200 ? 1 : 0;
            }
        EXPECT_GT(partial, 10) << c.name;
        max2d::Flip(0);
    }
}

TEST_F(RenderImageTest, HalfTransparentPixelsAreBlendedOnceAndReadBackStraight) {
    auto image = CreateRenderImage(max2d::CurrentGraphics(), 16, 8);
    ASSERT_NE(image, nullptr);
    SetRenderImage(image.get());
    max2d::SetColor(40, 220, 90);
    max2d::SetAlpha(0.5f);
    max2d::DrawRect(0, 0, 16, 8);
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1.0f);
    SetRenderImage(nullptr);
    max2d::ResetGLState();

    // read back with its own colour, as a picture loaded from a file holds it
    auto pix = CreatePixmapFromRenderImage(image.get());
    ASSERT_NE(pix, nullptr);
    const uint32_t p = pix->ReadPixel(3, 3);
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 40, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 220, 2);
    EXPECT_NEAR(static_cast<int>(p & 255), 90, 2);

    // half of it over a grey ground, not a quarter
    max2d::SetClsColor(100, 100, 100);
    max2d::Cls();
    max2d::DrawImage(image.get(), 30, 30);
    const Rgba mixed = Pixel(34, 33);
    EXPECT_NEAR(mixed.r, 70, 2);
    EXPECT_NEAR(mixed.g, 160, 2);
    EXPECT_NEAR(mixed.b, 95, 2);
    max2d::SetClsColor(0, 0, 0);
}
