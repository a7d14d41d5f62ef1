// The start sequence of a level (preparation, introduction pages, the
// announcement, the start), the end of a level and the game-over query.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/GameTime.h"
#include "game/TGameLevel.h"
#include "game/TSweetBag.h"
#include "game/TSweetStack.h"
#include "game/TTextEntity.h"
#include "profiles/TGameConfig.h"

namespace {

using Pages = std::vector<std::string>;

class TGameStartSequenceTest : public GameTest {
protected:
    void Click() {
        Press();
        Release();
        Step();
    }
    // A level whose only wave has no children: it is complete at its first
    // update, so the end of a level can be watched without serving anyone.
    static std::shared_ptr<TGameLevel> EmptyLevel() {
        auto level = std::make_shared<TGameLevel>();
        level->name = "Empty";
        level->possibleSweetIDs = {1};
        level->possibleSlots = {0, 0, 0, 0};
        level->GenerateRandomWave(0, 0);
        return level;
    }
};

TEST_F(TGameStartSequenceTest, NewProfileSeesWelcomeAndTheFirstKindBeforeTheAnnouncement) {
    ASSERT_EQ(profile->currentLevelNumber, 0);
    std::string out = Captured([&] { game->StartOldGame(); });
    EXPECT_EQ(profile->currentLevelNumber, 1);

    Step();
    const int64_t begin = GameTime::MilliSecs();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_INTRODUCTION; }, 2000));
    const int64_t prepared = GameTime::MilliSecs();
    EXPECT_GT(prepared - begin, TGame::STEP_DELAY);
    EXPECT_LE(prepared - begin, TGame::STEP_DELAY + 33);
    EXPECT_EQ(game->introductionsToShow, (Pages{"welcome", "sweet_1"}));
    // The bag was rebuilt for the level's one kind and centred.
    ASSERT_EQ(game->sweetBag->sweetStacks.size(), 1u);
    EXPECT_EQ(game->sweetBag->sweetStacks[0]->sweetID, 1);
    EXPECT_FLOAT_EQ(game->sweetBag->area.GetX(), 0.5f * (1920 - game->sweetBag->area.GetW()));
    EXPECT_FLOAT_EQ(game->sweetBag->area.GetY(), 10.0f);

    // Pages wait for the player.
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_INTRODUCTION);
    Click();
    EXPECT_EQ(game->introductionsToShow, (Pages{"sweet_1"}));
    EXPECT_EQ(profile->GetIntroducedSweet(1), 0);
    // The mouse takes two more steps to finish the click.
    Step();
    Step();
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_INTRODUCTION);
    out += Captured([&] { Click(); });
    EXPECT_TRUE(game->introductionsToShow.empty());
    EXPECT_EQ(profile->GetIntroducedSweet(1), 1);
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_ANNOUNCE);

    ASSERT_EQ(game->activeHudEntities.size(), 1u);
    auto* text = dynamic_cast<TTextEntity*>(game->activeHudEntities[0].get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->value, "Level 1\n\"Blue Boodle Boogey\"");
    EXPECT_TRUE(text->HasState(TTextEntity::STATE_HAS_LIFETIME));
    EXPECT_FLOAT_EQ(text->anim_endPosition->x, 960.0f);
    EXPECT_FLOAT_EQ(text->anim_endPosition->y, 432.0f);

    const int64_t announced = GameTime::MilliSecs();
    bool started = false;
    out += Captured(
        [&] { started = StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 2000); });
    ASSERT_TRUE(started);
    EXPECT_GT(GameTime::MilliSecs() - announced, TGame::STEP_DELAY);
    EXPECT_LE(GameTime::MilliSecs() - announced, TGame::STEP_DELAY + 33);
    EXPECT_EQ(game->currentLevel->GetTimeLeft(), 40000);

    const size_t generate = out.find("Game.GenerateLevel: 1\n");
    const size_t announce = out.find("Game.AnnounceLevel: 1\n");
    const size_t start = out.find("Game.StartLevel: 1\n");
    ASSERT_NE(generate, std::string::npos);
    ASSERT_NE(announce, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    EXPECT_LT(generate, announce);
    EXPECT_LT(announce, start);
}

TEST_F(TGameStartSequenceTest, ProfileThatHasSeenEveryKindGetsNoPages) {
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = 3;
    game->StartOldGame();
    Step();
    const int64_t entered = GameTime::MilliSecs();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 2000));
    // 1.5 s of the empty field first, then the preparation (within a step).
    EXPECT_GT(GameTime::MilliSecs() - entered, 1500);
    EXPECT_LE(GameTime::MilliSecs() - entered, 1500 + 2 * 33);
    // Nothing to click away: the announcement comes with the preparation.
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_ANNOUNCE);
    EXPECT_TRUE(game->introductionsToShow.empty());
    ASSERT_EQ(game->activeHudEntities.size(), 1u);
    EXPECT_EQ(static_cast<TTextEntity*>(game->activeHudEntities[0].get())->value,
              "Level 3\n\"Dear Honey Bee\"");
    EXPECT_EQ(game->sweetBag->sweetStacks.size(), 3u);
    const int64_t announced = GameTime::MilliSecs();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 2000));
    // The announcement floats 1.5 s before play starts.
    EXPECT_GT(GameTime::MilliSecs() - announced, 1500);
    EXPECT_LE(GameTime::MilliSecs() - announced, 1500 + 2 * 33);
}

TEST_F(TGameStartSequenceTest, KindListedTwiceGetsTwoPagesUntilClicked) {
    profile->currentLevelNumber = 10;
    game->StartOldGame();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 2000));
    EXPECT_EQ(game->introductionsToShow, (Pages{"sweet_3", "sweet_3", "sweet_4"}));
    EXPECT_EQ(game->sweetBag->sweetStacks.size(), 3u);
}

TEST_F(TGameStartSequenceTest, ClickedPagesMarkTheirKind) {
    struct TCase {
        const char* key;
        int marked; // kind that becomes introduced, -1 for none
    };
    const TCase cases[] = {
        {"sweet_3", 3}, {"sweet_8", 8}, {"welcome", -1}, {"sweet_0", -1}, {"sweet_-2", -1}};
    for (const auto& c : cases) {
        profile->introducedSweets.assign(TPlayerProfile::KIND_COUNT, 0);
        game->HandleClickedIntroduction(c.key);
        for (int id = 0; id < TPlayerProfile::KIND_COUNT; ++id)
            EXPECT_EQ(profile->GetIntroducedSweet(id), id == c.marked ? 1 : 0) << c.key << " kind " << id;
    }
}

TEST_F(TGameStartSequenceTest, GameIsOverOnlyOnceTheLevelHasStarted) {
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = 2;
    game->StartOldGame();
    // The countdown of the level is spent throughout: only a started level
    // reports it.
    std::vector<int> seen;
    for (int i = 0; i < 200 && game->levelStartStep != TGame::STARTSTEP_STARTED; ++i) {
        game->currentLevel->timeToSatisfyLeft = 0;
        EXPECT_EQ(game->IsGameOver(), 0) << "step " << game->levelStartStep;
        if (seen.empty() || seen.back() != game->levelStartStep)
            seen.push_back(game->levelStartStep);
        Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{TGame::STARTSTEP_NONE, TGame::STARTSTEP_ANNOUNCE}));
    ASSERT_EQ(game->levelStartStep, TGame::STARTSTEP_STARTED);
    EXPECT_EQ(game->IsGameOver(), 0);
    game->currentLevel->AddTimeLeft(-30);
    EXPECT_EQ(game->IsGameOver(), 1);
}

TEST_F(TGameStartSequenceTest, CountdownShowsTheWholeAllowanceUntilTheLevelStarts) {
    // A new player's first level: pages, announcement, then the clock. The
    // game clock has long been running, so a countdown taken before the
    // level's start would read 0.
    GameTime::Update();
    game->StartOldGame();
    std::vector<int> seen;
    for (int i = 0; i < 400 && game->levelStartStep != TGame::STARTSTEP_STARTED; ++i) {
        ASSERT_EQ(game->GetShownTimeLeft(), 40000) << "step " << game->levelStartStep;
        if (seen.empty() || seen.back() != game->levelStartStep)
            seen.push_back(game->levelStartStep);
        if (game->levelStartStep == TGame::STARTSTEP_INTRODUCTION)
            Click();
        else
            Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{TGame::STARTSTEP_NONE, TGame::STARTSTEP_INTRODUCTION,
                                      TGame::STARTSTEP_ANNOUNCE}));
    ASSERT_EQ(game->levelStartStep, TGame::STARTSTEP_STARTED);
    const int started = game->GetShownTimeLeft();
    EXPECT_LE(started, 40000);
    EXPECT_GT(started, 39900);
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(game->GetShownTimeLeft(), game->currentLevel->GetTimeLeft());
    EXPECT_LT(game->GetShownTimeLeft(), started - 900);
}

TEST_F(TGameStartSequenceTest, FinishedLevelPaysCoinsAdvancesAndSaves) {
    struct TCase {
        int level;
        int coins;
    };
    const TCase cases[] = {{1, 2}, {4, 2}, {5, 4}, {9, 4}, {10, 6}, {14, 6}, {15, 8}};
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        profile->currentLevelNumber = c.level;
        const int coinsBefore = profile->coins;
        game->StartOldGame();
        game->currentLevel = EmptyLevel();
        ASSERT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 2000));
        if (c.level == 1)
            Click(); // the welcome page
        // The empty level is complete at its first update, right as it starts.
        bool finished = false;
        const std::string out = Captured(
            [&] { finished = StepUntil([&] { return profile->currentLevelNumber == c.level + 1; }, 4000); });
        ASSERT_TRUE(finished);
        EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_NONE);
        EXPECT_EQ(profile->coins - coinsBefore, c.coins);
        EXPECT_EQ(profile->currentLevelNumber, c.level + 1);
        EXPECT_NE(out.find("finished level " + std::to_string(c.level) + "\n"), std::string::npos);
        EXPECT_NE(out.find("Game.GenerateLevel: " + std::to_string(c.level + 1) + "\n"), std::string::npos);
        ASSERT_TRUE(game->currentLevel);
        EXPECT_EQ(game->currentLevel->timeToSatisfy, TGame::GenerateLevel(c.level + 1)->timeToSatisfy);
        EXPECT_TRUE(std::filesystem::exists(TPlayerProfile::GetURI(profile->name)));

        // The next level is prepared 1500 ms later.
        const int64_t finishedAt = GameTime::MilliSecs();
        ASSERT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 2000));
        EXPECT_GT(GameTime::MilliSecs() - finishedAt, 1500);
        EXPECT_LE(GameTime::MilliSecs() - finishedAt, 1500 + 2 * 33);
    }
    // What was saved is what the profile holds.
    TPlayerProfile stored;
    stored.LoadFromFile(TPlayerProfile::GetURI(profile->name));
    EXPECT_EQ(stored.currentLevelNumber, profile->currentLevelNumber);
    EXPECT_EQ(stored.coins, profile->coins);
}

TEST_F(TGameStartSequenceTest, LeavingAndEnteringAgainRestartsTheCurrentLevel) {
    StartLevelWithoutPages();
    game->AddScore(10);
    // The in-game screen calls this again each time it is entered.
    game->StartOldGame();
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_NONE);
    EXPECT_EQ(game->IsGameOver(), 0);
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 5000));
    EXPECT_EQ(game->GetScore(), 10);
}

TEST_F(TGameStartSequenceTest, EnteringAgainClearsWhatTheLastVisitLeft) {
    // Level 3 announced, then back to the menu, a new player profile and in
    // again: level 1 of one kind starts on an empty field.
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = 3;
    game->StartOldGame();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_ANNOUNCE; }, 2000));
    ASSERT_EQ(game->activeHudEntities.size(), 1u);
    ASSERT_EQ(game->sweetBag->sweetStacks.size(), 3u);

    profile->currentLevelNumber = 0;
    profile->introducedSweets.assign(TPlayerProfile::KIND_COUNT, 0);
    game->StartOldGame();
    EXPECT_TRUE(game->activeHudEntities.empty()) << "the old announcement";
    EXPECT_TRUE(game->activeScoreEntities.empty());
    EXPECT_TRUE(game->activeSweets.empty());
    EXPECT_TRUE(game->introductionsToShow.empty());
    // The bag the field shows while the level waits for its preparation is
    // already this level's: no kind the player has not been shown yet.
    ASSERT_EQ(game->sweetBag->sweetStacks.size(), 1u);
    EXPECT_EQ(game->sweetBag->sweetStacks[0]->sweetID, 1);
    EXPECT_FLOAT_EQ(game->sweetBag->area.GetX(), 0.5f * (1920 - game->sweetBag->area.GetW()));
    Step();
    EXPECT_TRUE(game->activeHudEntities.empty());
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_INTRODUCTION; }, 2000));
    EXPECT_EQ(game->introductionsToShow, (Pages{"welcome", "sweet_1"}));
}

} // namespace
