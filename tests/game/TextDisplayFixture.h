#pragma once
// A real window of a chosen size, the game's font as "default" and a clock the
// test drives, for floating texts drawn and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/draw2d/Max2D.h"
#include "platform/os/OsClock.h"

struct Rgb {
    int r, g, b;
};

class TextDisplayTest : public ::testing::Test {
public:
    static Rgb Pixel(int x, int y);
    // A solid white picture to stand in for a rendered text.
    static std::shared_ptr<TImage> SolidImage(int w, int h);

protected:
    void SetUp() override { Open(320, 240); }
    void TearDown() override;

    // (Re)opens the window unless it already has this size.
    void Open(int w, int h);
    void Advance(int64_t ms) { clock.Advance(ms); }

    static std::string GameFontPath();
    static std::string ReadLog();

    os::TManualClock clock{50000};
};
