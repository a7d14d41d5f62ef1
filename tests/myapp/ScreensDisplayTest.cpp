#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensDisplayFixture.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TSweetReceiver.h"
#include "myapp/TScreenGameOver.h"
#include "myapp/TStartScreen.h"
#include "platform/os/OsFiles.h"
#include "profiles/TPlayerProfile.h"

// The start screen and the screen switches in a real window, driven by
// scripted input through the real GUI.
namespace {

std::shared_ptr<TStartScreen> StartScreen() {
    return std::dynamic_pointer_cast<TStartScreen>(TScreenManager::GetInstance()->Get("startscreen"));
}

// Asks anew on each call, because the New Player Profile button replaces the profile object and a
// pointer taken earlier stays with the old one.
TPlayerProfilePtr Profile() {
    return TGameConfig::GetInstance().GetPlayerProfile();
}

using StartScreenDisplayTest = ScreensDisplayFixture;

TEST_F(StartScreenDisplayTest, ButtonsSitInTheirPlacesWithTheirCaptions) {
    auto screen = StartScreen();
    ASSERT_NE(screen, nullptr);
    // An earlier test may have left another level behind, and the caption follows the level at the
    // next Step.
    Profile()->currentLevelNumber = 0;
    Step();
    // Designed coordinates. The two window buttons share a row as wide as the others: 760 + 190, a
    // gap of 20, then 970 + 190 = 1160 = 760 + 400.
    const struct {
        std::shared_ptr<TGUIButton> button;
        const char* caption;
        float x, y, w, h;
    } cases[] = {
        {screen->guiButtonStart, "Start New Game", 760, 700, 400, 50},
        {screen->guiButtonProfile, "New Player Profile", 760, 770, 400, 50},
        {screen->guiButtonSmallWindow, "Small Window", 760, 875, 190, 50},
        {screen->guiButtonFullWindow, "Full Window", 970, 875, 190, 50},
        {screen->guiButtonQuit, "Exit", 760, 980, 400, 50},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.caption;
        EXPECT_EQ(c.button->GetValue(), c.caption);
        EXPECT_FLOAT_EQ(c.button->GetScreenX(), c.x) << c.caption;
        EXPECT_FLOAT_EQ(c.button->GetScreenY(), c.y) << c.caption;
        EXPECT_FLOAT_EQ(c.button->GetScreenWidth(), c.w) << c.caption;
        EXPECT_FLOAT_EQ(c.button->GetScreenHeight(), c.h) << c.caption;
    }
}

TEST_F(StartScreenDisplayTest, TheStartButtonContinuesFromLevelTwo) {
    // The last case goes back from 9 to 1, so the caption must also change back.
    const struct {
        int level;
        const char* caption;
    } cases[] = {{0, "Start New Game"},
                 {1, "Start New Game"},
                 {2, "Continue Game"},
                 {9, "Continue Game"},
                 {1, "Start New Game"}};
    for (const auto& c : cases) {
        Profile()->currentLevelNumber = c.level;
        Step();
        EXPECT_EQ(StartScreen()->guiButtonStart->GetValue(), c.caption) << c.level;
    }
}

TEST_F(StartScreenDisplayTest, TheWelcomeGetsASecondLineFromLevelTwo) {
    // The text is the same at levels 0 and 1; from level 2 on a line with the
    // level number is added below the first.
    auto block = [&](int level) {
        // Drawn without a Step, so the clock stands still between the grabs.
        Profile()->currentLevelNumber = level;
        DrawScreen();
        return Grab(660, 590, 1260, 800);
    };
    // The lowest row of the block that differs between two levels.
    auto lowestChange = [](const std::shared_ptr<TPixmap>& a, const std::shared_ptr<TPixmap>& b) {
        // Scans from the bottom up, so the first difference met is the lowest; -1 means the grabs
        // are equal.
        for (int y = a->height - 1; y >= 0; --y)
            for (int x = 0; x < a->width; ++x)
                if (a->ReadPixel(x, y) != b->ReadPixel(x, y))
                    return y;
        return -1;
    };
    auto level0 = block(0), level1 = block(1), level2 = block(2), level3 = block(3);
    EXPECT_EQ(Difference(level0, level1), 0);
    // A pixel turning from black to white adds 3 * 255 = 765, so 2000 takes at least three changed
    // pixels.
    EXPECT_GT(Difference(level1, level2), 2000);
    EXPECT_GT(Difference(level2, level3), 200) << "the level number is shown";
    // Level 2 and 3 differ only in the number, on the second line: below the
    // rows where the first line sits.
    const int numberRow = lowestChange(level2, level3);
    Profile()->name = "Someone Else";
    auto otherName = block(1);
    const int firstLineRow = lowestChange(level1, otherName);
    EXPECT_GT(numberRow, firstLineRow);
    // Without this, a name that is not drawn at all would give -1 and pass the check above.
    EXPECT_GE(firstLineRow, 0);
}

TEST_F(StartScreenDisplayTest, NewPlayerProfileReplacesTheProfileAndLeavesItsFileAlone) {
    auto old = Profile();
    old->currentLevelNumber = 4;
    // Saved before the click so that there is a file whose content and folder listing can be
    // compared afterwards.
    ASSERT_EQ(TGameConfig::GetInstance().SavePlayerProfile(), 1);
    const std::string file = TPlayerProfile::GetURI(old->name);
    std::string before;
    ASSERT_TRUE(os::ReadWholeFile(file, before));
    const auto filesBefore = os::ListDir("config/profiles");

    Step();
    EXPECT_EQ(StartScreen()->guiButtonStart->GetValue(), "Continue Game");
    // The middle of the profile button: 760 + 400 / 2, 770 + 50 / 2.
    Click(960, 795);
    auto now = Profile();
    ASSERT_NE(now, old);
    EXPECT_EQ(now->currentLevelNumber, 0);
    EXPECT_EQ(now->score, 0);
    EXPECT_EQ(now->coins, 0);
    EXPECT_NE(TPlayerProfile::GetURI(now->name), file) << "the new player took over " << file;
    EXPECT_EQ(StartScreen()->guiButtonStart->GetValue(), "Start New Game");
    std::string after;
    ASSERT_TRUE(os::ReadWholeFile(file, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(os::ListDir("config/profiles"), filesBefore) << "nothing is saved on the click";
}

TEST_F(StartScreenDisplayTest, StartFadesToTheGameAndEscapeComesBack) {
    Click(960, 725);
    // Out of the menu and into the game, fade by fade.
    Steps(20);
    EXPECT_EQ(CurrentName(), "game");
    // One step with the key down, against three in the test that ends the program.
    TapKey(27);
    Steps(10);
    EXPECT_EQ(CurrentName(), "startscreen");
    EXPECT_EQ(app()->exitApp, 0) << "a single Escape in play only returns to the menu";
}

TEST_F(StartScreenDisplayTest, WhenTimeRunsOutTheFieldStandsStillUnderTheVeil) {
    // A player past level 1 who knows its kinds: no pages, straight into play.
    auto profile = Profile();
    profile->currentLevelNumber = 2;
    profile->SetIntroducedSweet(1, 1);
    profile->SetIntroducedSweet(2, 1);
    ShowScreen("game");
    auto game = TGame::GetInstance();
    for (int i = 0; i < 200 && game->levelStartStep != TGame::STARTSTEP_STARTED; ++i)
        Step();
    ASSERT_EQ(game->levelStartStep, TGame::STARTSTEP_STARTED);
    // Time runs out while the children are still walking in: under the veil
    // they must stop where they are.
    Steps(3);
    game->currentLevel->AddTimeLeft(-1000);
    for (int i = 0; i < 10 && CurrentName() != "gameover"; ++i)
        Step();
    ASSERT_EQ(CurrentName(), "gameover");
    auto child = game->currentLevel->GetReceiver(2, 0);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->HasState(TSweetReceiver::STATE_MOVING_IN)) << "a child on its way to the door";
    EXPECT_EQ(game->currentLevel->GetTimeLeft(), 0);
    EXPECT_EQ(TScreenGameOver::GetHintText(), "Hit ESCAPE to return to main menu");

    // The field as the game draws it, before and after three seconds under
    // the veil: children, sweets, bag and clock all where they were.
    auto field = [&] {
        TGraphicsManager::GetInstance()->Cls();
        TGame::GetInstance()->Render();
        max2d::Flush();
        return Grab(0, 0, 1920, 1080);
    };
    const auto before = field();
    const int wave = game->currentLevel->GetCurrentWaveNumber();
    for (int i = 0; i < 90; ++i)
        Step(33);
    const auto after = field();
    EXPECT_EQ(CurrentName(), "gameover");
    EXPECT_EQ(Difference(before, after), 0) << "play went on behind the game-over veil";
    EXPECT_EQ(game->currentLevel->GetCurrentWaveNumber(), wave);
    EXPECT_EQ(Profile()->currentLevelNumber, 2) << "continuing replays the failed level";
}

TEST_F(StartScreenDisplayTest, EscapeOnTheGameOverScreenReturnsToTheMenu) {
    ShowScreen("gameover");
    Step();
    TapKey(27);
    Steps(10);
    EXPECT_EQ(CurrentName(), "startscreen");
    EXPECT_EQ(app()->exitApp, 0);
}

TEST_F(StartScreenDisplayTest, HeldEscapeOnTheMenuEndsTheProgram) {
    input->keys[27] = 1;
    Steps(3);
    input->keys[27] = 0;
    EXPECT_EQ(app()->exitApp, 1);
    // The application is shared, so a raised flag would fail later tests that expect 0.
    app()->exitApp = 0;
    Steps(2);
}

TEST_F(StartScreenDisplayTest, TheExitButtonEndsTheProgram) {
    Click(960, 1005);
    EXPECT_EQ(app()->exitApp, 1);
    app()->exitApp = 0;
}

} // namespace
