/*
 * Checks that TWindowIcons::Load() gathers the window's icons from picture files and copes with
 * missing, broken and oversized ones. Each test starts with an empty res/icons folder, writes the
 * pictures it needs, then looks at both the returned icons and the log. TearDown() removes the
 * folder again, so no test sees another's pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ModuleInit.h"
#include "app/TWindowIcons.h"
#include "platform/draw2d/Max2D.h"

// The window's icon read from the game's pictures in the working folder: real
// PNG files written here, some sizes missing, one broken.
namespace {

namespace fs = std::filesystem;

// A size x size picture whose pixel (x, y) holds x in blue, y in green and a
// half alpha on the diagonal.
void WriteIcon(int size) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    auto pm = max2d::CreatePixmap(size, size, TPixmap::PF_RGBA8888);
    ASSERT_TRUE(pm);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pm->WritePixel(x, y,
                           (x == y ? 0x80000000u : 0xff000000u) | (static_cast<uint32_t>(y) << 8) |
                               static_cast<uint32_t>(x));
    ASSERT_TRUE(max2d::SavePixmapPNG(*pm, TWindowIcons::PathFor(size)));
}

std::string ReadLog() {
    std::ifstream in("log.app.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TWindowIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeModules();
        // The path is relative, so this deletes whatever res folder the working folder holds.
        fs::remove_all("res");
        fs::create_directories("res/icons");
    }
    void TearDown() override { fs::remove_all("res"); }
};

TEST_F(TWindowIconsTest, NoPicturesGiveNoIconAndNoComplaint) {
    // Goes further than the empty folder from SetUp(): here the folder itself is absent.
    fs::remove_all("res");
    EXPECT_TRUE(TWindowIcons::Load().empty());
    EXPECT_EQ(ReadLog().find("Window icon"), std::string::npos) << ReadLog();
}

TEST_F(TWindowIconsTest, ThePicturesThereAreReadAsArgbAndABrokenOneIsNamed) {
    WriteIcon(16);
    WriteIcon(48);
    // truncated: a PNG signature and nothing after it
    std::ofstream(TWindowIcons::PathFor(32), std::ios::binary) << "\x89PNG\r\n\x1a\n";
    const auto icons = TWindowIcons::Load();
    // The broken 32 is skipped without stopping the load, so 48 still follows 16.
    ASSERT_EQ(icons.size(), 2u);
    const int sizes[] = {16, 48};
    for (size_t i = 0; i < icons.size(); ++i) {
        const TWindowIcon& icon = icons[i];
        ASSERT_EQ(icon.width, sizes[i]);
        ASSERT_EQ(icon.height, sizes[i]);
        ASSERT_EQ(icon.argb.size(), static_cast<size_t>(sizes[i] * sizes[i]));
        EXPECT_EQ(icon.argb[0], 0x80000000u);
        // Rows are stored one after another, so for size 16 the index is 16 * 2 + 5 = 37. Off the
        // diagonal alpha is ff, with y = 2 in green and x = 5 in blue.
        EXPECT_EQ(icon.argb[static_cast<size_t>(sizes[i]) * 2 + 5], 0xff000205u) << "row 2, column 5";
    }
    const std::string log = ReadLog();
    EXPECT_NE(
        log.find("WRN      | GRAPHICSMANAGER.INITGRAPHICS(): Window icon \"res/icons/brimkettle_32.png\" "
                 "cannot be read"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("brimkettle_64"), std::string::npos) << "a missing size is no error";
}

TEST_F(TWindowIconsTest, AnOversizedPictureIsLeftOut) {
    // This is a valid PNG, so it must be rejected for its dimensions, with a message other than
    // the one for unreadable files.
    auto pm = max2d::CreatePixmap(300, 20, TPixmap::PF_RGBA8888);
    ASSERT_TRUE(pm);
    ASSERT_TRUE(max2d::SavePixmapPNG(*pm, TWindowIcons::PathFor(64)));
    EXPECT_TRUE(TWindowIcons::Load().empty());
    EXPECT_NE(ReadLog().find("brimkettle_64.png\" is left out"), std::string::npos) << ReadLog();
}

} // namespace
