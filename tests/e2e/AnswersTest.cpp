#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "harness/GameHarness.h"
#include "harness/OtherWindow.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The real game answering the player: a won level's flourish heard and seen
// in the pause before the next, a refused sweet heard and the child shaking,
// the game-over screen's button that plays on, the volumes of the start
// screen stored in the settings, and P holding the countdown.
namespace {

using namespace harness;

constexpr size_t RATE = 44100;

size_t Ms(int ms) {
    return RATE * static_cast<size_t>(ms) / 1000;
}

// Loudest 10 ms window between two frame positions.
double Loudest(const std::vector<float>& stereo, size_t from, size_t to) {
    return audiotest::LoudestWindowRms(stereo, 0, from, std::min(to, stereo.size() / 2), 441);
}

// "<tag>N" lines on standard output, in order.
std::vector<int> NumbersAfter(const std::string& out, const std::string& tag) {
    std::vector<int> numbers;
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + tag.size()))
        numbers.push_back(std::atoi(out.c_str() + at + tag.size()));
    return numbers;
}

bool HasOutput(GameProcess& game, const std::string& text) {
    return game.Stdout().find(text) != std::string::npos;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Waits until a designed region shows something and looks the same in two
// captures in a row: an animation there has come to rest. The last capture,
// or null.
std::shared_ptr<TPixmap> Settled(GameWindow& window, float x0, float y0, float x1, float y1, int timeoutMs) {
    std::shared_ptr<TPixmap> last = CaptureWindow(window), now;
    const bool rest = WaitFor(
        [&] {
            now = CaptureWindow(window);
            // A plain region is no animation at rest but one not yet begun.
            const bool same = last && now && RegionDifference(*last, *now, x0, y0, x1, y1) < 0.2 &&
                              RegionDetail(*now, x0, y0, x1, y1) > 0.01;
            last = now;
            return same;
        },
        timeoutMs);
    return rest ? now : nullptr;
}

// The start screen's volume panel (designed places): its speaker, and the
// minus of the music (row 0) and effects (row 1).
constexpr float SPEAKER_X = 1852, SPEAKER_Y = 1008;
constexpr float MINUS_X = 1559;
float RowY(int row) {
    return 839.0f + 70.0f * static_cast<float>(row);
}

// The game-over screen's button.
constexpr float TRY_AGAIN_X = 960, TRY_AGAIN_Y = 865;

class AnswersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

// Level 1 played to its end. Without the music the effects are all that is
// heard: after the last child's sweet the jingle and the coins ring on in
// the pause, and the banner stands over the door, gone before the next
// level is prepared.
TEST_F(AnswersTest, AWonLevelRingsAndShowsItsBannerInThePauseBeforeTheNext) {
    audiotest::TMonitorRecorder recorder;
    if (!audiotest::HaveSoundServer() || !recorder.Start())
        GTEST_SKIP() << "no sound server to listen to";
    const std::string dir = PrepareFolder("won_level", FolderOptions{false});
    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();
    ASSERT_TRUE(ClickUntilOutput(window, game, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: 1"))
        << game.Stdout();
    ASSERT_TRUE(ClickUntilOutput(window, game, 960, 540, "Game.AnnounceLevel: 1", 20)) << game.Stdout();
    ASSERT_TRUE(game.WaitForOutput("Game.StartLevel: 1", 5000)) << game.Stdout();

    size_t finishedAt = 0;
    // The door as it was just before the last sweet (long after the
    // announcement), and with the banner.
    std::shared_ptr<TPixmap> door, banner;
    const bool finished = WaitFor(
        [&] {
            for (int slot : {2, 3, 1, 4}) {
                door = CaptureWindow(window);
                window.Drag(StackX(0, 1), STACK_Y, DoorX(slot), DOOR_Y);
                // The sweet lands a moment after it was let go.
                if (WaitFor([&] { return HasOutput(game, "finished level 1"); }, 700)) {
                    finishedAt = recorder.Frames();
                    banner = CaptureWindow(window);
                    return true;
                }
            }
            return false;
        },
        60000);
    ASSERT_TRUE(finished) << game.Stdout();
    ASSERT_TRUE(door && banner);
    ASSERT_TRUE(game.WaitForOutput("Game.GenerateLevel: 2", 3000)) << game.Stdout();
    // Level 2's page of its new kind; the preparation came 1.5 s after the
    // finish, as ever.
    ASSERT_TRUE(WaitFor([&] { return recorder.Frames() > finishedAt + Ms(1600); }, 5000));
    const auto sound = recorder.Snapshot();
    // The last sweet's own effect is over after 0.34 s; what rings after it
    // is the flourish.
    EXPECT_GT(Loudest(sound, finishedAt + Ms(450), finishedAt + Ms(1300)), 0.01) << "jingle and coins";
    EXPECT_GT(RegionDifference(*door, *banner, 640, 380, 1280, 600), 8.0) << "the banner over the door";

    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

// Level 5 has four kinds, and a player who does not know the children's
// wishes offers the first to each child twice: a sweet a child does not want
// is refused with a sound, and the child shakes its head while the sweet
// flies home.
TEST_F(AnswersTest, ARefusedSweetIsHeardAndTheChildShakes) {
    audiotest::TMonitorRecorder recorder;
    if (!audiotest::HaveSoundServer() || !recorder.Start())
        GTEST_SKIP() << "no sound server to listen to";
    const std::string dir = PrepareFolder("refused", FolderOptions{false});
    std::string seen;
    for (int kind = 3; kind <= 8; ++kind)
        seen += "\t<introducedSweets_" + std::to_string(kind) + " value=\"1\"/>\n";
    std::string profile = TesterAtLevelTwo(seen);
    const std::string levelTwo = "<currentLevelNumber value=\"2\"/>";
    profile.replace(profile.find(levelTwo), levelTwo.size(), "<currentLevelNumber value=\"5\"/>");
    ASSERT_TRUE(WriteTester(dir, profile));
    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(StartLevelFromMenu(window, game, 5)) << game.Stdout();

    // The feet of the child at a door place: the refused sweet flies home
    // from higher up, so only the shake moves them more than the wobble.
    auto feet = [](int slot) {
        struct {
            float x0, y0, x1, y1;
        } r{DoorX(slot) - 140.0f, 960.0f, DoorX(slot) + 140.0f, 1075.0f};
        return r;
    };
    // The largest change of the feet between two looks over half a second.
    auto movement = [&](int slot) {
        const auto area = feet(slot);
        double most = 0;
        auto last = CaptureWindow(window);
        for (int i = 0; i < 12 && last; ++i) {
            auto now = CaptureWindow(window);
            if (!now)
                break;
            most = std::max(most, RegionDifference(*last, *now, area.x0, area.y0, area.x1, area.y1));
            last = now;
        }
        return most;
    };

    int refusedSlot = 0;
    size_t releasedAt = 0;
    double shaking = 0;
    for (int attempt = 0; attempt < 6 && !refusedSlot; ++attempt)
        for (int slot : {2, 3, 1, 4})
            // A kind twice: a child wants no more of it than it asked for.
            for (int stack : {0, 0}) {
                if (refusedSlot || HasOutput(game, "finished level 5"))
                    break;
                const int before =
                    static_cast<int>(NumbersAfter(game.Stdout(), "Game.RefusedSweet: ").size());
                window.Drag(StackX(stack, 4), STACK_Y, DoorX(slot), DOOR_Y);
                // Drag lets go 100 ms before it returns.
                const size_t released = recorder.Frames() - std::min(recorder.Frames(), Ms(100));
                if (static_cast<int>(NumbersAfter(game.Stdout(), "Game.RefusedSweet: ").size()) > before) {
                    shaking = movement(slot);
                    refusedSlot = slot;
                    releasedAt = released;
                }
            }
    ASSERT_NE(refusedSlot, 0) << "no sweet was refused: " << game.Stdout();
    ASSERT_TRUE(WaitFor([&] { return recorder.Frames() > releasedAt + Ms(900); }, 3000));
    const auto sound = recorder.Snapshot();
    EXPECT_GT(Loudest(sound, releasedAt, releasedAt + Ms(600)), 0.01) << "the refusal";
    // The same child a moment later, standing at the door as before. An
    // impatient child sways too, for half a second in five: the calmest of
    // three looks.
    double calm = movement(refusedSlot);
    for (int i = 0; i < 2; ++i)
        calm = std::min(calm, movement(refusedSlot));
    EXPECT_GT(shaking, 2.0 * calm + 1.0) << "shaking " << shaking << ", calm " << calm;

    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

// Level 2's countdown runs out; the game-over screen names the score and the
// level, and its button starts that level again, as "Continue Game" would.
TEST_F(AnswersTest, TryAgainOnTheGameOverScreenPlaysTheLostLevelAgain) {
    const std::string dir = PrepareFolder("try_again");
    ASSERT_TRUE(WriteTester(dir, TesterAtLevelTwo("\t<score value=\"98765\"/>\n")));
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
    const auto play = CaptureWindow(window);
    ASSERT_TRUE(play);
    // 30 s and the penalties of children left waiting; the screen shows a
    // veiled field once it is over.
    const double lit = RegionMean(*play, 0, 300, 600, 700).Brightness();
    std::shared_ptr<TPixmap> over;
    ASSERT_TRUE(WaitFor(
        [&] {
            over = CaptureWindow(window);
            return over && RegionMean(*over, 0, 300, 600, 700).Brightness() < 0.5 * lit + 1;
        },
        45000));
    // The picture has sprung in and come to rest.
    over = Settled(window, 560, 170, 1360, 590, 6000);
    ASSERT_TRUE(over);
    EXPECT_GT(RegionDetail(*over, 760, 280, 1160, 480), 0.01) << "the game-over picture";
    EXPECT_GT(RegionDetail(*over, 560, 600, 1360, 640), 0.01) << "score and level";
    EXPECT_GT(RegionDetail(*over, 760, 840, 1160, 890), 0.05) << "the button";
    EXPECT_EQ(Count(game.Stdout(), "Game.StartLevel: 2"), 1);

    // A click may land while the screen is still fading in.
    const int generated = Count(game.Stdout(), "Game.GenerateLevel: 2");
    bool clicked = false;
    for (int i = 0; i < 10 && !clicked; ++i) {
        window.Click(TRY_AGAIN_X, TRY_AGAIN_Y);
        clicked = WaitFor([&] { return Count(game.Stdout(), "Game.GenerateLevel: 2") > generated; }, 600);
    }
    ASSERT_TRUE(clicked) << game.Stdout();
    ASSERT_TRUE(WaitFor([&] { return Count(game.Stdout(), "Game.StartLevel: 2") == 2; }, 6000))
        << game.Stdout();
    EXPECT_FALSE(HasOutput(game, "Game.GenerateLevel: 3"));
    // Play goes on: the veil is gone.
    window.MoveTo(100, 500);
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto again = CaptureWindow(window);
            return again && RegionMean(*again, 0, 300, 600, 700).Brightness() > 0.8 * lit;
        },
        3000));
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

// The speaker on the start screen: the music turned down to nothing is not
// heard though nothing is muted, and both volumes are in the settings for
// the next start, which is silent from its first moment.
TEST_F(AnswersTest, VolumesSetOnTheStartScreenAreHeardAndStored) {
    audiotest::TMonitorRecorder recorder;
    if (!audiotest::HaveSoundServer() || !recorder.Start())
        GTEST_SKIP() << "no sound server to listen to";
    const std::string dir = PrepareFolder("volumes");
    {
        GameProcess game(dir);
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
        ASSERT_TRUE(game.WaitForStartScreen()) << game.Log();
        size_t from = recorder.Frames();
        ASSERT_TRUE(WaitFor([&] { return recorder.Frames() > from + Ms(1000); }, 3000));
        EXPECT_GT(Loudest(recorder.Snapshot(), from, from + Ms(1000)), 0.005) << "music on the start screen";

        const auto closed = CaptureWindow(window);
        window.Click(SPEAKER_X, SPEAKER_Y);
        std::shared_ptr<TPixmap> open;
        ASSERT_TRUE(WaitFor(
            [&] {
                open = CaptureWindow(window);
                return open && closed && RegionDifference(*closed, *open, 1360, 800, 1890, 950) > 10.0;
            },
            3000))
            << "the panel opens";
        // The menu's buttons are where they were.
        EXPECT_LT(RegionDifference(*closed, *open, 760, 700, 1160, 1030), 1.0);

        for (int i = 0; i < 10 && game.Log().find("Music volume: 0%") == std::string::npos; ++i) {
            window.Click(MINUS_X, RowY(0));
            WaitFor(
                [&] {
                    return game.Log().find("Music volume: " + std::to_string(90 - 10 * i) + "%") !=
                           std::string::npos;
                },
                1000);
        }
        ASSERT_NE(game.Log().find("Music volume: 0%"), std::string::npos) << game.Log();
        for (int i = 0; i < 4; ++i) {
            window.Click(MINUS_X, RowY(1));
            ASSERT_TRUE(WaitFor(
                [&] {
                    return game.Log().find("Effects volume: " + std::to_string(90 - 10 * i) + "%") !=
                           std::string::npos;
                },
                1500))
                << game.Log();
        }
        from = recorder.Frames();
        ASSERT_TRUE(WaitFor([&] { return recorder.Frames() > from + Ms(1500); }, 4000));
        // The effect that lets the player hear the new level is over by now.
        EXPECT_LT(Loudest(recorder.Snapshot(), from + Ms(500), from + Ms(1500)), 0.0005) << "music at 0 %";
        EXPECT_EQ(game.Log().find("Sound muted"), std::string::npos);
        ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    }
    const std::string settings = ReadFile(dir + "/config/settings.xml");
    EXPECT_EQ(StoredValue(settings, "music_volume"), "0") << settings;
    EXPECT_EQ(StoredValue(settings, "sfx_volume"), "60") << settings;
    EXPECT_EQ(StoredValue(settings, "muted"), "0") << settings;

    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    const size_t from = recorder.Frames();
    ASSERT_TRUE(WaitFor([&] { return recorder.Frames() > from + Ms(2500); }, 5000));
    EXPECT_LT(Loudest(recorder.Snapshot(), from, from + Ms(2500)), 0.0005) << "the stored music volume";
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "music_volume"), "0");
}

// P holds the countdown under the veil and P again lets it go on; the Pause
// key does the same, and the window's focus coming back ends no pause the
// player made.
TEST_F(AnswersTest, PAndThePauseKeyHoldTheCountdown) {
    const std::string dir = PrepareFolder("pause_key");
    ASSERT_TRUE(WriteTester(dir, TesterAtLevelTwo()));
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
    window.Focus();
    const auto playing = CaptureWindow(window);
    ASSERT_TRUE(playing);
    const double lit = RegionMean(*playing, 0, 300, 600, 700).Brightness();

    const struct {
        const char* what;
        KeySym key;
    } keys[] = {{"P", XK_p}, {"the Pause key", XK_Pause}};
    for (size_t k = 0; k < std::size(keys); ++k) {
        SCOPED_TRACE(keys[k].what);
        const size_t n = k + 1;
        window.TapKey(keys[k].key);
        ASSERT_TRUE(WaitFor(
            [&] { return NumbersAfter(game.Stdout(), "Game paused, time left: ").size() == n; }, 3000))
            << game.Stdout();
        EXPECT_TRUE(WaitFor(
            [&] {
                const auto p = CaptureWindow(window);
                return p && RegionMean(*p, 0, 300, 600, 700).Brightness() < 0.5 * lit + 1;
            },
            5000))
            << "the veil";
        // The focus goes and comes back: the player's pause stands.
        const int backs = Count(game.Log(), "The window is back; the player's pause holds play.");
        {
            OtherWindow other(window.display);
            other.TakeFocus();
            ASSERT_TRUE(WaitFor(
                [&] { return Count(game.Log(), "The window lost the focus while") > static_cast<int>(k); },
                3000))
                << game.Log();
        }
        window.Focus();
        ASSERT_TRUE(WaitFor(
            [&] { return Count(game.Log(), "The window is back; the player's pause holds play.") > backs; },
            3000))
            << game.Log();
        EXPECT_EQ(NumbersAfter(game.Stdout(), "Game resumed, time left: ").size(), n - 1) << game.Stdout();

        window.TapKey(keys[k].key);
        ASSERT_TRUE(WaitFor(
            [&] { return NumbersAfter(game.Stdout(), "Game resumed, time left: ").size() == n; }, 3000))
            << game.Stdout();
        const auto paused = NumbersAfter(game.Stdout(), "Game paused, time left: ");
        const auto resumed = NumbersAfter(game.Stdout(), "Game resumed, time left: ");
        EXPECT_EQ(resumed[k], paused[k]) << "seconds under the veil cost no time";
        EXPECT_GT(paused[k], 10000) << game.Stdout();
    }
    // Play goes on from where it stood: the countdown runs again.
    const int resumedAt = NumbersAfter(game.Stdout(), "Game resumed, time left: ").back();
    const auto resumed = CaptureWindow(window);
    ASSERT_TRUE(resumed);
    // The seconds of the head-up display change.
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto now = CaptureWindow(window);
            return now && RegionDifference(*resumed, *now, 1720, 184, 1910, 244) > 1.0;
        },
        3000));
    window.TapKey(XK_p);
    ASSERT_TRUE(
        WaitFor([&] { return NumbersAfter(game.Stdout(), "Game paused, time left: ").size() == 3; }, 3000));
    EXPECT_LT(NumbersAfter(game.Stdout(), "Game paused, time left: ").back(), resumedAt);

    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

} // namespace
