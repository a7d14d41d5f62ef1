// What play answers: the flourish of a won level inside the pause that
// follows it, and a sweet a child refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/GameTime.h"
#include "game/TGameFlourish.h"
#include "game/TGameLevel.h"
#include "game/TGameLevelWave.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "game/TTextEntity.h"

namespace {

// These tests play whole situations through the game object and check what the player gets back.
// The helpers build a level that finishes by itself, drive it with simulated clicks and steps, and
// collect the texts and coins the game then shows. The first test runs several won levels through
// one profile and follows the reward until the next level is prepared. The second drags sweets
// onto a child and onto empty ground, and compares the log and the child's state. Game state moves
// on only through steps, so the order of mouse calls, steps and readings matters throughout.
class TGameAnswersTest : public GameTest {
protected:
    // A level without children: complete at its first update, as it starts.
    static std::shared_ptr<TGameLevel> EmptyLevel() {
        auto level = std::make_shared<TGameLevel>();
        level->name = "Empty";
        level->possibleSweetIDs = {1};
        level->possibleSlots = {0, 0, 0, 0};
        // Needs the slots and sweet kinds set above; with four zero slots the wave gets no child.
        level->GenerateRandomWave(0, 0);
        // Half a second over whole seconds: the few steps it runs do not
        // change the seconds left.
        level->timeToSatisfy = 45500;
        return level;
    }
    // Plays an empty level `number` to its end with `points` scored in it;
    // the game time of the finish.
    int64_t FinishLevel(int number, int points) {
        // Marked before the start, so that introductions of these kinds do not hold up the level.
        for (int id = 1; id <= 8; ++id)
            profile->SetIntroducedSweet(id, 1);
        profile->currentLevelNumber = number;
        game->StartOldGame();
        // Swapped in before the first step, so the level that StartOldGame made is never stepped
        // here.
        game->currentLevel = EmptyLevel();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns the time. After a failure the rest still runs.
        EXPECT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 2000));
        if (number == 1)
            Click(); // the welcome page
        game->AddScore(points);
        // The profile's level number going up by one is the sign of the finish, and the time is
        // read right after that step.
        EXPECT_TRUE(StepUntil([&] { return profile->currentLevelNumber == number + 1; }, 5000));
        return GameTime::MilliSecs();
    }
    // The texts over the field but the announcement (an empty level ends
    // while it still shows).
    std::vector<std::shared_ptr<TTextEntity>> Banner() {
        std::vector<std::shared_ptr<TTextEntity>> texts;
        // "Level 4 done!" fails the first test through its "Level " prefix and is let in by the
        // second. "Points: 0 ..." passes the first. A text of several lines or a bare "Level 4"
        // passes neither. The order of the HUD list is kept, as the caller expects the title
        // before the details.
        for (const auto& e : game->activeHudEntities)
            if (auto text = std::dynamic_pointer_cast<TTextEntity>(e);
                text && text->value.find('\n') == std::string::npos && text->value.rfind("Level ", 0) != 0)
                texts.push_back(text);
            else if (text && text->value.find(" done!") != std::string::npos)
                texts.push_back(text);
        return texts;
    }
    // The returned pointers share ownership, so a caller can still ask a coin whether it landed
    // after the game has dropped it.
    std::vector<std::shared_ptr<TGameCoin>> Coins() {
        std::vector<std::shared_ptr<TGameCoin>> coins;
        for (const auto& e : game->activeScoreEntities)
            if (auto coin = std::dynamic_pointer_cast<TGameCoin>(e))
                coins.push_back(coin);
        return coins;
    }
    void Click() {
        Press();
        // A step between press and release lets the game see the button down before it goes up.
        Step();
        Release();
        Step();
    }
};

TEST_F(TGameAnswersTest, AWonLevelsFlourishNamesItsPointsAndFitsInThePauseBeforeTheNext) {
    const struct {
        int level;
        int points;
        size_t coins;
        const char* title;
        const char* details;
    } cases[] = {
        {1, 2500, 2, "Level 1 done!", "Points: 2.500    Time left: "},
        {4, 0, 2, "Level 4 done!", "Points: 0    Time left: "},
        // Six coins earned fly as five.
        {10, 1234567, 5, "Level 10 done!", "Points: 1.234.567    Time left: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Read anew per case, since the profile goes from one case to the next and only the
        // difference counts.
        const int coinsBefore = profile->coins;
        const int64_t finishedAt = FinishLevel(c.level, c.points);
        const int earned = profile->coins - coinsBefore;
        // Paid at once; the counter counts them up as they land.
        EXPECT_EQ(earned, 2 * (c.level / 5 + 1));
        EXPECT_EQ(game->GetShownCoins(), coinsBefore);
        const auto banner = Banner();
        ASSERT_EQ(banner.size(), 2u);
        EXPECT_EQ(banner[0]->value, c.title);
        EXPECT_EQ(banner[1]->value.rfind(c.details, 0), 0u) << banner[1]->value;
        EXPECT_EQ(banner[1]->value.substr(banner[1]->value.size() - 3), "45s") << "the time left";
        auto coins = Coins();
        ASSERT_EQ(coins.size(), c.coins);
        for (const auto& coin : coins) {
            EXPECT_FLOAT_EQ(coin->to.x, 1920.0f - 60.0f) << "the coin counter";
            EXPECT_FLOAT_EQ(coin->to.y, 106.0f);
        }

        // The next level is prepared when it always was; by then every coin
        // has landed and the banner has gone.
        int shown = game->GetShownCoins();
        // The condition runs again and again while waiting, so it also compares the counter with
        // its previous value. If a start step were already set at the finish, the wait would end
        // at once and the lower bound on preparedAfter would fail.
        ASSERT_TRUE(StepUntil(
            [&] {
                EXPECT_GE(game->GetShownCoins(), shown) << "the counter only counts up";
                shown = game->GetShownCoins();
                return game->levelStartStep != TGame::STARTSTEP_NONE;
            },
            3000));
        const int64_t preparedAfter = GameTime::MilliSecs() - finishedAt;
        EXPECT_GT(preparedAfter, TGame::STEP_DELAY);
        EXPECT_LE(preparedAfter, TGame::STEP_DELAY + 33);
        for (const auto& coin : coins)
            EXPECT_TRUE(coin->HasLanded());
        for (const auto& text : banner)
            EXPECT_TRUE(text->IsDead() || text->GetDeathProgress() > 0.9f)
                << "still showing when the next level was prepared";
        EXPECT_TRUE(Coins().empty());
        // For level 10 the five flying coins must still bring the counter up by six.
        EXPECT_EQ(game->GetShownCoins(), profile->coins);
    }
}

TEST_F(TGameAnswersTest, ASweetTheChildDoesNotWantIsRefusedAndTheChildShakes) {
    auto level = std::make_shared<TGameLevel>();
    level->possibleSweetIDs = {1, 2};
    // The second entry opens slot 2, which GetReceiver counts from 1.
    level->possibleSlots = {0, 1, 0, 0};
    level->GenerateRandomWave(0, 0);
    auto child = level->waves[0]->GetReceiver(2, 0);
    ASSERT_TRUE(child);
    // Replaces the random wish. Two of kind 1 are needed because the first case gives one away,
    // and the child must still be waiting when the second case offers kind 2.
    child->neededSweetIDs = {1, 1};
    child->recreateNeededSweetsGraphic = 1;
    // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(StartOwnLevelWithoutPages(level));
    ASSERT_TRUE(StepUntil([&] { return child->HasState(TSweetReceiver::STATE_RECEIVING); }, 5000));

    auto stackOf = [&](int kind) {
        for (const auto& stack : game->sweetBag->sweetStacks)
            if (stack->sweetID == kind)
                return stack;
        return std::shared_ptr<TSweetStack>();
    };
    // Measured only once the child is receiving, because the cases drop at this fixed point.
    const float childX = child->GetScreenX() + 0.5f * child->GetScreenWidth();
    const float childY = child->GetScreenY() + 0.5f * child->GetScreenHeight();
    const struct {
        const char* what;
        int kind;
        float x, y;
        bool refused;
    } cases[] = {
        {"a wanted kind", 1, childX, childY, false},
        {"a kind it does not want", 2, childX, childY, true},
        {"over nothing", 2, 300, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stack = stackOf(c.kind);
        ASSERT_TRUE(stack);
        ASSERT_TRUE(StepUntil([&] { return stack->availableSweets.GetCount() > 0; }, 10000));
        // Clears the refusal of the case before; otherwise the third case would find the second
        // one's time.
        child->refusedTime = -1;
        MouseTo(stack->GetScreenX() + 50, stack->GetScreenY() + 40);
        Press();
        ASSERT_TRUE(StepUntil([&] { return game->draggedSweet != nullptr; }, 300));
        MouseTo(c.x, c.y);
        Step();
        Release();
        const int needed = child->GetNeededSweetsCount();
        // The release takes effect in this step, so the step is what gets captured, and the needed
        // count is read before it.
        const std::string out = Captured([&] { Step(); });
        // Comparing two truth values also fails when a refusal is logged for a sweet that was
        // accepted or dropped on nothing.
        EXPECT_EQ(out.find("Game.RefusedSweet: " + std::to_string(c.kind)) != std::string::npos, c.refused)
            << out;
        const int64_t now = GameTime::MilliSecs();
        if (c.refused) {
            ASSERT_GE(child->refusedTime, 0);
            EXPECT_LE(now - child->refusedTime, 33) << "refused as it was let go";
            // A quick swing that dies away within its time.
            EXPECT_GT(
                std::abs(child->GetShakeOffset(child->refusedTime + TSweetReceiver::SHAKE_DURATION / 12)),
                0.5f * TSweetReceiver::SHAKE_AMPLITUDE);
            EXPECT_EQ(child->GetShakeOffset(child->refusedTime + TSweetReceiver::SHAKE_DURATION), 0.0f);
            EXPECT_EQ(child->GetNeededSweetsCount(), needed) << "nothing given";
        } else {
            EXPECT_EQ(child->refusedTime, -1);
            // With refusedTime at -1 the child must stand still, so -1 may not be taken for a real
            // start time.
            EXPECT_EQ(child->GetShakeOffset(now), 0.0f);
        }
        // Whatever happened, the sweet lands before the next case.
        ASSERT_TRUE(StepUntil([&] { return game->activeSweets.empty(); }, 4000));
    }
}

} // namespace
