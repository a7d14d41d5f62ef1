// The application's answers to the player, prepared for real in a window
// with scripted input: pictures with words in the chosen language, the
// volume panel of the start screen, the game-over screen's result and
// button, and the player's own pause.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensDisplayFixture.h"
#include "audio/TSoundManager.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGame.h"
#include "game/TGameTexts.h"
#include "myapp/TScreenGameOver.h"
#include "myapp/TScreenInGame.h"
#include "myapp/TStartScreen.h"
#include "myapp/TVolumePanel.h"

namespace {

class AnswersDisplayTest : public ScreensDisplayFixture {
protected:
    void TearDown() override {
        TGameTexts::Setup("en");
        TGameConfig& config = TGameConfig::GetInstance();
        config.musicVolume = TGameConfig::VOLUME_FULL;
        config.sfxVolume = TGameConfig::VOLUME_FULL;
        TGameScreen::ApplyVolumes();
        ScreensDisplayFixture::TearDown();
    }
    // A screen shown in a language, its entry animation over, drawn.
    void ShowIn(const std::string& language, const std::string& screen) {
        TGameTexts::Setup(language);
        ShowScreen(screen);
        TScreenManager::GetInstance()->SetCurrent(Screen(screen));
        // The first frame starts the entry animation.
        DrawScreen();
        Steps(60);
        DrawScreen();
    }
    static std::shared_ptr<TStartScreen> Start() {
        return std::dynamic_pointer_cast<TStartScreen>(Screen("startscreen"));
    }
    static void ClickAt(AnswersDisplayTest& t, const TRectangle& r) {
        t.Click(r.GetX() + 0.5f * r.GetW(), r.GetY() + 0.5f * r.GetH());
    }
};

TEST_F(AnswersDisplayTest, PicturesWithWordsFollowTheLanguage) {
    const struct {
        const char* screen;
        float x0, y0, x1, y1;
    } cases[] = {
        {"startscreen", 460, 100, 1460, 540}, // the logo and its subtitle
        {"gameover", 510, 170, 1410, 590},    // the game-over picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ShowIn("en", c.screen);
        const auto english = Grab(c.x0, c.y0, c.x1, c.y1);
        ShowIn("de", c.screen);
        const auto german = Grab(c.x0, c.y0, c.x1, c.y1);
        EXPECT_GT(Difference(english, german), 50000);
        ShowIn("en", c.screen);
        EXPECT_EQ(Difference(english, Grab(c.x0, c.y0, c.x1, c.y1)), 0) << "English again";
    }
}

TEST_F(AnswersDisplayTest, TheVolumePanelSetsBothVolumesInStepsAndLeavesTheMenuAlone) {
    ShowIn("en", "startscreen");
    auto start = Start();
    TVolumePanel& panel = start->volumePanel;
    const auto menu = Grab(760, 700, 1160, 1030);
    const auto corner = Grab(1350, 790, 1900, 955);
    ClickAt(*this, TVolumePanel::IconRect());
    ASSERT_EQ(panel.open, 1);
    DrawScreen();
    EXPECT_EQ(Difference(menu, Grab(760, 700, 1160, 1030)), 0) << "the menu's buttons stay as they were";
    EXPECT_GT(Difference(corner, Grab(1350, 790, 1900, 955)), 50000) << "the panel shows";

    TGameConfig& config = TGameConfig::GetInstance();
    const int M = TVolumePanel::ROW_MUSIC, E = TVolumePanel::ROW_EFFECTS;
    const struct {
        const char* what;
        TRectangle where;
        int music, effects;
    } clicks[] = {
        {"music minus", TVolumePanel::MinusRect(M), 90, 100},
        {"music minus again", TVolumePanel::MinusRect(M), 80, 100},
        {"effects plus at full", TVolumePanel::PlusRect(E), 80, 100},
        {"effects third step", TVolumePanel::StepRect(E, 2), 80, 30},
        {"music lowest step", TVolumePanel::StepRect(M, 0), 10, 30},
        {"music lowest step again: off", TVolumePanel::StepRect(M, 0), 0, 30},
        {"music minus at nothing", TVolumePanel::MinusRect(M), 0, 30},
        {"music plus", TVolumePanel::PlusRect(M), 10, 30},
        {"effects top step", TVolumePanel::StepRect(E, 9), 10, 100},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        ClickAt(*this, c.where);
        EXPECT_EQ(config.musicVolume, c.music);
        EXPECT_EQ(config.sfxVolume, c.effects);
        // What the sound manager plays at, the music already playing too.
        TSoundManager* sound = TSoundManager::GetInstance();
        EXPECT_FLOAT_EQ(sound->sfxVolume, c.effects / 100.0f);
        EXPECT_FLOAT_EQ(sound->musicVolume, TGameScreen::MUSIC_VOLUME * c.music / 100.0f);
        EXPECT_FLOAT_EQ(sound->nextMusicVolume, sound->musicVolume) << "the next title as loud";
        EXPECT_EQ(panel.open, 1);
    }
    // Stored beside "muted", which they leave alone.
    const auto data = config.ToData();
    EXPECT_EQ(data->GetString("music_volume", ""), "10");
    EXPECT_EQ(data->GetString("sfx_volume", "none"), "none") << "full is not written";
    EXPECT_EQ(data->GetString("muted", ""), "0");

    // A click elsewhere closes it; closed, its places are the menu's again.
    Click(300, 300);
    EXPECT_EQ(panel.open, 0);
    ClickAt(*this, TVolumePanel::MinusRect(M));
    EXPECT_EQ(config.musicVolume, 10);
}

TEST_F(AnswersDisplayTest, StoredVolumesAreReadOntoTheScale) {
    const struct {
        const char* stored;
        int volume;
    } cases[] = {{nullptr, 100}, {"100", 100}, {"0", 0},   {"70", 70},
                 {"47", 50},     {"44", 40},   {"-20", 0}, {"250", 100}};
    TGameConfig& config = TGameConfig::GetInstance();
    const auto profile = config.playerProfile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        auto data = TData::Create();
        data->AddString("currentProfile", profile->name);
        if (c.stored) {
            data->AddString("music_volume", c.stored);
            data->AddString("sfx_volume", c.stored);
        }
        config.FromData(data);
        EXPECT_EQ(config.musicVolume, c.volume);
        EXPECT_EQ(config.sfxVolume, c.volume);
        // A full volume is not written: settings that never had one keep none.
        const auto stored = config.ToData();
        EXPECT_EQ(stored->GetString("music_volume", "none"),
                  c.volume == 100 ? "none" : std::to_string(c.volume));
    }
    config.playerProfile = profile;
}

TEST_F(AnswersDisplayTest, TheGameOverScreenNamesTheResultAndTryAgainPlaysOn) {
    auto game = TGame::GetInstance();
    auto profile = TGameConfig::GetInstance().GetPlayerProfile();
    profile->currentLevelNumber = 3;
    const int64_t score = profile->score;
    const float y = TScreenGameOver::RESULT_Y;
    profile->score = 1750;
    ShowIn("en", "gameover");
    const auto low = Grab(560, y, 1360, y + 60);
    EXPECT_EQ(TScreenGameOver::GetResultText(1750, 3), "Score: 1.750    Level reached: 3");
    profile->score = 987654321;
    ShowIn("en", "gameover");
    EXPECT_GT(Difference(low, Grab(560, y, 1360, y + 60)), 5000) << "another score, other digits";
    ShowIn("de", "gameover");
    auto over = std::dynamic_pointer_cast<TScreenGameOver>(Screen("gameover"));
    EXPECT_EQ(over->guiButtonTryAgain->GetValue(), "Nochmal versuchen");

    ShowIn("en", "gameover");
    EXPECT_EQ(over->guiButtonTryAgain->GetValue(), "Try again");
    Click(960, TScreenGameOver::BUTTON_Y + TScreenGameOver::BUTTON_HEIGHT / 2.0f);
    Steps(15);
    EXPECT_EQ(CurrentName(), "game");
    // The lost level from the start of its sequence, as "Continue Game" plays it.
    EXPECT_EQ(game->GetLevelNumber(), 3);
    EXPECT_NE(game->levelStartStep, TGame::STARTSTEP_STARTED);
    profile->score = score;
    profile->currentLevelNumber = 1;
}

TEST_F(AnswersDisplayTest, ThePlayersPauseHoldsUntilThePlayerEndsIt) {
    const struct {
        const char* what;
        int key;
    } keys[] = {{"P", TScreenInGame::KEY_P}, {"Pause", TScreenInGame::KEY_PAUSE}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        ShowIn("en", "game");
        auto screen = std::dynamic_pointer_cast<TScreenInGame>(Screen("game"));
        ASSERT_EQ(screen->IsPaused(), 0);
        TapKey(k.key);
        EXPECT_EQ(screen->IsPaused(), 1);
        EXPECT_EQ(GameTime::IsPaused(), 1);
        const int64_t held = GameTime::MilliSecs();
        // The window loses the focus and gets it back: still the player's pause.
        screen->SetSuspended(1);
        screen->SetSuspended(0);
        Steps(10);
        EXPECT_EQ(screen->IsPaused(), 1);
        EXPECT_EQ(GameTime::MilliSecs(), held);
        TapKey(k.key);
        EXPECT_EQ(screen->IsPaused(), 0);
        Steps(3);
        EXPECT_GT(GameTime::MilliSecs(), held);
        // And the focus pause alone is not ended by the key's second press.
        screen->SetSuspended(1);
        TapKey(k.key);
        Steps(2);
        TapKey(k.key);
        EXPECT_EQ(screen->IsPaused(), 1);
        screen->SetSuspended(0);
        EXPECT_EQ(screen->IsPaused(), 0);
    }
    // Escape during the player's pause ends it on the way to the menu.
    auto screen = std::dynamic_pointer_cast<TScreenInGame>(Screen("game"));
    TapKey(TScreenInGame::KEY_P);
    ASSERT_EQ(screen->IsPaused(), 1);
    // Past the block an earlier Escape leaves.
    Steps(6);
    TapKey(TGameScreen::KEY_ESCAPE);
    Steps(10);
    EXPECT_EQ(CurrentName(), "startscreen");
    EXPECT_EQ(screen->IsPaused(), 0);
    EXPECT_EQ(screen->IsPlayerPaused(), 0);
    EXPECT_EQ(GameTime::IsPaused(), 0);
}

} // namespace
