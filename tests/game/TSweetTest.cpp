/*
 * Walks a sweet through pick-up, release, flight and arrival, using a scripted mouse and a game
 * object whose drop target each test chooses beforehand. Drop asks the game what lies under the
 * sweet and sets the flight's destination; the next Update lands it and reports to the receiver's
 * drops list. What happens then depends on the receiver: home or another stack keeps the sweet
 * alive, while a child or a vanished target starts its 750 ms death. Time moves only through
 * Advance, so a changed state needs both Advance and Update to show.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClockFixture.h"
#include "SweetTestSupport.h"
#include "base/TMouseManager.h"
#include "base/TScriptedInput.h"
#include "platform/draw2d/Max2D.h"

// Without a window every flight has no duration and arrives at the next
// update, which is what these protocol tests need; the flight curve itself
// is checked on a real window.
class SweetTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // GTEST_SKIP returns from SetUp at once, so nothing below is set up, yet TearDown still
        // runs and has to cope with that.
        if (max2d::CurrentGraphics())
            GTEST_SKIP() << "a window is open in this process";
        input = std::make_shared<TScriptedInput>();
        // Has to be installed before MoveMouse, whose mouse manager update reads the pointer from
        // the current input source.
        TInputSource::Set(input);
        MoveMouse(500, 300);
        stack->area.SetXY(100, 20);
        stack->area.SetWH(120, 120);
        sweet->sourceEntity = stack;
        sweet->sweetID = 3;
    }
    void TearDown() override {
        // The input source is global; clearing it keeps the next test from reading this fixture's
        // pointer.
        TInputSource::Set(nullptr);
        ClockTest::TearDown();
    }
    void MoveMouse(float x, float y) {
        input->x = x;
        input->y = y;
        TMouseManager::GetInstance()->Update();
    }

    GameScope scope;
    std::shared_ptr<TScriptedInput> input;
    std::shared_ptr<TestStack> stack = std::make_shared<TestStack>();
    std::shared_ptr<TSweet> sweet = std::make_shared<TSweet>();
};

TEST_F(SweetTest, NewSweet) {
    auto s = std::make_shared<TSweet>();
    EXPECT_EQ(s->GetGUID(), "sweet-" + std::to_string(s->GetID()));
    EXPECT_FLOAT_EQ(s->area.GetW(), 80);
    EXPECT_FLOAT_EQ(s->area.GetH(), 80);
    EXPECT_EQ(s->sweetID, 0);
    EXPECT_EQ(s->sweetProductionDuration, 5000);
    EXPECT_EQ(s->GetSourceEntity(), nullptr);
    EXPECT_EQ(s->GetTargetEntity(), nullptr);
}

TEST_F(SweetTest, DraggedSweetFollowsTheMouseCentred) {
    EXPECT_EQ(sweet->Drag(), 1);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DRAGGED), 1);
    EXPECT_EQ(sweet->hasEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS), 1);
    // The pointer is at (500, 300) and the sweet is 80 wide and high, so its corner sits 40 before
    // the pointer: 460 and 260.
    EXPECT_FLOAT_EQ(sweet->area.GetX(), 460);
    EXPECT_FLOAT_EQ(sweet->area.GetY(), 260);
    MoveMouse(800, 700);
    sweet->Update();
    EXPECT_FLOAT_EQ(sweet->area.GetX(), 760);
    EXPECT_FLOAT_EQ(sweet->area.GetY(), 660);
    // Already held: refused.
    EXPECT_EQ(sweet->Drag(), 0);
}

TEST_F(SweetTest, FlyingSweetCannotBePickedUpAndIgnoresTheMouse) {
    sweet->Drag();
    sweet->anim_duration = 1000;
    sweet->BeginDrop();
    // Set again after BeginDrop because a flight started without a window gets duration zero, and
    // the next Update would then land the sweet instead of leaving it in the air.
    sweet->anim_duration = 1000;
    ASSERT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 1);
    EXPECT_EQ(sweet->Drag(), 0);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 1);
    MoveMouse(10, 10);
    sweet->Update();
    // A held sweet would be centred on the pointer at 10 - 40 = -30.
    EXPECT_NE(sweet->area.GetX(), -30);
}

TEST_F(SweetTest, DropWhenNotDraggedDoesNothing) {
    EXPECT_EQ(sweet->Drop(), 0);
    EXPECT_EQ(sweet->BeginDrop(), 0);
    EXPECT_EQ(sweet->FinishDrop(), 0);
    // A refused drop must stop before the game is even asked for a target.
    EXPECT_TRUE(scope.game->asked.empty());
    EXPECT_TRUE(stack->drops.empty());
    EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 0);
}

// Released over nothing, over a child that refuses, or over its own stack:
// the sweet goes home and stays alive.
TEST_F(SweetTest, UnacceptedSweetGoesHomeAlive) {
    auto refusing = std::make_shared<TestTarget>();
    refusing->accept = 0;
    struct Case {
        const char* what;
        std::shared_ptr<TGameEntity> under;
    } cases[] = {{"nothing", nullptr}, {"refusing child", refusing}, {"own stack", stack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One sweet and one stack serve all three cases, so the previous landing has to be
        // forgotten for the size check below to hold.
        stack->drops.clear();
        scope.game->dropTarget = c.under;
        ASSERT_EQ(sweet->Drag(), 1);
        EXPECT_EQ(sweet->Drop(), 0);
        EXPECT_EQ(sweet->GetTargetEntity(), stack);
        EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 1);
        sweet->Update();
        // Centred on the stack's drop zone.
        EXPECT_FLOAT_EQ(sweet->area.GetX(), 120);
        EXPECT_FLOAT_EQ(sweet->area.GetY(), 40);
        ASSERT_EQ(stack->drops.size(), 1u);
        EXPECT_EQ(stack->drops[0].entity, sweet);
        // The stack is told the sweet's centre, not its corner: 100 + 120 / 2 = 160 and 20 + 120 /
        // 2 = 80.
        EXPECT_EQ(stack->drops[0].x, 160);
        EXPECT_EQ(stack->drops[0].y, 80);
        // Equality, not HasState: no leftover bit may remain, or the next case's Drag could be
        // refused.
        EXPECT_EQ(sweet->states, TSweet::STATE_NORMAL);
        // Longer than the 750 ms a dying sweet lasts, so one that had wrongly begun to die would
        // be gone by now.
        Advance(1000);
        sweet->Update();
        EXPECT_EQ(sweet->IsAlive(), 1);
        EXPECT_EQ(sweet->GetSourceEntity(), stack);
        EXPECT_TRUE(refusing->drops.empty());
    }
    // One question per drop, including the one that found nothing.
    EXPECT_EQ(scope.game->asked.size(), 3u);
    EXPECT_EQ(scope.game->asked[0], sweet.get());
}

TEST_F(SweetTest, AcceptedSweetIsHandedOverThenDies) {
    auto child = std::make_shared<TestTarget>();
    child->area.SetXY(1000, 600);
    child->area.SetWH(200, 300);
    scope.game->dropTarget = child;
    sweet->Drag();
    sweet->Drop();
    EXPECT_EQ(sweet->GetTargetEntity(), child);
    sweet->Update();
    // The child's centre is (1100, 750); taking off half the sweet's size gives the corner (1060,
    // 710).
    EXPECT_FLOAT_EQ(sweet->area.GetX(), 1060);
    EXPECT_FLOAT_EQ(sweet->area.GetY(), 710);
    ASSERT_EQ(child->drops.size(), 1u);
    EXPECT_EQ(child->drops[0].x, 1100);
    EXPECT_EQ(child->drops[0].y, 750);
    EXPECT_TRUE(stack->drops.empty());
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DYING), 1);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DRAGGED | TSweet::STATE_AUTO_MOVEMENT), 0);

    // Death is timed from the landing update, so 749 ms is the last moment alive and one more ends
    // it.
    Advance(749);
    sweet->Update();
    EXPECT_EQ(sweet->IsAlive(), 1);
    Advance(1);
    sweet->Update();
    EXPECT_EQ(sweet->IsAlive(), 0);
    // Dead sweets let go of their stack and target.
    EXPECT_EQ(sweet->GetSourceEntity(), nullptr);
    EXPECT_EQ(sweet->GetTargetEntity(), nullptr);
}

// Two stacks of one kind: a sweet dropped on the other one becomes that
// stack's sweet and stays alive instead of dying inside it.
TEST_F(SweetTest, SweetDroppedOnAnotherStackMovesHome) {
    auto other = std::make_shared<TestStack>();
    other->area.SetXY(400, 20);
    other->area.SetWH(120, 120);
    scope.game->dropTarget = other;
    sweet->Drag();
    sweet->Drop();
    sweet->Update();
    ASSERT_EQ(other->drops.size(), 1u);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DYING), 0);
    EXPECT_EQ(sweet->GetSourceEntity(), other);
    Advance(2000);
    sweet->Update();
    EXPECT_EQ(sweet->IsAlive(), 1);
}

// The child walked off (and was dropped) while the sweet was on its way: the
// sweet does not keep it alive, arrives at nobody and vanishes.
TEST_F(SweetTest, TargetDroppedDuringTheFlight) {
    auto child = std::make_shared<TestTarget>();
    std::weak_ptr<TestTarget> watch = child;
    scope.game->dropTarget = child;
    sweet->Drag();
    sweet->Drop();
    // The game's answer also owns the child, so both references must go before it can expire.
    scope.game->dropTarget.reset();
    child.reset();
    // Checked before Update, while the sweet is still flying: this proves that its target
    // reference is not an owning one.
    EXPECT_TRUE(watch.expired());
    sweet->Update();
    EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 0);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DYING), 1);
    // A lost target does not send the sweet home; the stack hears nothing.
    EXPECT_TRUE(stack->drops.empty());
}

TEST_F(SweetTest, FlightTargets) {
    sweet->area.SetXY(300, 300);
    sweet->targetEntity.reset();
    sweet->StartAutomovementToTarget();
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->x, 0);
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->y, 0);
    sweet->StartAutomovementToSource();
    // The recorded end is the stack's corner (100, 20), while a sweet that has landed at home
    // rests at (120, 40), centred.
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->x, 100);
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->y, 20);
    // The flight end is a copy: moving the stack later does not drag it along.
    stack->area.SetXY(0, 0);
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->x, 100);
    sweet->sourceEntity.reset();
    sweet->StartAutomovementToSource();
    // With no stack to return to, the end falls back to (0, 0) and the flight starts all the same.
    EXPECT_FLOAT_EQ(sweet->anim_endPosition->x, 0);
    EXPECT_EQ(sweet->HasState(TSweet::STATE_AUTO_MOVEMENT), 1);
}

TEST_F(SweetTest, DeathProgressAndRevive) {
    EXPECT_FLOAT_EQ(sweet->GetDeathProgress(), 0.0f);
    sweet->Die();
    struct Step {
        int advance;
        float progress;
    } steps[] = {{0, 0.0f}, {375, 0.5f}, {375, 1.0f}, {100, 1.0f}};
    // Advances add up: 375 of 750 ms is half, and past 750 the progress stays at 1.
    for (const auto& s : steps) {
        Advance(s.advance);
        EXPECT_FLOAT_EQ(sweet->GetDeathProgress(), s.progress);
    }
    sweet->alive = 0;
    EXPECT_FLOAT_EQ(sweet->GetDeathProgress(), 1.0f);
    EXPECT_EQ(sweet->Revive(), 1);
    EXPECT_EQ(sweet->IsAlive(), 1);
    // Revive leaves the state bits alone.
    EXPECT_EQ(sweet->HasState(TSweet::STATE_DYING), 1);
}
