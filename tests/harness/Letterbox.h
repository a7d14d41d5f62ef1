#pragma once
// Where the designed 1920 x 1080 area sits in a window (or a picture of it)
// of any size: scaled to fit whole and centred, with bars on the other two
// sides, as the graphics manager draws it. Clicks aimed at designed places
// and regions read from screenshots both go through this one mapping, so a
// window of any shape is clicked and read right.
#include <algorithm>

namespace harness {

struct Letterbox {
    float scale = 1, left = 0, top = 0;

    static Letterbox Of(int width, int height) {
        const float s = std::min(width / 1920.0f, height / 1080.0f);
        return {s, (width - 1920.0f * s) * 0.5f, (height - 1080.0f * s) * 0.5f};
    }
    // Window (or picture) pixel of a designed position.
    int X(float designedX) const { return static_cast<int>(left + designedX * scale); }
    int Y(float designedY) const { return static_cast<int>(top + designedY * scale); }
};

} // namespace harness
