#pragma once
// Opens a real window on the test display once per suite and reads back
// what was drawn.
#include "platform/draw2d/Max2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

class DrawTest : public ::testing::Test {
protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    void SetUp() override;
    void TearDown() override;

    // one window pixel of the frame drawn so far (top-left origin)
    static Rgb Pixel(int x, int y);
    static bool Near(const Rgb& a, const Rgb& b, int tolerance = 2);
    // a picture of w x h in one colour (ARGB)
    static std::shared_ptr<TPixmap> Solid(int w, int h, uint32_t argb);
    static std::string FontPath();
};
