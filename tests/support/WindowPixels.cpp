/*
 * Puts the drawing state back to known values and reads drawn pixels back, unpacking each from one
 * integer that holds alpha in the top byte, then red, green and blue.
 */
#include "support/WindowPixels.h"

#include <cstdint>
#include <cstdlib>

#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmap.h"

namespace testsupport {

void ResetDrawState(float w, float h) {
    max2d::SetVirtualResolution(w, h);
    max2d::SetViewport(0, 0, w, h);
    max2d::SetOrigin(0, 0);
    max2d::SetHandle(0, 0);
    max2d::SetTransform(0, 1, 1);
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1);
    max2d::SetBlend(max2d::ALPHABLEND);
    max2d::SetClsColor(0, 0, 0);
    max2d::Cls();
}

PixelChannels WindowPixel(int x, int y) {
    auto p = max2d::GrabPixmap(x, y, 1, 1);
    if (!p)
        return {-1, -1, -1, -1};
    const uint32_t argb = p->ReadPixel(0, 0);
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255), static_cast<int>(argb >> 24)};
}

// The size of a sets the loop, so b must be at least as large. atX and atY are written only when a
// difference turns up; for identical pictures they keep the caller's values, and among equal
// differences the first in row order wins.
int LargestChannelDifference(const TPixmap& a, const TPixmap& b, int& atX, int& atY) {
    int worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((p >> s) & 255) - static_cast<int>((q >> s) & 255));
                if (d > worst) {
                    worst = d;
                    atX = x;
                    atY = y;
                }
            }
        }
    return worst;
}

} // namespace testsupport
