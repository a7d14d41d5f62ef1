/*
 * Brings the game controller into a known state for each test and drives it step by step. The
 * suite set-up links the assets into the working folder, and SetUp then prepares modules, window
 * and fonts, removes stored profiles and fetches the controller. Step moves the fixture's clock
 * and runs one update, StepUntil repeats that until a condition holds, and the two start helpers
 * use it to reach a started level. Tests share the working folder and the window, so SetUp undoes
 * what an earlier one may have left.
 */
#include "GameFixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "base/TMouseManager.h"
#include "core/TDeltaTimer.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmap.h"
#include "profiles/TGameConfig.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSprite.h"
#include "support/WindowPixels.h"

namespace fs = std::filesystem;

void GameTest::SetUpTestSuite() {
    // The catalogue reads res/ and config/*.xml relative to the working
    // folder; profiles are written below config/ here, never into the project.
    const char* root = std::getenv("BK_SOURCE_DIR");
    // Without BK_SOURCE_DIR the project is taken to lie three folders above the working folder.
    const fs::path source = root ? root : "../../..";
    std::error_code ec;
    if (!fs::exists("res"))
        fs::create_directory_symlink(source / "res", "res", ec);
    fs::create_directories("config", ec);
    for (const char* manifest : {"gui.xml", "hud.xml"}) {
        const fs::path link = fs::path("config") / manifest;
        if (!fs::exists(link))
            fs::create_symlink(source / "config" / manifest, link, ec);
    }
}

void GameTest::SetUp() {
    InitializeModules();
    GameTime::Reset();
    // Entities move by the fixed step of the game's 30 updates a second.
    TDeltaTimer::GetInstance().Init(30, 60, 60);
    auto* gm = TGraphicsManager::GetInstance();
    // A window already open at 960 x 540 is reused. Otherwise both resolutions are set before
    // InitGraphics opens it.
    if (!gm->IsWindowOpen() || gm->GetRealWidth() != 960 || gm->GetRealHeight() != 540) {
        gm->SetDesignedResolution(1920, 1080);
        gm->SetResolution(960, 540);
        gm->SetVSync(0);
        gm->InitGraphics();
    }
    // Opening the window installs its own input; the test's goes back in.
    TInputSource::Set(input);
    testsupport::ResetDrawState(1920, 1080);
    GetAssets();
    auto& fonts = GetBitmapFontManager();
    // Get may answer with a font of another name, so finding one is not enough: its FName is
    // compared too.
    if (!fonts.Get("default", -1, -1) || fonts.Get("default", -1, -1)->FName != "default")
        fonts.Add("default", "res/fonts/griffy/Griffy-Regular.ttf", 16, 0);

    std::error_code ec;
    // Removed before the configuration is reset and asked for a profile, so that it finds no files
    // of an earlier test.
    fs::remove_all("config/profiles", ec);
    TMouseManager::GetInstance()->ResetAll();
    TGameConfig::GetInstance().Reset();
    profile = TGameConfig::GetInstance().GetPlayerProfile();
    TGameBase::SetInstance(nullptr);
    game = TGame::GetInstance();
}

void GameTest::TearDown() {
    max2d::Flip(0);
    TGameBase::SetInstance(nullptr);
    game.reset();
    TGameConfig::GetInstance().Reset();
    GameTime::Reset();
}

// The order matters: game time is updated after the clock has moved, so the mouse and the
// controller both see the new time.
void GameTest::Step(int ms) {
    clock.Advance(ms);
    GameTime::Update();
    TMouseManager::GetInstance()->Update();
    game->Update();
}

bool GameTest::StepUntil(const std::function<bool()>& done, int limitMs, int ms) {
    // The condition is tested before each step and once more after the last. With 5000 and 33 that
    // is at most 152 steps, or 5016 ms. `ms` must be above 0 or the loop may not end.
    for (int waited = 0; waited <= limitMs; waited += ms) {
        if (done())
            return true;
        Step(ms);
    }
    return done();
}

void GameTest::StartLevelWithoutPages() {
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    // A profile already past level 2 keeps its level, and a level that is already current is
    // played as it is.
    if (profile->currentLevelNumber < 2)
        profile->currentLevelNumber = 2;
    if (!game->currentLevel)
        game->StartOldGame();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 5000));
}

void GameTest::StartOwnLevelWithoutPages(const std::shared_ptr<TGameLevel>& level) {
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = 2;
    game->StartOldGame();
    // Replaced after StartOldGame has set its own level and before the first step, so the start
    // sequence runs with `level`.
    game->currentLevel = level;
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 5000));
}

std::shared_ptr<TSprite> GameTest::SolidSprite(int w, int h, uint32_t argb, const std::string& name) {
    auto pix = TPixmap::Create(w, h);
    pix->ClearPixels(argb);
    return TSprite::InitFromImage(max2d::LoadImage(pix, 0), name);
}
