// Play: picking sweets up from the bag and dropping them on children or
// stacks, score and its floating texts, impatience penalties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/GameTime.h"
#include "game/TGameLevel.h"
#include "game/TGameLevelWave.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "game/TTextEntity.h"

namespace {

class TGamePlayTest : public GameTest {
protected:
    // One child at door place 2 wanting `wishes`; the bag gets `bagKinds`.
    void PlayOneChild(const std::vector<int>& wishes, const std::vector<int>& bagKinds) {
        auto level = std::make_shared<TGameLevel>();
        level->possibleSweetIDs = bagKinds;
        level->possibleSlots = {0, 1, 0, 0};
        level->GenerateRandomWave(0, 0);
        child = level->waves[0]->GetReceiver(2, 0);
        ASSERT_TRUE(child);
        child->neededSweetIDs = wishes;
        child->recreateNeededSweetsGraphic = 1;
        ASSERT_NO_FATAL_FAILURE(StartOwnLevelWithoutPages(level));
        ASSERT_TRUE(StepUntil([&] { return child->HasState(TSweetReceiver::STATE_RECEIVING); }, 5000))
            << "states " << child->states << " at " << child->area.GetX() << "," << child->area.GetY();
    }
    std::shared_ptr<TSweetStack> Stack(int i) { return game->sweetBag->sweetStacks.at(i); }
    // The centre of a stack on the screen.
    void MouseToStack(int i) { MouseTo(Stack(i)->GetScreenX() + 50, Stack(i)->GetScreenY() + 40); }
    // Moves the bag so that its first stack lies on the child.
    void BagOverChild() {
        game->sweetBag->area.SetXY(child->GetScreenX() + 10 - TSweetBag::END_WIDTH,
                                   child->GetScreenY() + 20 - TSweetBag::STACK_Y);
    }
    // Presses on a stack and holds until the sweet is picked up.
    std::shared_ptr<TSweet> PickFrom(int i) {
        MouseToStack(i);
        Press();
        StepUntil([&] { return game->draggedSweet != nullptr; }, 200);
        return game->draggedSweet;
    }
    void WaitForLanding(const std::shared_ptr<TSweet>& sweet) {
        StepUntil([&] { return !sweet->HasState(TSweet::STATE_AUTO_MOVEMENT); }, 3000);
    }
    std::vector<std::string> ScoreTexts() {
        std::vector<std::string> values;
        for (const auto& e : game->activeScoreEntities)
            values.push_back(static_cast<TTextEntity*>(e.get())->value);
        return values;
    }

    std::shared_ptr<TSweetReceiver> child;
};

TEST_F(TGamePlayTest, ChildServedThreeSweetsScoresFinishedBeforeReceived) {
    PlayOneChild({1, 2, 3}, {1, 2, 3});
    const int64_t before = game->GetScoreLong();
    child->ReceiveSweet(1);
    child->ReceiveSweet(2);
    child->ReceiveSweet(3);
    EXPECT_EQ(game->GetScoreLong() - before, 1750);
    ASSERT_EQ(ScoreTexts(), (std::vector<std::string>{"250", "250", "1.000", "250"}));
    // The texts start at the child's centre and fly to the score.
    auto* text = static_cast<TTextEntity*>(game->activeScoreEntities[0].get());
    EXPECT_FLOAT_EQ(text->area.GetX(), child->GetScreenX() + 0.5f * child->GetScreenWidth());
    EXPECT_FLOAT_EQ(text->area.GetY(), child->GetScreenY() + 0.5f * child->GetScreenHeight());
    EXPECT_FLOAT_EQ(text->anim_endPosition->x, 1870.0f);
    EXPECT_FLOAT_EQ(text->anim_endPosition->y, 35.0f);
    // They fly, vanish and leave the list.
    ASSERT_TRUE(StepUntil([&] { return game->activeScoreEntities.empty(); }, 5000));
}

TEST_F(TGamePlayTest, TheLastSweetsTwoTextsRiseOneAfterTheOther) {
    PlayOneChild({1, 2}, {1, 2});
    child->ReceiveSweet(1);
    Step();
    child->ReceiveSweet(2);
    ASSERT_EQ(ScoreTexts(), (std::vector<std::string>{"250", "1.000", "250"}));
    std::vector<std::shared_ptr<TTextEntity>> texts;
    for (const auto& e : game->activeScoreEntities)
        texts.push_back(std::dynamic_pointer_cast<TTextEntity>(e));
    // The first sweet's text and the child's "1.000" leave at once; the
    // "250" given in the same step waits, else it would cover the "1.000"
    // all the way up.
    EXPECT_FALSE(texts[0]->HasState(TTextEntity::STATE_HAS_LIFETIME));
    EXPECT_FALSE(texts[1]->HasState(TTextEntity::STATE_HAS_LIFETIME));
    ASSERT_TRUE(texts[2]->HasState(TTextEntity::STATE_HAS_LIFETIME));
    EXPECT_EQ(texts[2]->lifeTime - GameTime::MilliSecs(), TGame::SCORE_TEXT_GAP);
    const float startX = texts[2]->area.GetX(), startY = texts[2]->area.GetY();
    Step();
    Step();
    EXPECT_LT(texts[1]->area.GetY(), startY) << "the 1.000 is on its way";
    EXPECT_FLOAT_EQ(texts[2]->area.GetX(), startX);
    EXPECT_FLOAT_EQ(texts[2]->area.GetY(), startY);
    ASSERT_TRUE(StepUntil([&] { return texts[2]->area.GetY() != startY; }, 1000));
    // Apart all the way up: the later one is still well behind.
    EXPECT_GT(texts[2]->area.GetY() - texts[1]->area.GetY(), 40.0f);
    ASSERT_TRUE(StepUntil([&] { return game->activeScoreEntities.empty(); }, 5000));
}

TEST_F(TGamePlayTest, TheLastChildsTextsFlyOffBetweenLevels) {
    PlayOneChild({1}, {1});
    child->ReceiveSweet(1);
    ASSERT_EQ(ScoreTexts(), (std::vector<std::string>{"1.000", "250"}));
    std::vector<std::shared_ptr<TTextEntity>> texts;
    for (const auto& e : game->activeScoreEntities)
        texts.push_back(std::dynamic_pointer_cast<TTextEntity>(e));
    // The child walks off and the level is over before the texts arrive.
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_NONE; }, 3000));
    ASSERT_FALSE(game->activeScoreEntities.empty()) << "nothing left to watch";
    const float y = texts[1]->area.GetY();
    Step();
    Step();
    EXPECT_NE(texts[1]->area.GetY(), y) << "hangs in the air between the levels";
    // They end their flight and vanish by themselves; the next level's
    // preparation does not wipe them in mid-air.
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep != TGame::STARTSTEP_NONE; }, 3000));
    EXPECT_EQ(game->activeScoreEntities.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return game->activeScoreEntities.empty(); }, 5000));
    EXPECT_TRUE(texts[0]->IsDead());
    EXPECT_TRUE(texts[1]->IsDead());
}

TEST_F(TGamePlayTest, NeglectedChildCostsOneTwoAndThreeSeconds) {
    PlayOneChild({1}, {1});
    const int left = game->currentLevel->timeToSatisfyLeft;
    const int64_t arrived = GameTime::MilliSecs();
    ASSERT_TRUE(StepUntil([&] { return child->impatienceLevel == 3; }, 30000));
    // Three windows of 5 to 8 seconds each.
    EXPECT_GE(GameTime::MilliSecs() - arrived, 15000);
    EXPECT_EQ(left - game->currentLevel->timeToSatisfyLeft, 6000);
    std::vector<std::string> penalties;
    for (const auto& e : game->activeScoreEntities) {
        auto* text = static_cast<TTextEntity*>(e.get());
        penalties.push_back(text->value);
        ASSERT_TRUE(text->color);
        EXPECT_EQ(text->color->r, 255);
        EXPECT_EQ(text->color->g, 0);
        EXPECT_FLOAT_EQ(text->anim_endPosition->y, 205.0f);
    }
    // Texts of earlier penalties may have flown off already; the last is there.
    ASSERT_FALSE(penalties.empty());
    EXPECT_EQ(penalties.back(), "-3s");
    EXPECT_EQ(game->GetScoreLong(), 0);
}

TEST_F(TGamePlayTest, CallbacksIgnoreWhatIsNoChild) {
    StartLevelWithoutPages();
    TGameEntity stranger;
    const int left = game->currentLevel->timeToSatisfyLeft;
    EXPECT_EQ(game->onReceiverReceivesSweet(&stranger, 1), 0);
    EXPECT_EQ(game->onFinishReceiver(&stranger), 0);
    EXPECT_EQ(game->onReceiverBecameImpatient(&stranger), 0);
    EXPECT_EQ(game->onReceiverReceivesSweet(nullptr, 1), 0);
    EXPECT_EQ(game->GetScoreLong(), 0);
    EXPECT_EQ(game->currentLevel->timeToSatisfyLeft, left);
    EXPECT_TRUE(game->activeScoreEntities.empty());
}

TEST_F(TGamePlayTest, ChildOverAStackTakesTheSweet) {
    PlayOneChild({1, 1}, {1});
    BagOverChild();
    auto sweet = PickFrom(0);
    ASSERT_TRUE(sweet);
    EXPECT_EQ(Stack(0)->availableSweets.GetCount(), 0);
    EXPECT_EQ(game->FindDropSweetTarget(sweet.get()), child);
    Release();
    Step();
    EXPECT_FALSE(game->draggedSweet);
    EXPECT_EQ(sweet->GetTargetEntity(), child);
    WaitForLanding(sweet);
    EXPECT_EQ(child->neededSweetIDs, (std::vector<int>{1}));
    EXPECT_EQ(game->GetScoreLong(), 250);
    ASSERT_TRUE(StepUntil([&] { return sweet->IsDead(); }, 2000));
    EXPECT_TRUE(game->activeSweets.empty());
}

TEST_F(TGamePlayTest, RefusingChildSendsTheSweetHomeWithoutAskingTheStack) {
    PlayOneChild({2}, {1});
    BagOverChild();
    auto sweet = PickFrom(0);
    ASSERT_TRUE(sweet);
    Release();
    Step();
    EXPECT_EQ(sweet->GetTargetEntity(), Stack(0));
    WaitForLanding(sweet);
    EXPECT_TRUE(sweet->IsAlive());
    EXPECT_EQ(Stack(0)->availableSweets.GetFirstSweet(), sweet);
    EXPECT_EQ(child->neededSweetIDs, (std::vector<int>{2}));
    EXPECT_EQ(game->GetScoreLong(), 0);
}

TEST_F(TGamePlayTest, SweetReleasedOverNothingFliesHomeAndIsListedOnce) {
    PlayOneChild({1}, {1, 2});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto sweet = PickFrom(1);
        ASSERT_TRUE(sweet);
        EXPECT_EQ(sweet->sweetID, 2);
        MouseTo(960, 600);
        Step();
        Release();
        Step();
        EXPECT_EQ(game->activeSweets.size(), 1u);
        EXPECT_EQ(sweet->GetTargetEntity(), Stack(1));
        WaitForLanding(sweet);
        // Home again: the stack shows it, the flying list forgets it.
        EXPECT_TRUE(sweet->IsAlive());
        EXPECT_EQ(Stack(1)->availableSweets.GetFirstSweet(), sweet);
        EXPECT_TRUE(game->activeSweets.empty());
    }
}

TEST_F(TGamePlayTest, HeldButtonOverAnEmptyStackTakesTheNextSweetWhenReady) {
    PlayOneChild({1, 1, 1}, {1});
    auto first = PickFrom(0);
    ASSERT_TRUE(first);
    MouseTo(child->GetScreenX() + 60, child->GetScreenY() + 60);
    Step();
    Release();
    Step();
    WaitForLanding(first);
    EXPECT_EQ(child->GetNeededSweetsCount(), 2);

    // Press on the empty stack and keep the button down.
    MouseToStack(0);
    Press();
    Step();
    Step();
    EXPECT_FALSE(game->draggedSweet);
    const int produced = Stack(0)->producedSweets;
    ASSERT_TRUE(StepUntil([&] { return Stack(0)->producedSweets > produced; }, 6000));
    // Picked up in the very step it was finished.
    ASSERT_TRUE(game->draggedSweet);
    EXPECT_EQ(Stack(0)->availableSweets.GetCount(), 0);
    EXPECT_TRUE(game->draggedSweet->HasState(TSweet::STATE_DRAGGED));
}

TEST_F(TGamePlayTest, SweetHeldWhenTheLevelEndsFollowsTheMouseAndLandsAtHome) {
    PlayOneChild({1}, {1, 2});
    auto sweet = PickFrom(1);
    ASSERT_TRUE(sweet);
    MouseTo(960, 600);
    Step();
    // The last child is served while the player already holds the next sweet.
    child->ReceiveSweet(1);
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_NONE; }, 3000));
    ASSERT_EQ(game->draggedSweet, sweet);

    MouseTo(700, 450);
    Step();
    Step();
    EXPECT_NEAR(sweet->GetScreenX() + 0.5f * sweet->GetScreenWidth(), 700.0f, 60.0f)
        << "stuck where the level ended instead of under the mouse";
    EXPECT_NEAR(sweet->GetScreenY() + 0.5f * sweet->GetScreenHeight(), 450.0f, 60.0f);

    Release();
    Step();
    EXPECT_FALSE(game->draggedSweet);
    ASSERT_TRUE(StepUntil([&] { return !sweet->HasState(TSweet::STATE_AUTO_MOVEMENT); }, 1400))
        << "hangs in the air between the levels";
    EXPECT_EQ(game->levelStartStep, TGame::STARTSTEP_NONE) << "the flight home outlasted the pause";
    EXPECT_EQ(Stack(1)->availableSweets.GetFirstSweet(), sweet);
    EXPECT_TRUE(game->activeSweets.empty());
}

TEST_F(TGamePlayTest, PressOutsideTheStacksPicksNothing) {
    PlayOneChild({1}, {1});
    MouseTo(960, 700);
    Press();
    for (int i = 0; i < 5; ++i)
        Step();
    // Moving onto a stack with the button still down does not pick: the
    // press happened elsewhere.
    MouseToStack(0);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(game->draggedSweet);
    EXPECT_EQ(Stack(0)->availableSweets.GetCount(), 1);
}

TEST_F(TGamePlayTest, LevelWithoutKindsHasAnEmptyBagToPressOn) {
    auto level = std::make_shared<TGameLevel>();
    level->possibleSlots = {0, 1, 0, 0};
    level->GenerateRandomWave(2, 0);
    ASSERT_NO_FATAL_FAILURE(StartOwnLevelWithoutPages(level));
    EXPECT_TRUE(game->sweetBag->sweetStacks.empty());
    EXPECT_FLOAT_EQ(game->sweetBag->area.GetX(), 0.5f * (1920 - 60));
    MouseTo(960, 60);
    Press();
    for (int i = 0; i < 5; ++i)
        Step();
    Release();
    Step();
    EXPECT_FALSE(game->draggedSweet);
    EXPECT_TRUE(game->activeSweets.empty());
}

} // namespace
