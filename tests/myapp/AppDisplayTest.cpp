#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScreensDisplayFixture.h"
#include "app/TVirtualGfx.h"
#include "game/TAssets.h"
#include "myapp/TScreenGameOver.h"
#include "platform/os/OsFiles.h"

// What the application and the shared screen pieces put on the screen and on
// disk: screenshots of the frame, the cursor, the game-over veil.
namespace {

namespace fs = std::filesystem;

std::string ReadLog() {
    std::string log;
    os::ReadWholeFile("log.app.txt", log);
    return log;
}

class AppDisplayTest : public ScreensDisplayFixture {
protected:
    void SetUp() override {
        ScreensDisplayFixture::SetUp();
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
                fs::remove_all(entry.path());
    }
    // A frame of one known colour, left unpresented for the screenshot.
    static void PaintFrame(int r, int g, int b) {
        max2d::SetClsColor(r, g, b);
        max2d::Cls();
        max2d::Flush();
    }
};

TEST_F(AppDisplayTest, ScreenshotsAreNumberedAndHoldTheFrame) {
    PaintFrame(200, 40, 10);
    ASSERT_EQ(app()->SaveScreenshot(), 1);
    PaintFrame(10, 40, 200);
    ASSERT_EQ(app()->SaveScreenshot(), 1);
    const struct {
        const char* file;
        int r, g, b;
    } cases[] = {{"screenshot_001.png", 200, 40, 10}, {"screenshot_002.png", 10, 40, 200}};
    for (const auto& c : cases) {
        auto shot = max2d::LoadPixmap(c.file);
        ASSERT_NE(shot, nullptr) << c.file;
        EXPECT_EQ(shot->width, 960);
        EXPECT_EQ(shot->height, 540);
        EXPECT_FALSE(shot->HasAlpha()) << "a window is stored as RGB";
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{959, 539}, std::pair{480, 270}}) {
            const uint32_t px = shot->ReadPixel(x, y);
            EXPECT_EQ(static_cast<int>((px >> 16) & 255), c.r) << c.file;
            EXPECT_EQ(static_cast<int>((px >> 8) & 255), c.g) << c.file;
            EXPECT_EQ(static_cast<int>(px & 255), c.b) << c.file;
        }
        EXPECT_NE(ReadLog().find(std::string("Screenshot saved as \"") + c.file + "\""), std::string::npos);
    }
}

TEST_F(AppDisplayTest, AScreenshotThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    // A dangling link counts as a free name, and the writer follows it into a
    // folder that does not exist: the write fails even for root.
    fs::create_symlink("no_such_folder/shot.png", "screenshot_001.png");
    PaintFrame(0, 0, 0);
    const size_t logBefore = ReadLog().size();
    EXPECT_EQ(app()->SaveScreenshot(), 0);
    const std::string log = ReadLog().substr(logBefore);
    const size_t at = log.find("Screenshot \"screenshot_001.png\" not saved: ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.rfind("ERR", at), std::string::npos);
    EXPECT_EQ(log.find("Screenshot saved as \"screenshot_001.png\""), std::string::npos) << log;
    EXPECT_FALSE(fs::exists("screenshot_001.png"));
    EXPECT_TRUE(fs::is_symlink("screenshot_001.png")) << "what was there is left alone";
    EXPECT_FALSE(fs::exists("no_such_folder"));
    fs::remove("screenshot_001.png");
}

TEST_F(AppDisplayTest, TheCursorIsDrawnCentredOnTheMouse) {
    ASSERT_NE(GetAssets()->mouseCursor, nullptr);
    MoveTo(400, 300);
    Step();
    PaintFrame(0, 0, 0);
    Screen("startscreen")->Render();
    max2d::Flush();
    auto with = Grab(360, 260, 440, 340);
    // The same frame with the pointer elsewhere: only the cursor's 32 x 32
    // square around (400, 300) may differ.
    MoveTo(1500, 300);
    Step();
    PaintFrame(0, 0, 0);
    Screen("startscreen")->Render();
    max2d::Flush();
    auto without = Grab(360, 260, 440, 340);
    int changed = 0, outside = 0;
    for (int y = 0; y < with->height; ++y)
        for (int x = 0; x < with->width; ++x)
            if (with->ReadPixel(x, y) != without->ReadPixel(x, y)) {
                ++changed;
                // window pixel (x, y) is designed (360 + 2x, 260 + 2y)
                const float dx = 360 + 2.0f * x, dy = 260 + 2.0f * y;
                if (dx < 384 - 2 || dx > 416 + 2 || dy < 284 - 2 || dy > 316 + 2)
                    ++outside;
            }
    EXPECT_GT(changed, 10) << "no cursor drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(AppDisplayTest, TheGameOverScreenVeilsTheField) {
    // The field as it was left: the in-game screen's drawing.
    ShowScreen("game");
    Step();
    MoveTo(1900, 1070);
    Step();
    PaintFrame(0, 0, 0);
    Screen("game")->Render();
    max2d::Flush();
    const auto field = Pixel(200, 500);
    ShowScreen("gameover");
    PaintFrame(0, 0, 0);
    Screen("gameover")->Render();
    max2d::Flush();
    const auto veiled = Pixel(200, 500);
    // 0.6 black over the field: 40 % of each channel is left.
    for (const auto& [f, v] :
         {std::pair{field.r, veiled.r}, std::pair{field.g, veiled.g}, std::pair{field.b, veiled.b}})
        EXPECT_NEAR(v, 0.4 * f, 2.5) << field.r << "," << field.g << "," << field.b;
    ASSERT_GT(field.r + field.g + field.b, 60) << "the field is too dark to show the veil";
    // The picture springs in from the first drawn frame and rests at full
    // size once its 1.5 s are over.
    auto screen = std::dynamic_pointer_cast<TScreenGameOver>(Screen("gameover"));
    EXPECT_LT(screen->gameOverScale, 0.5f);
    clock.Advance(1600);
    Screen("gameover")->Render();
    EXPECT_NEAR(screen->gameOverScale, 1.0f, 1e-4);
}

} // namespace

TEST_F(AppDisplayTest, OnlyAnOpaqueBackgroundOverTheWholeWindowGoesWithoutAClear) {
    auto assets = TAssets::GetInstance();
    TVirtualGfx* area = TVirtualGfx::getInstance();
    ASSERT_TRUE(assets && area);
    const struct {
        const char* what;
        TAssets::SpritePtr picture;
        float alpha;
        int barLeft; // window pixels of a letterbox bar on the left
        bool covers;
    } cases[] = {
        {"play background", assets->bg, 1.0f, 0, true},
        {"menu background", assets->bgStartScreen, 1.0f, 0, true},
        {"faded background", assets->bg, 0.5f, 0, false},
        {"letterbox bars beside it", assets->bg, 1.0f, 20, false},
        {"a picture with transparent pixels", assets->logo, 1.0f, 0, false},
        {"no picture", nullptr, 1.0f, 0, false},
    };
    const int xoff = area->vxoff;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        max2d::SetAlpha(c.alpha);
        area->vxoff = xoff + c.barLeft;
        EXPECT_EQ(TAssets::CoversTheWindow(c.picture), c.covers);
        area->vxoff = xoff;
        max2d::SetAlpha(1.0f);
    }
}
