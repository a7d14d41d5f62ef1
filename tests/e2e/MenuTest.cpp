#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The start screen of the real game: what a first start shows and plays, the
// screenshot key, the window-size buttons and the ways out.
namespace {

using namespace harness;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(MenuTest, FirstStartShowsTheMenuWithMusicAndHeldEscapeEnds) {
    const std::string dir = PrepareFolder("menu_first");
    audiotest::TMonitorRecorder recorder;
    const bool recording = audiotest::HaveSoundServer() && recorder.Start();
    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    EXPECT_EQ(window.Width(), 960);
    EXPECT_EQ(window.Height(), 540);
    // Let the logo settle, the pointer rest off the buttons and the music start.
    window.MoveTo(100, 500);
    ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();

    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_001.png")) << game.Log();
    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_002.png")) << game.Log();
    // (the line is logged once the file is in place)
    EXPECT_TRUE(WaitForFileText(dir + "/log.app.txt", "Screenshot saved as \"screenshot_001.png\"", 3000))
        << game.Log();
    EXPECT_TRUE(WaitForFileText(dir + "/log.app.txt", "Screenshot saved as \"screenshot_002.png\"", 3000))
        << game.Log();

    auto shot = LoadScreenshot(dir + "/screenshot_001.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 540);
    // Something is drawn where the logo, the welcome text, each button and the
    // version line are.
    const struct {
        const char* what;
        float x0, y0, x1, y1;
    } parts[] = {
        {"logo", 760, 220, 1160, 420},         {"welcome", 700, 600, 1220, 650},
        {"start button", 760, 700, 1160, 750}, {"profile button", 760, 770, 1160, 820},
        {"small window", 760, 875, 950, 925},  {"full window", 970, 875, 1160, 925},
        {"exit button", 760, 980, 1160, 1030}, {"version", 20, 1040, 120, 1070},
    };
    for (const auto& p : parts)
        EXPECT_GT(RegionDetail(*shot, p.x0, p.y0, p.x1, p.y1), 0.02) << p.what;

    if (recording) {
        const auto sound = recorder.Snapshot();
        const size_t second = 44100;
        ASSERT_GT(sound.size() / 2, second) << "the recorder heard nothing at all";
        const size_t frames = sound.size() / 2;
        EXPECT_GT(audiotest::Rms(sound, 0, frames - second, frames), 0.005) << "no music on the start screen";
    }

    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    const std::string out = game.Stdout();
    EXPECT_NE(out.find("Storing configuration"), std::string::npos) << out;
    const std::string name = LoadedProfileName(out);
    EXPECT_FALSE(name.empty()) << out;
    const std::string settings = ReadFile(dir + "/config/settings.xml");
    EXPECT_EQ(StoredValue(settings, "currentProfile"), name) << settings;
    EXPECT_EQ(StoredValue(settings, "screen_width"), "0") << settings;
}

// Re-opening the window at another size keeps every picture and font: the next
// frames look the same as before, only larger.
TEST_F(MenuTest, WindowSizeButtonsReopenTheWindowWithEverythingStillDrawn) {
    const std::string dir = PrepareFolder("menu_sizes");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    window.MoveTo(100, 500);
    ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();
    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_001.png")) << game.Log();

    window.Click(Menu::FULL_X, Menu::FULL_Y);
    ASSERT_TRUE(window.WaitForSize(1920, 1080)) << window.Width() << " x " << window.Height();
    window.MoveTo(100, 500);
    Pause(500);
    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_002.png")) << game.Log();

    window.Click(Menu::SMALL_X, Menu::SMALL_Y);
    ASSERT_TRUE(window.WaitForSize(960, 540)) << window.Width() << " x " << window.Height();
    window.MoveTo(100, 500);
    Pause(500);
    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_003.png")) << game.Log();

    auto small = LoadScreenshot(dir + "/screenshot_001.png");
    auto large = LoadScreenshot(dir + "/screenshot_002.png");
    auto again = LoadScreenshot(dir + "/screenshot_003.png");
    ASSERT_TRUE(small && large && again);
    EXPECT_EQ(large->width, 1920);
    EXPECT_EQ(large->height, 1080);
    EXPECT_EQ(again->width, 960);
    // The frame-rate text in the corner changes; everything below it must not.
    EXPECT_LT(RegionDifference(*small, *again, 0, 60, 1920, 1080), 2.0);
    EXPECT_LT(RegionDifference(*small, *large, 0, 60, 1920, 1080), 8.0);
    for (const auto* shot : {large.get(), again.get()}) {
        EXPECT_GT(RegionDetail(*shot, 760, 220, 1160, 420), 0.02) << "logo";
        EXPECT_GT(RegionDetail(*shot, 760, 700, 1160, 750), 0.02) << "start button";
        EXPECT_GT(RegionDetail(*shot, 700, 600, 1220, 650), 0.02) << "welcome text";
    }
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

TEST_F(MenuTest, TheExitButtonEndsTheGameAndStoresTheSettingsSwitchesOnlyLogged) {
    const std::string dir = PrepareFolder("menu_exit");
    // Switches are compared lower-cased; one without its dash is no switch.
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}}, {"-OpenGL", "bufferedopengl"});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    Pause(800);
    int status = -1;
    for (int attempt = 0; attempt < 10 && status < 0; ++attempt) {
        window.Click(Menu::EXIT_X, Menu::EXIT_Y);
        status = game.WaitExit(1000);
    }
    ASSERT_EQ(status, 0) << game.Stderr();
    EXPECT_NE(game.Stdout().find("Storing configuration"), std::string::npos);
    EXPECT_TRUE(FileExists(dir + "/config/settings.xml"));
    const std::string log = game.Log();
    EXPECT_NE(log.find("TAPP.APPLYAPPARGUMENTS(): Manual Override of renderer: OpenGL"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Buffered OpenGL"), std::string::npos) << log;
    // The switch leaves no lasting effect: the settings keep the OpenGL renderer.
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "renderer"), "0");
}

} // namespace

// Play lets the menu's background and logo go; back from a level, the menu
// shows them as it did before the level (and the level its own background).
TEST_F(MenuTest, TheMenuLooksAsBeforeWhenAPlayerComesBackFromALevel) {
    const std::string dir = PrepareFolder("menu_back");
    ASSERT_TRUE(WriteTester(dir, TesterAtLevelTwo()));
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    window.MoveTo(100, 500);
    ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();
    Pause(1500);
    const auto before = CaptureWindow(window);
    ASSERT_TRUE(before);
    ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
    const auto playing = CaptureWindow(window);
    ASSERT_TRUE(playing);
    // The play background, not the menu's and not a blank.
    EXPECT_GT(RegionDifference(*before, *playing, 0, 300, 600, 700), 8.0);
    EXPECT_GT(RegionDetail(*playing, 0, 300, 600, 700), 0.02);
    window.Focus();
    window.TapKey(XK_Escape);
    window.MoveTo(100, 500);
    std::shared_ptr<TPixmap> after;
    // The logo grows in again; the frame-rate text in the corner changes.
    EXPECT_TRUE(WaitFor(
        [&] {
            after = CaptureWindow(window);
            return after && RegionDifference(*before, *after, 0, 60, 1920, 1080) < 2.0;
        },
        8000))
        << (after ? RegionDifference(*before, *after, 0, 60, 1920, 1080) : -1.0);
    ASSERT_TRUE(after);
    EXPECT_GT(RegionDetail(*after, 760, 220, 1160, 420), 0.02) << "logo";
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}
