// Drawing into a texture through a framebuffer object, the way
// render-to-texture images use the layer: a frame type of their own, raw GL
// between Flush() and ResetGLState(), and the result drawn like any image.
#include "DrawFixture.h"

#include "platform/draw2d/TGLImageFrame.h"

#include <GL/glew.h>

using namespace max2d;

namespace {
class TargetFrame : public TGLImageFrame {
public:
    TargetFrame(int w, int h) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        uscale = 1.0f / static_cast<float>(w);
        vscale = 1.0f / static_cast<float>(h);
        width = w;
        height = h;
        premultiplied = true;
    }
    // the framebuffer goes first, then the base frees the texture
    ~TargetFrame() override {
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
    }
    GLuint fbo = 0;
};

class TargetImage : public TImage {
public:
    TargetImage(int w, int h) : frame(std::make_shared<TargetFrame>(w, h)) {
        width = w;
        height = h;
    }
    TImageFrame* Frame(int) override { return frame.get(); }
    std::shared_ptr<TargetFrame> frame;
};
} // namespace

TEST_F(DrawTest, DrawingIntoATextureAndThatTextureIntoTheWindow) {
    ASSERT_TRUE(glGenFramebuffers) << "GLEW was not initialised by Graphics()";
    Flush();
    TargetImage target(64, 32);
    glBindFramebuffer(GL_FRAMEBUFFER, target.frame->fbo);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1); // row 0 of the texture is the picture's top
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // a red band over the top half, half transparent green at the bottom left
    SetColor(255, 0, 0);
    DrawRect(0, 0, 64, 16);
    SetColor(0, 255, 0);
    SetAlpha(0.5f);
    DrawRect(0, 16, 16, 16);
    SetAlpha(1);
    Flush();
    std::vector<uint8_t> texels(64 * 32 * 4);
    glBindTexture(GL_TEXTURE_2D, target.frame->name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // over transparent black, "over" blending leaves alpha 0.5, not 0.25
    EXPECT_NEAR(texels[(20 * 64 + 4) * 4 + 3], 128, 2);
    EXPECT_EQ(texels[(2 * 64 + 4) * 4 + 0], 255);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ResetGLState();

    SetColor(255, 255, 255);
    DrawImage(&target, 100, 100);
    EXPECT_EQ(Pixel(110, 104), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(150, 110), (Rgb{255, 0, 0}));
    // the texel holds green 128 (premultiplied) at alpha 0.5: half green over
    // black, as the rectangle drawn straight into the window would give
    EXPECT_TRUE(Near(Pixel(104, 124), Rgb{0, 128, 0}, 2)) << Pixel(104, 124);
    EXPECT_EQ(Pixel(150, 124), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(50, 50), (Rgb{0, 0, 0})) << "the window's projection is back";
}

TEST_F(DrawTest, TargetDrawnAtHalfSizeShowsWhatWasDrawnIntoItLast) {
    TargetImage target(64, 32);
    const Rgb colours[2] = {{255, 0, 0}, {0, 0, 255}};
    for (const Rgb& c : colours) {
        Flush();
        glBindFramebuffer(GL_FRAMEBUFFER, target.frame->fbo);
        glViewport(0, 0, 64, 32);
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ResetGLState();
        Cls();
        DrawImageRect(&target, 20, 20, 32, 16);
        EXPECT_EQ(Pixel(30, 26), c);
        Flip(0);
    }
}

// A premultiplied frame composites like the same picture with straight
// colours, under every blend mode that mixes with the target and with any
// tint and alpha.
TEST_F(DrawTest, PremultipliedFrameDrawsLikeTheStraightPicture) {
    // straight: green 200 at alpha 0.5; premultiplied: green 100 at alpha 0.5
    auto straight = LoadImage(Solid(8, 8, 0x8000c850u), 0);
    ASSERT_NE(straight, nullptr);
    TargetImage target(8, 8);
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, target.frame->fbo);
    glViewport(0, 0, 8, 8);
    glClearColor(0, 100 / 255.0f, 40 / 255.0f, 128 / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ResetGLState();

    struct Case {
        const char* name;
        int blend;
        int r, g, b;
        float alpha;
    } cases[] = {
        {"alpha blend", ALPHABLEND, 255, 255, 255, 1.0f},
        {"alpha blend, tinted and faded", ALPHABLEND, 255, 128, 64, 0.6f},
        {"light blend", LIGHTBLEND, 255, 255, 255, 1.0f},
        {"light blend, faded", LIGHTBLEND, 200, 255, 100, 0.5f},
    };
    for (const Case& c : cases) {
        SetClsColor(90, 60, 150);
        Cls();
        SetBlend(c.blend);
        SetColor(c.r, c.g, c.b);
        SetAlpha(c.alpha);
        DrawImage(straight.get(), 20, 20);
        DrawImage(&target, 60, 20);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        SetColor(255, 255, 255);
        EXPECT_TRUE(Near(Pixel(24, 24), Pixel(64, 24), 2))
            << c.name << ": " << Pixel(24, 24) << " vs " << Pixel(64, 24);
        EXPECT_NE(Pixel(64, 24), (Rgb{90, 60, 150})) << c.name;
        Flip(0);
    }
    SetClsColor(0, 0, 0);
}
