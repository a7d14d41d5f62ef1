/*
 * Brings the modules, the window and the draw state to a known start for each test, and wraps
 * reading window pixels and saving PNGs.
 */
#include "DisplayFixture.h"

#include "app/ModuleInit.h"
#include "support/WindowPixels.h"

void DisplayTest::SetUp() {
    InitializeModules();
    // An open window of the right size is kept.
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() != W || max2d::GraphicsHeight() != H) {
        ASSERT_TRUE(max2d::Graphics(W, H)) << max2d::LastError();
    }
    max2d::SetMaskColor(0, 0, 0);
    testsupport::ResetDrawState(W, H);
}

Rgba DisplayTest::Pixel(int x, int y) {
    const auto c = testsupport::WindowPixel(x, y);
    return {c.r, c.g, c.b, c.a};
}

std::string DisplayTest::WritePicture(const std::string& name, const std::shared_ptr<TPixmap>& pixmap) {
    EXPECT_TRUE(max2d::SavePixmapPNG(*pixmap, name, 5)) << name;
    return name;
}
