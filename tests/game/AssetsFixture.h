#pragma once
// A 1920 x 1080 window showing the designed screen one to one, the game's data
// folders linked into the working folder (the catalogue reads them by their
// relative names, as the game does from its own folder), the loaded catalogue
// and a clock the test drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/OsClock.h"
#include "support/WindowPixels.h"

class AssetsTest : public ::testing::Test {
public:
    static constexpr int W = 1920;
    static constexpr int H = 1080;

    static std::string ProjectDir();
    // Links the project's "config" and "res" folders into `dir` (made if
    // missing); without sounds "res/sfx" is an empty folder of its own.
    static void LinkGameData(const std::string& dir, bool withSounds = true);
    static testsupport::PixelChannels Pixel(int x, int y) { return testsupport::WindowPixel(x, y); }
    // Log lines written since `from` lines.
    static std::vector<std::string> LogLinesSince(size_t from);
    static size_t LogLineCount();

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    void Advance(int64_t ms) { clock.Advance(ms); }

    os::TManualClock clock{100000};
};
