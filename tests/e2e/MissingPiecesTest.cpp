#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The real game when something it needs is not there: no sound server,
// settings that cannot be written, a screenshot that cannot be stored. Each is
// logged, and the player can go on.
namespace {

using namespace harness;

// From the menu into level 1, back to the menu with Escape, and Escape held
// until the game ends with status 0.
void PlayLevelOneAndQuit(GameWindow& window, GameProcess& game) {
    Pause(800);
    ASSERT_TRUE(ClickUntilOutput(window, game, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: 1"))
        << game.Stdout();
    Pause(800);
    window.TapKey(XK_Escape);
    Pause(800);
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

class MissingPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(MissingPiecesTest, WithoutTheSoundServerTheGamePlaysSilently) {
    const std::string dir = PrepareFolder("missing_sound");
    // No PulseAudio, and no other sound system to fall back on.
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}, {"ALSA_CONFIG_PATH", "/nonexistent"}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_NO_FATAL_FAILURE(PlayLevelOneAndQuit(window, game));
    const std::string log = game.Log();
    EXPECT_NE(log.find("No working audio engine found. Disabling sound."), std::string::npos) << log;
}

TEST_F(MissingPiecesTest, SettingsThatCannotBeWrittenAreLoggedAndPlayGoesOn) {
    const std::string dir = PrepareFolder("missing_settings");
    // A folder where the settings file belongs: it can be neither read nor replaced.
    std::filesystem::create_directories(dir + "/config/settings.xml");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    EXPECT_EQ(window.Width(), 960);
    ASSERT_NO_FATAL_FAILURE(PlayLevelOneAndQuit(window, game));
    EXPECT_NE(game.Stdout().find("Storing configuration"), std::string::npos);
    const std::string log = game.Log();
    EXPECT_NE(log.find("settings.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("ERR"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/config/settings.xml"));
}

TEST_F(MissingPiecesTest, AScreenshotThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    const std::string dir = PrepareFolder("missing_screenshot");
    // A dangling link counts as a free name, and the writer follows it into a
    // folder that does not exist: the write fails even for root.
    std::filesystem::create_symlink("no_such_folder/shot.png", dir + "/screenshot_001.png");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();
    const bool reported = WaitFor(
        [&] {
            window.TapKey(XK_F12);
            return game.Log().find("Screenshot \"screenshot_001.png\" not saved") != std::string::npos;
        },
        8000);
    ASSERT_TRUE(reported) << game.Log();
    EXPECT_EQ(game.Log().find("Screenshot saved as"), std::string::npos) << game.Log();
    EXPECT_FALSE(FileExists(dir + "/screenshot_001.png"));

    EXPECT_FALSE(std::filesystem::exists(dir + "/no_such_folder"));
    std::filesystem::remove(dir + "/screenshot_001.png");
    ASSERT_TRUE(TakeScreenshot(window, dir, "screenshot_001.png")) << game.Log();
    EXPECT_TRUE(WaitForFileText(dir + "/log.app.txt", "Screenshot saved as \"screenshot_001.png\"", 3000))
        << game.Log();
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

} // namespace
