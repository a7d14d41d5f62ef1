#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "harness/GameHarness.h"
#include "harness/OtherWindow.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The real game when the player turns to another window during play, and the
// M key: play holds under the veil and goes on from where it stood; the sound
// goes off and on again and the choice is there at the next start.
namespace {

using namespace harness;

// "<tag>N" lines on standard output, in order.
std::vector<int> NumbersAfter(const std::string& out, const std::string& tag) {
    std::vector<int> numbers;
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + tag.size()))
        numbers.push_back(std::atoi(out.c_str() + at + tag.size()));
    return numbers;
}

// The loudest of the 100 ms windows between two frame positions.
double Loudest(const std::vector<float>& stereo, size_t from, size_t to) {
    return audiotest::LoudestWindowRms(stereo, 0, from, to, 4410);
}

class PauseMuteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(PauseMuteTest, FocusTakenAwayForFiveSecondsHoldsThePlay) {
    const std::string dir = PrepareFolder("pause_focus");
    ASSERT_TRUE(WriteTester(dir, TesterAtLevelTwo()));
    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
    // The game has the focus first, as after the player clicked into it.
    window.Focus();
    Pause(300);
    const auto playing = CaptureWindow(window);
    ASSERT_TRUE(playing);

    const double lit = RegionMean(*playing, 0, 300, 600, 700).Brightness();
    auto veiled = [&](const std::shared_ptr<TPixmap>& p) {
        return p && RegionMean(*p, 0, 300, 600, 700).Brightness() < 0.5 * lit + 1;
    };

    OtherWindow other(window.display);
    other.TakeFocus();
    ASSERT_TRUE(game.WaitForOutput("Game paused, time left: ", 3000)) << game.Stdout();
    // The first veiled frame may take a moment in a slow (sanitizer) build.
    std::shared_ptr<TPixmap> early;
    ASSERT_TRUE(WaitFor([&] { return veiled(early = CaptureWindow(window)); }, 8000))
        << lit << " then " << (early ? RegionMean(*early, 0, 300, 600, 700).Brightness() : -1.0);
    Pause(4500);
    const auto late = CaptureWindow(window);
    ASSERT_TRUE(early && late);
    window.Focus();
    ASSERT_TRUE(game.WaitForOutput("Game resumed, time left: ", 3000)) << game.Stdout();

    const auto paused = NumbersAfter(game.Stdout(), "Game paused, time left: ");
    const auto resumed = NumbersAfter(game.Stdout(), "Game resumed, time left: ");
    ASSERT_EQ(paused.size(), 1u) << game.Stdout();
    ASSERT_EQ(resumed.size(), 1u) << game.Stdout();
    EXPECT_EQ(resumed[0], paused[0]) << "five seconds away cost no time";
    EXPECT_GT(paused[0], 20000) << game.Stdout();
    // Nothing moves under the veil: the bag's production, the children, the
    // countdown of the head-up display.
    EXPECT_LT(RegionDifference(*early, *late, 0, 0, 1920, 1080), 0.5);
    EXPECT_GT(RegionDetail(*early, 760, 440, 1160, 640), 0.01) << "the word \"Paused\"";

    // Play goes on from where it stood: two seconds later, two seconds less.
    Pause(2000);
    other.TakeFocus();
    ASSERT_TRUE(
        WaitFor([&] { return NumbersAfter(game.Stdout(), "Game paused, time left: ").size() == 2; }, 3000))
        << game.Stdout();
    const int again = NumbersAfter(game.Stdout(), "Game paused, time left: ")[1];
    EXPECT_LT(paused[0] - again, 3500) << game.Stdout();
    EXPECT_GT(paused[0] - again, 1500) << game.Stdout();
    window.Focus();
    ASSERT_TRUE(
        WaitFor([&] { return NumbersAfter(game.Stdout(), "Game resumed, time left: ").size() == 2; }, 3000));
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto back = CaptureWindow(window);
            return back && RegionMean(*back, 0, 300, 600, 700).Brightness() > 0.8 * lit;
        },
        3000))
        << "the veil is gone";

    window.TapKey(XK_Escape);
    Pause(1000);
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
}

TEST_F(PauseMuteTest, TheMKeyTurnsTheSoundOffAndOnAndTheNextStartKeepsIt) {
    audiotest::TMonitorRecorder recorder;
    if (!audiotest::HaveSoundServer() || !recorder.Start())
        GTEST_SKIP() << "no sound server to listen to";
    const std::string dir = PrepareFolder("mute_key");
    {
        GameProcess game(dir);
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
        window.MoveTo(100, 500);
        Pause(2500);
        size_t from = recorder.Frames();
        Pause(1000);
        EXPECT_GT(Loudest(recorder.Snapshot(), from, recorder.Frames()), 0.005)
            << "music on the start screen";

        window.TapKey(XK_m);
        ASSERT_TRUE(WaitFor([&] { return game.Log().find("Sound muted") != std::string::npos; }, 3000))
            << game.Log();
        Pause(300);
        from = recorder.Frames();
        Pause(1000);
        EXPECT_LT(Loudest(recorder.Snapshot(), from, recorder.Frames()), 0.0005) << "silent when muted";

        window.TapKey(XK_m);
        ASSERT_TRUE(WaitFor([&] { return game.Log().find("Sound on") != std::string::npos; }, 3000))
            << game.Log();
        Pause(500);
        from = recorder.Frames();
        Pause(1000);
        EXPECT_GT(Loudest(recorder.Snapshot(), from, recorder.Frames()), 0.005) << "the music is back";

        window.TapKey(XK_m);
        ASSERT_TRUE(WaitFor(
            [&] {
                const std::string log = game.Log();
                return log.find("Sound muted", log.find("Sound on")) != std::string::npos;
            },
            3000));
        ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    }
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "muted"), "1");

    // The next start is silent from the first moment.
    GameProcess game(dir);
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    const size_t from = recorder.Frames();
    Pause(2500);
    EXPECT_LT(Loudest(recorder.Snapshot(), from, recorder.Frames()), 0.0005) << "muted from the start";
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "muted"), "1");
}

} // namespace
