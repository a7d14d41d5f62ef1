#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ScreensDisplayFixture.h"
#include "game/GameTime.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "myapp/TScreenInGame.h"
#include "platform/audio/TChannel.h"

// Play paused while the window is not the player's: the clock, production,
// impatience and the countdown hold, a veil covers the field, a held sweet goes
// home, the music plays on more quietly; and the M key's mute on every screen.
namespace {

std::shared_ptr<TScreenInGame> GameScreen() {
    return std::dynamic_pointer_cast<TScreenInGame>(TScreenManager::GetInstance()->Get("game"));
}

class PauseTest : public ScreensDisplayFixture {
protected:
    // The music and its mute need a running engine: the test sound server's.
    static void SetUpTestSuite() {
        ScreensDisplayFixture::SetUpTestSuite();
        TSoundManager::SetAudioEngine("AUTOMATIC");
        ASSERT_EQ(TSoundManager::InitAudioEngine(), 1) << "no sound server";
    }
    void SetUp() override {
        ScreensDisplayFixture::SetUp();
        GameTime::Reset();
        // Every kind seen already: no introduction pages before play.
        auto profile = TGameConfig::GetInstance().GetPlayerProfile();
        profile->currentLevelNumber = 1;
        std::fill(profile->introducedSweets.begin(), profile->introducedSweets.end(), 1);
    }
    void TearDown() override {
        input->suspended = 0;
        Step();
        GameScreen()->SetSuspended(0);
        ScreensDisplayFixture::TearDown();
    }

    // Into the play screen and on until the level runs; false if it never does.
    bool StartPlay() {
        ShowScreen("game");
        auto game = TGame::GetInstance();
        for (int i = 0; i < 200 && game->levelStartStep != TGame::STARTSTEP_STARTED; ++i) {
            // Level 1 welcomes the player on a page first.
            if (game->levelStartStep == TGame::STARTSTEP_INTRODUCTION && !game->introductionsToShow.empty())
                Click(960, 540);
            Step(50);
        }
        return game->levelStartStep == TGame::STARTSTEP_STARTED && game->currentLevel;
    }
    // Steps until a child stands at the door, taking sweets.
    std::shared_ptr<TSweetReceiver> WaitingChild() {
        auto game = TGame::GetInstance();
        for (int i = 0; i < 300; ++i) {
            for (int slot = 1; slot <= 4; ++slot)
                if (auto child = game->currentLevel->GetReceiver(slot, 0);
                    child && child->HasState(TSweetReceiver::STATE_RECEIVING) &&
                    !child->HasState(TSweetReceiver::STATE_MOVING_IN))
                    return child;
            Step();
        }
        return nullptr;
    }
    static std::shared_ptr<TSweetStack> FirstStack() {
        auto bag = TGame::GetInstance()->sweetBag;
        return bag && !bag->sweetStacks.empty() ? bag->sweetStacks.front() : nullptr;
    }

    // What play shows of the passing time.
    struct Moment {
        int64_t gameTime;
        int timeLeft;
        float production;
        int produced;
        double impatience;
        int impatienceLevel;
    };
    static Moment Now(const std::shared_ptr<TSweetReceiver>& child) {
        auto game = TGame::GetInstance();
        auto stack = FirstStack();
        return {GameTime::MilliSecs(),
                game->currentLevel->GetTimeLeft(),
                stack ? stack->GetProductionProgress() : -1.0f,
                stack ? stack->producedSweets : -1,
                child && child->impatienceTimer ? child->impatienceTimer->getTimeUntilActionInPercents()
                                                : -1.0,
                child ? child->impatienceLevel : -1};
    }
};

// Whether the game is told directly or learns it from the window's state.
enum class Way { Seam, Window };

TEST_F(PauseTest, FiveSecondsPausedLeaveThePlayAsItStood) {
    for (Way way : {Way::Seam, Way::Window}) {
        SCOPED_TRACE(way == Way::Seam ? "SetSuspended" : "window suspended");
        ASSERT_TRUE(StartPlay());
        auto child = WaitingChild();
        ASSERT_TRUE(child);
        Steps(10);
        const Moment before = Now(child);
        ASSERT_GT(before.timeLeft, 5000);
        if (way == Way::Seam)
            GameScreen()->SetSuspended(1);
        else
            input->suspended = 1;
        // Five seconds of real time and update steps.
        Steps(150);
        EXPECT_EQ(GameScreen()->IsPaused(), 1);
        EXPECT_EQ(GameTime::IsPaused(), 1);
        const Moment paused = Now(child);
        // A step may fall between the reading and the pause with the seam; the
        // window's pause comes at the start of the next step.
        const int slack = way == Way::Seam ? 0 : 33;
        EXPECT_LE(paused.gameTime - before.gameTime, slack);
        EXPECT_GE(before.timeLeft - paused.timeLeft, 0);
        EXPECT_LE(before.timeLeft - paused.timeLeft, slack);
        EXPECT_EQ(paused.produced, before.produced);
        EXPECT_NEAR(paused.production, before.production, 0.02f);
        EXPECT_NEAR(paused.impatience, before.impatience, 0.02);
        EXPECT_EQ(paused.impatienceLevel, before.impatienceLevel);

        if (way == Way::Seam)
            GameScreen()->SetSuspended(0);
        else
            input->suspended = 0;
        Steps(3);
        EXPECT_EQ(GameScreen()->IsPaused(), 0);
        EXPECT_EQ(GameTime::IsPaused(), 0);
        const Moment after = Now(child);
        // On from where it stood: three steps' worth, not the five seconds.
        EXPECT_GT(after.gameTime, paused.gameTime);
        EXPECT_LE(after.gameTime - paused.gameTime, 3 * 33 + 1);
        EXPECT_LE(paused.timeLeft - after.timeLeft, 3 * 33 + 1);
        EXPECT_GT(paused.timeLeft, after.timeLeft);
    }
}

TEST_F(PauseTest, TheVeilAndTheWordCoverTheFieldUntilPlayGoesOn) {
    ASSERT_TRUE(StartPlay());
    MoveTo(1900, 1070);
    Steps(3);
    DrawScreen();
    const auto field = Pixel(200, 500);
    ASSERT_GT(field.r + field.g + field.b, 60) << "the field is too dark to show the veil";
    GameScreen()->SetSuspended(1);
    Step();
    DrawScreen();
    const auto veiled = Pixel(200, 500);
    for (const auto& [f, v] :
         {std::pair{field.r, veiled.r}, std::pair{field.g, veiled.g}, std::pair{field.b, veiled.b}})
        EXPECT_NEAR(v, 0.4 * f, 3.0) << field.r << "," << field.g << "," << field.b;
    // The word stands bright in the middle, on a box darker still, where
    // nothing of the field is brighter than 16 % of what it was.
    auto middle = Grab(660, 440, 1260, 640);
    ASSERT_TRUE(middle);
    int bright = 0;
    for (int y = 0; y < middle->height; ++y)
        for (int x = 0; x < middle->width; ++x) {
            const uint32_t c = middle->ReadPixel(x, y);
            if (((c >> 16) & 255) > 150 && ((c >> 8) & 255) > 150 && (c & 255) > 150)
                ++bright;
        }
    EXPECT_GT(bright, 200) << "the word \"Paused\"";

    GameScreen()->SetSuspended(0);
    Step();
    DrawScreen();
    const auto lit = Pixel(200, 500);
    EXPECT_NEAR(lit.r, field.r, 3.0);
    EXPECT_NEAR(lit.g, field.g, 3.0);
    EXPECT_NEAR(lit.b, field.b, 3.0);
}

// The platform lets go of a held button when the focus goes; the sweet then
// goes back to its stack, even over a child that wants it.
TEST_F(PauseTest, ASweetHeldWhenTheFocusGoesReturnsToItsStack) {
    ASSERT_TRUE(StartPlay());
    auto child = WaitingChild();
    ASSERT_TRUE(child);
    auto stack = FirstStack();
    ASSERT_TRUE(stack);
    for (int i = 0; i < 300 && stack->availableSweets.sweets.empty(); ++i)
        Step();
    ASSERT_FALSE(stack->availableSweets.sweets.empty());
    auto game = TGame::GetInstance();
    const int64_t score = game->GetScoreLong();
    const int wanted = child->GetNeededSweetsCount();
    const int available = static_cast<int>(stack->availableSweets.sweets.size());

    MoveTo(stack->GetScreenX() + stack->GetScreenWidth() / 2,
           stack->GetScreenY() + stack->GetScreenHeight() / 2);
    Step();
    input->Press(1);
    Steps(3);
    std::shared_ptr<TSweet> sweet = game->draggedSweet;
    ASSERT_TRUE(sweet) << "picked up";
    MoveTo(child->GetScreenX() + child->GetScreenWidth() / 2,
           child->GetScreenY() + child->GetScreenHeight() / 2);
    Steps(2);

    input->suspended = 1;
    input->Release(1);
    Steps(150);
    EXPECT_FALSE(game->draggedSweet);
    EXPECT_TRUE(sweet->IsAlive());
    EXPECT_FALSE(sweet->HasState(TSweet::STATE_DRAGGED | TSweet::STATE_AUTO_MOVEMENT | TSweet::STATE_DYING));
    const auto& held = stack->availableSweets.sweets;
    EXPECT_NE(std::find(held.begin(), held.end(), sweet), held.end()) << "back in its stack";
    EXPECT_EQ(static_cast<int>(held.size()), available);
    EXPECT_EQ(child->GetNeededSweetsCount(), wanted);
    EXPECT_EQ(game->GetScoreLong(), score);
    DrawScreen();

    input->suspended = 0;
    Steps(30);
    EXPECT_TRUE(sweet->IsAlive());
    EXPECT_FALSE(game->draggedSweet) << "no stale press picks it up again";
    EXPECT_EQ(child->GetNeededSweetsCount(), wanted);
    EXPECT_EQ(game->GetScoreLong(), score);
}

TEST_F(PauseTest, TheMusicPlaysOnMoreQuietlyWhilePaused) {
    ASSERT_TRUE(StartPlay());
    TSoundManager* sound = TSoundManager::GetInstance();
    Steps(3);
    ASSERT_TRUE(sound->activeMusicChannel) << "the music keeper starts a title";
    const float full = sound->musicVolume;
    EXPECT_NEAR(sound->activeMusicChannel->GetVolume(), full, 1e-4f);
    input->suspended = 1;
    Steps(5);
    ASSERT_TRUE(sound->activeMusicChannel);
    EXPECT_NEAR(sound->activeMusicChannel->GetVolume(), full * TScreenInGame::PAUSED_MUSIC_FACTOR, 1e-4f);
    EXPECT_NEAR(sound->musicVolume, full, 1e-4f) << "the manager's own volume is left alone";
    input->suspended = 0;
    Steps(2);
    ASSERT_TRUE(sound->activeMusicChannel);
    EXPECT_NEAR(sound->activeMusicChannel->GetVolume(), full, 1e-4f);
}

// Only play pauses: the menu goes on behind an unfocused window, and a pause
// left through Escape ends with it.
TEST_F(PauseTest, OnlyThePlayScreenPausesAndEscapeEndsIt) {
    input->suspended = 1;
    Steps(3);
    EXPECT_EQ(GameScreen()->IsPaused(), 0);
    EXPECT_EQ(GameTime::IsPaused(), 0);
    input->suspended = 0;
    Steps(2);

    ASSERT_TRUE(StartPlay());
    GameScreen()->SetSuspended(1);
    TapKey(27);
    Steps(10);
    EXPECT_EQ(CurrentName(), "startscreen");
    EXPECT_EQ(GameScreen()->IsPaused(), 0);
    EXPECT_EQ(GameTime::IsPaused(), 0);
    EXPECT_EQ(app()->exitApp, 0);
}

TEST_F(PauseTest, TheMKeyMutesMusicAndEffectsOnEveryScreenAndTheSettingsKeepIt) {
    TSoundManager* sound = TSoundManager::GetInstance();
    for (const char* screen : {"startscreen", "game", "gameover"}) {
        SCOPED_TRACE(screen);
        ShowScreen(screen);
        Step();
        ASSERT_EQ(TGameConfig::GetInstance().muted, 0);
        // One press however long it is held.
        input->keys[TMyApp::KEY_M] = 1;
        Steps(5);
        input->keys[TMyApp::KEY_M] = 0;
        Steps(2);
        EXPECT_EQ(sound->HasMutedSfx(), 1);
        EXPECT_EQ(sound->HasMutedMusic(), 1);
        EXPECT_EQ(TGameConfig::GetInstance().muted, 1);

        app()->ShutDown();
        TGameConfig stored;
        testing::internal::CaptureStdout();
        stored.LoadFromFile(TMyApp::SETTINGS_FILE);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(stored.muted, 1);

        TapKey(TMyApp::KEY_M);
        EXPECT_EQ(sound->HasMutedSfx(), 0);
        EXPECT_EQ(sound->HasMutedMusic(), 0);
        EXPECT_EQ(TGameConfig::GetInstance().muted, 0);
        app()->ShutDown();
        stored.LoadFromFile(TMyApp::SETTINGS_FILE);
        EXPECT_EQ(stored.muted, 0);
    }
}

} // namespace
