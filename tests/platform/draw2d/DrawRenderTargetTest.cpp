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
    // the texel holds green 128 at alpha 0.5; drawn with alpha blending again
    EXPECT_TRUE(Near(Pixel(104, 124), Rgb{0, 64, 0}, 2)) << Pixel(104, 124);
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
