/*
 * Keeps a W x H window open from one drawing test to the next, puts the drawing state back before
 * each case and ends the frame after it. Pixels read back become Rgb values, which cases compare
 * exactly or through Near.
 */
#include "DrawFixture.h"

#include <cstdlib>
#include <fstream>

#include "support/WindowPixels.h"

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void DrawTest::SetUp() {
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() != W || max2d::GraphicsHeight() != H) {
        ASSERT_TRUE(max2d::Graphics(W, H)) << max2d::LastError();
    }
    // every case starts from the state a fresh window has
    max2d::SetMaskColor(0, 0, 0);
    max2d::SetImageFont(nullptr);
    testsupport::ResetDrawState(W, H);
}

void DrawTest::TearDown() {
    max2d::Flip(0);
}

Rgb DrawTest::Pixel(int x, int y) {
    const auto c = testsupport::WindowPixel(x, y);
    return {c.r, c.g, c.b};
}

bool DrawTest::Near(const Rgb& a, const Rgb& b, int t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::shared_ptr<TPixmap> DrawTest::Solid(int w, int h, uint32_t argb) {
    auto p = TPixmap::Create(w, h, TPixmap::PF_RGBA8888);
    p->ClearPixels(argb);
    return p;
}

// Returns an empty string when the font cannot be opened, so a caller has to test for that before
// loading it.
std::string DrawTest::FontPath() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* c : candidates)
        if (std::ifstream(c))
            return c;
    return {};
}
