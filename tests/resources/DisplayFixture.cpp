#include "DisplayFixture.h"

#include "app/ModuleInit.h"

void DisplayTest::SetUp() {
    InitializeModules();
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() != W || max2d::GraphicsHeight() != H) {
        ASSERT_TRUE(max2d::Graphics(W, H)) << max2d::LastError();
    }
    max2d::SetVirtualResolution(W, H);
    max2d::SetViewport(0, 0, W, H);
    max2d::SetOrigin(0, 0);
    max2d::SetHandle(0, 0);
    max2d::SetTransform(0, 1, 1);
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1);
    max2d::SetBlend(max2d::ALPHABLEND);
    max2d::SetClsColor(0, 0, 0);
    max2d::SetMaskColor(0, 0, 0);
    max2d::Cls();
}

Rgba DisplayTest::Pixel(int x, int y) {
    auto p = max2d::GrabPixmap(x, y, 1, 1);
    if (!p)
        return {-1, -1, -1, -1};
    const uint32_t argb = p->ReadPixel(0, 0);
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255), static_cast<int>(argb >> 24)};
}

std::string DisplayTest::WritePicture(const std::string& name, const std::shared_ptr<TPixmap>& pixmap) {
    EXPECT_TRUE(max2d::SavePixmapPNG(*pixmap, name, 5)) << name;
    return name;
}
