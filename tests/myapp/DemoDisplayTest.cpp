#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreensDisplayFixture.h"
#include "game/TGame.h"
#include "myapp/TDemoPlayer.h"
#include "profiles/TPlayerProfile.h"

// The demo player driving the prepared application step by step: from the
// game-over screen back to the menu, into a new game, through its pages and
// on to serving the children, all through the input managers.
namespace {

class DemoDisplayTest : public ScreensDisplayFixture {
protected:
    static constexpr int STEP_MS = 33;

    void TearDown() override {
        demo.reset();
        TGameConfig::GetInstance().writesDisabled = 0;
        ScreensDisplayFixture::TearDown();
    }
    // Steps until `done` holds; false when `seconds` of game time pass first.
    template <class F> bool PlayUntil(F done, float seconds) {
        for (int ms = 0; ms < seconds * 1000; ms += STEP_MS) {
            demo->Update(STEP_MS / 1000.0f);
            Step(STEP_MS);
            seen.insert(CurrentName());
            if (done())
                return true;
        }
        return false;
    }

    std::unique_ptr<TDemoPlayer> demo;
    std::set<std::string> seen;
};

TEST_F(DemoDisplayTest, AfterAGameOverItStartsAgainAndServesTheChildren) {
    TGameConfig& config = TGameConfig::GetInstance();
    config.writesDisabled = 1;
    auto profile = std::make_shared<TPlayerProfile>();
    profile->name = "Demo";
    config.playerProfile = profile;

    ShowScreen("gameover");
    demo = std::make_unique<TDemoPlayer>(input);
    ASSERT_TRUE(PlayUntil([] { return CurrentName() == "startscreen"; }, 10.0f));
    EXPECT_EQ(app()->exitApp, 0) << "its own Escape only leaves the game-over screen";

    ASSERT_TRUE(PlayUntil([] { return CurrentName() == "game"; }, 10.0f)) << "the start button clicked";
    auto game = TGame::GetInstance();
    ASSERT_TRUE(PlayUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 30.0f))
        << "pages left: " << game->introductionsToShow.size();
    EXPECT_TRUE(game->introductionsToShow.empty());

    // Picking up and dropping are the controller's own: a sweet handed over
    // scores, a finished child scores more.
    ASSERT_TRUE(PlayUntil([&] { return game->GetScore() >= TGame::SCORE_PER_RECEIVER; }, 40.0f))
        << "score " << game->GetScore();
    EXPECT_EQ(app()->exitApp, 0);
    EXPECT_EQ(seen, (std::set<std::string>{"gameover", "startscreen", "game"}));

    // Leave the menu current for the suites after this one.
    demo.reset();
    TapKey(27);
    Steps(10);
}

} // namespace
