#pragma once
// Opens a real window on the test display and reads back what was drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/draw2d/Max2D.h"

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class DisplayTest : public ::testing::Test {
protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    void SetUp() override;
    void TearDown() override { max2d::Flip(0); }

    // A window pixel of the frame drawn so far (top-left origin).
    static Rgba Pixel(int x, int y);
    // Writes a PNG into the working folder and returns its name.
    static std::string WritePicture(const std::string& name, const std::shared_ptr<TPixmap>& pixmap);
};

constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba BLACK{0, 0, 0, 255};
