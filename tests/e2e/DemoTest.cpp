#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"

// The game playing its demo: it gets through the first two levels by itself
// with the real input path, a real Escape ends it, and the player's settings
// and profiles are exactly as they were.
namespace {

using namespace harness;
namespace fs = std::filesystem;

// Every file under `dir` by relative path, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    if (!fs::exists(dir))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        files[rel] = entry.is_directory() ? std::string("<dir>") : ReadFile(entry.path().string());
    }
    return files;
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(DemoTest, PlaysLevelsOneAndTwoByItselfAndLeavesThePlayersFilesAlone) {
    const std::string dir = PrepareFolder("demo_levels");
    // A player further on than the demo: were their profile used, level 1
    // would never be played.
    ASSERT_TRUE(
        WriteFileText(dir + "/config/settings.xml",
                      "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Tester\"/>\n"
                      "\t<screen_width value=\"960\"/>\n\t<screen_height value=\"540\"/>\n</data>\n"));
    ASSERT_TRUE(WriteFileText(dir + "/config/profiles/tester.xml",
                              "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"Tester\"/>\n"
                              "\t<currentLevelNumber value=\"7\"/>\n\t<score value=\"41750\"/>\n"
                              "\t<coins value=\"12\"/>\n</data>\n"));
    const auto before = Snapshot(dir + "/config");

    // The demo's own play is tested, not how long two levels take: it runs
    // three times as fast.
    GameProcess game(dir, {}, {"--demo", "--game-speed=3"});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    // Nobody touches the mouse: the demo clicks start and the pages itself.
    ASSERT_TRUE(game.WaitForOutput("finished level 1", 90000)) << game.Stdout();
    ASSERT_TRUE(game.WaitForOutput("finished level 2", 90000)) << game.Stdout();
    ASSERT_TRUE(game.WaitForOutput("Game.StartLevel: 3", 20000)) << game.Stdout();

    // Escape during play ends the demo, not only the level.
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    const std::string out = game.Stdout();
    EXPECT_EQ(out.find("Game.GenerateLevel: 7"), std::string::npos) << "the player's own level";
    EXPECT_NE(out.find("demo: configuration not stored"), std::string::npos) << out;
    EXPECT_EQ(Snapshot(dir + "/config"), before);
    EXPECT_EQ(game.Log().find(" ERR "), std::string::npos) << game.Log();
}

TEST_F(DemoTest, AFirstStartInDemoModeCreatesNoSettingsAndNoProfile) {
    const std::string dir = PrepareFolder("demo_first_start");
    const auto before = Snapshot(dir + "/config");
    GameProcess game(dir, {}, {"--demo"});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForOutput("Game.StartLevel: 1", 30000)) << game.Stdout();
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    EXPECT_FALSE(FileExists(dir + "/config/settings.xml"));
    EXPECT_FALSE(FileExists(dir + "/config/profiles"));
    EXPECT_EQ(Snapshot(dir + "/config"), before);
}

// The window's close button ends the demo the way it ends the game, and
// stores nothing either.
TEST_F(DemoTest, ClosingTheWindowEndsTheDemoWithoutStoringTheSettings) {
    const std::string dir = PrepareFolder("demo_close");
    GameProcess game(dir, {}, {"--demo"});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForOutput("Game.GenerateLevel: 1", 30000)) << game.Stdout();
    window.RequestClose();
    EXPECT_EQ(game.WaitExit(20000), 0) << game.Stderr();
    EXPECT_FALSE(FileExists(dir + "/config/settings.xml"));
    EXPECT_NE(game.Stdout().find("demo: configuration not stored"), std::string::npos) << game.Stdout();
}

} // namespace
