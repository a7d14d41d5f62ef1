#pragma once
// What the display suites share: putting the drawing state back to what a
// freshly opened window has, and reading back what was drawn.
class TPixmap;

namespace testsupport {

// The colour channels of one window pixel; all -1 when it could not be read.
struct PixelChannels {
    int r, g, b, a;
};

// Virtual resolution and viewport of w x h, no origin, handle or transform,
// opaque white drawing with alpha blending, and a frame cleared to black.
void ResetDrawState(float w, float h);

// One window pixel of the frame drawn so far (top-left origin).
PixelChannels WindowPixel(int x, int y);

// The largest difference of one colour channel (alpha left out) between two
// pictures of the same size, and where it is.
int LargestChannelDifference(const TPixmap& a, const TPixmap& b, int& atX, int& atY);

} // namespace testsupport
