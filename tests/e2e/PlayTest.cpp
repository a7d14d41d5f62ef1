#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "AudioTestSupport.h"
#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// A player's first evenings with the real game: levels 1 and 2 played to
// their end by dragging sweets onto the children, the progress stored and
// continued in the next run, a new profile that leaves the old one alone, and the countdown
// running out.
namespace {

using namespace harness;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Loudest 10 ms window of the recording between two frame positions.
double Loudest(const std::vector<float>& stereo, size_t from, size_t to) {
    return audiotest::LoudestWindowRms(stereo, 0, from, to, 441);
}

// Clicks through the introduction pages until the level is announced.
bool ClickThroughIntroductions(GameWindow& window, GameProcess& game, int level) {
    return ClickUntilOutput(window, game, 960, 540, "Game.AnnounceLevel: " + std::to_string(level), 20);
}

// The profile file of a player, as the game names it: letters and digits of
// the name, lower-cased.
std::string ProfileFile(const std::string& dir, const std::string& name) {
    std::string stem;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return dir + "/config/profiles/" + stem + ".xml";
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(PlayTest, ANewPlayerPlaysLevelsOneAndTwoAndContinuesWithLevelThreeNextTime) {
    // Without the music the only sounds are the effects, so the one of a
    // sweet handed over can be heard.
    const std::string dir = PrepareFolder("play_first", FolderOptions{false});
    audiotest::TMonitorRecorder recorder;
    const bool recording = audiotest::HaveSoundServer() && recorder.Start();
    std::string name;
    {
        // Twice the game's speed: children walk in and sweets are made in
        // half the wall time; what is played and heard stays the same.
        GameProcess game(dir, {}, {"--game-speed=2"});
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
        name = LoadedProfileName(game.Stdout());
        ASSERT_FALSE(name.empty()) << game.Stdout();
        Pause(800);
        ASSERT_TRUE(ClickUntilOutput(window, game, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: 1"))
            << game.Stdout();
        ASSERT_TRUE(ClickThroughIntroductions(window, game, 1)) << game.Stdout();
        ASSERT_TRUE(game.WaitForOutput("Game.StartLevel: 1", 5000)) << game.Stdout();
        // The door knock of the start, then the children walk in.
        Pause(2000);
        const size_t quietFrom = recording ? recorder.Frames() : 0;
        Pause(500);

        bool heardEffect = false;
        const bool finished = WaitFor(
            [&] {
                for (int slot : {2, 3, 1, 4}) {
                    const size_t before = recording ? recorder.Frames() : 0;
                    window.Drag(StackX(0, 1), STACK_Y, DoorX(slot), DOOR_Y);
                    if (recording && !heardEffect) {
                        Pause(700);
                        const auto sound = recorder.Snapshot();
                        heardEffect = Loudest(sound, before, sound.size() / 2) > 0.01;
                    }
                    if (game.Stdout().find("finished level 1") != std::string::npos)
                        return true;
                }
                return false;
            },
            60000);
        ASSERT_TRUE(finished) << game.Stdout();
        if (recording) {
            const auto sound = recorder.Snapshot();
            EXPECT_LT(Loudest(sound, quietFrom, quietFrom + 44100 / 2), 0.003) << "music without its files";
            EXPECT_TRUE(heardEffect) << "no effect when a sweet was given";
        }
        const std::string log = game.Log();
        // Every missing title is named once; asking for music that is not
        // there does not fill the log.
        EXPECT_EQ(Count(log, "is missing or corrupt."), 6) << log;
        EXPECT_LE(Count(log, "No Playlist."), 1) << log;

        // The finished level is stored at once: the file already names level 2.
        ASSERT_TRUE(game.WaitForOutput("Game.GenerateLevel: 2", 3000)) << game.Stdout();
        EXPECT_TRUE(WaitFor(
            [&] { return StoredValue(ReadFile(ProfileFile(dir, name)), "currentLevelNumber") == "2"; },
            3000));

        // Level 2 brings the second kind with its own page, and two stacks.
        // The player does not know what each child wants: a refused sweet
        // flies home and is tried on the next child.
        ASSERT_TRUE(ClickThroughIntroductions(window, game, 2)) << game.Stdout();
        ASSERT_TRUE(game.WaitForOutput("Game.StartLevel: 2", 5000)) << game.Stdout();
        Pause(2500);
        const bool finishedTwo = WaitFor(
            [&] {
                for (int slot : {2, 3})
                    for (int stack : {0, 1}) {
                        window.Drag(StackX(stack, 2), STACK_Y, DoorX(slot), DOOR_Y);
                        if (game.Stdout().find("finished level 2") != std::string::npos)
                            return true;
                    }
                return false;
            },
            40000);
        ASSERT_TRUE(finishedTwo) << game.Stdout();
        ASSERT_TRUE(game.WaitForOutput("Game.GenerateLevel: 3", 3000)) << game.Stdout();

        // Escape leaves the game for the menu; the program goes on.
        window.TapKey(XK_Escape);
        Pause(1000);
        EXPECT_TRUE(game.Running());
        ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    }
    const std::string profileFile = ProfileFile(dir, name);
    const std::string profile = ReadFile(profileFile);
    ASSERT_FALSE(profile.empty()) << profileFile;
    EXPECT_EQ(StoredValue(profile, "currentLevelNumber"), "3") << profile;
    // Each level's children: at least one sweet and one finished child each.
    EXPECT_GE(std::atoll(StoredValue(profile, "score").c_str()), 2 * (250 + 1000)) << profile;
    EXPECT_EQ(StoredValue(profile, "coins"), "4") << profile;
    EXPECT_EQ(StoredValue(profile, "introducedSweets_2"), "1") << profile;
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "currentProfile"), name);

    // The next evening: the same player continues with level 3.
    {
        GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
        EXPECT_EQ(LoadedProfileName(game.Stdout()), name);
        Pause(800);
        ASSERT_TRUE(ClickUntilOutput(window, game, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: 3"))
            << game.Stdout();
        EXPECT_EQ(game.Stdout().find("Game.GenerateLevel: 1"), std::string::npos);
        EXPECT_EQ(game.Stdout().find("Game.GenerateLevel: 2"), std::string::npos);
        // Past the fade into the game, which takes no keys.
        Pause(800);
        window.TapKey(XK_Escape);
        Pause(1000);
        // A new player: the old file stays as it was, the settings name the new one.
        window.Click(Menu::PROFILE_X, Menu::PROFILE_Y);
        Pause(300);
        ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    }
    EXPECT_EQ(ReadFile(profileFile), profile);
    const std::string newName = StoredValue(ReadFile(dir + "/config/settings.xml"), "currentProfile");
    EXPECT_FALSE(newName.empty());
    EXPECT_NE(newName, name);
}

// A player who has seen every sweet of level 2 gets no pages; the level's
// 30 seconds run out while nobody serves the children.
TEST_F(PlayTest, TheCountdownRunningOutShowsTheGameOverScreen) {
    const std::string dir = PrepareFolder("play_gameover");
    const std::string profile = TesterAtLevelTwo("\t<score value=\"1750\"/>\n\t<coins value=\"2\"/>\n");
    ASSERT_TRUE(WriteTester(dir, profile));

    // What happens when time runs out is tested, not how long 30 s take:
    // play runs four times as fast.
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}}, {"--game-speed=4"});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    EXPECT_EQ(LoadedProfileName(game.Stdout()), "Tester");
    ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
    int shots = 0;
    auto shoot = [&]() -> std::shared_ptr<TPixmap> {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot_%03d.png", ++shots);
        if (!TakeScreenshot(window, dir, name))
            return nullptr;
        return LoadScreenshot(dir + "/" + name);
    };
    auto play = shoot();
    ASSERT_TRUE(play);
    // The veil (black at 0.6) darkens the field to well below the lit play
    // screen; the picture and the hint sit on top of it once it has grown in.
    const double lit = RegionMean(*play, 0, 300, 600, 700).Brightness();
    std::shared_ptr<TPixmap> over;
    const bool ended = WaitFor(
        [&] {
            over = shoot();
            return over && RegionMean(*over, 0, 300, 600, 700).Brightness() < 0.5 * lit + 1 &&
                   RegionDetail(*over, 760, 280, 1160, 480) > 0.01;
        },
        60000);
    ASSERT_TRUE(ended) << "30 s of level time, and the penalties of children left waiting";
    EXPECT_GT(RegionDetail(*over, 660, 690, 1260, 790), 0.01) << "the hint to go back";
    // A second of wall time is four of play: enough for a sweet to be made.
    Pause(1000);
    auto later = shoot();
    ASSERT_TRUE(later);
    // Play does not go on behind the veil: production in the bag stands still.
    EXPECT_LT(RegionDifference(*over, *later, 700, 10, 1220, 120), 0.5);
    EXPECT_EQ(game.Stdout().find("finished level 2"), std::string::npos);

    window.TapKey(XK_Escape);
    std::shared_ptr<TPixmap> menu;
    EXPECT_TRUE(WaitFor(
        [&] {
            menu = shoot();
            return menu && RegionDifference(*menu, *over, 700, 600, 1220, 1030) > 10.0;
        },
        10000))
        << "the menu is back";
    EXPECT_TRUE(game.Running());
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    // The failed level is replayed next time: nothing new was stored.
    EXPECT_EQ(ReadFile(dir + "/config/profiles/tester.xml"), profile);
}

} // namespace
