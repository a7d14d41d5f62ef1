#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ClockFixture.h"
#include "SweetTestSupport.h"
#include "base/TScriptedInput.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetStack.h"
#include "platform/draw2d/Max2D.h"

namespace {

class SweetStackTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Flights arrive at the next update only while no window is open.
        if (max2d::CurrentGraphics())
            GTEST_SKIP() << "a window is open in this process";
        bag->Initialize({3, 5});
        stack = bag->sweetStacks[0];
    }
    // One update step a time, as the game runs them.
    void Step(int64_t ms) {
        Advance(ms);
        GameTime::Update();
        bag->Update();
    }
    int Ready() const { return stack->availableSweets.GetCount(); }

    std::shared_ptr<TSweetBag> bag = std::make_shared<TSweetBag>();
    std::shared_ptr<TSweetStack> stack;
};

} // namespace

TEST_F(SweetStackTest, ResetStartsWithOneReadySweet) {
    EXPECT_EQ(stack->GetGUID(), "sweetstack-" + std::to_string(stack->GetID()));
    EXPECT_EQ(stack->sweetID, 3);
    EXPECT_FLOAT_EQ(stack->area.GetW(), 100);
    EXPECT_FLOAT_EQ(stack->area.GetH(), 80);
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(stack->producedSweets, 1);
    EXPECT_EQ(stack->maxAvailableAmount, 3);
    EXPECT_FLOAT_EQ(stack->GetProductionProgress(), 0.0f);
    Step(0);
    ASSERT_EQ(stack->nextSweets.GetCount(), 1);
    EXPECT_FLOAT_EQ(stack->GetProductionProgress(), 0.0f);
    for (const auto& sweet : {stack->availableSweets.GetFirstSweet(), stack->nextSweets.GetFirstSweet()}) {
        EXPECT_EQ(sweet->sweetID, 3);
        EXPECT_EQ(sweet->GetSourceEntity(), stack);
        EXPECT_EQ(sweet->GetParent(), stack);
        EXPECT_EQ(stack->GetChildCount(), 0);
    }
    // A reset in mid-level throws away what was made.
    Step(4875);
    EXPECT_EQ(Ready(), 2);
    stack->Reset();
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(stack->producedSweets, 1);
    EXPECT_EQ(stack->nextSweets.GetCount(), 0);
}

TEST_F(SweetStackTest, ProductionSpeedsUpDownToHalf) {
    auto sweet = std::make_shared<TSweet>();
    struct Case {
        int produced;
        float duration;
    } cases[] = {{0, 5000},  {1, 4875},  {2, 4750},  {10, 3750},
                 {19, 2625}, {20, 2500}, {21, 2500}, {500, 2500}};
    for (const Case& c : cases) {
        stack->producedSweets = c.produced;
        EXPECT_FLOAT_EQ(stack->GetSweetProductionDuration(sweet.get()), c.duration) << c.produced;
    }
    EXPECT_FLOAT_EQ(stack->GetSweetProductionDuration(nullptr), 0.0f);
    // Nothing in production: no progress, whatever the clock says.
    stack->nextSweets.Reset();
    EXPECT_FLOAT_EQ(stack->GetProductionProgress(), 0.0f);
}

TEST_F(SweetStackTest, FillsUpToThreeThenWaits) {
    struct Case {
        int64_t advance;
        int ready;
        float progress;
    } steps[] = {
        {0, 1, 0.0f},     {2437, 1, 2437.0f / 4875}, {2437, 1, 4874.0f / 4875},
        {1, 2, 0.0f},     {4749, 2, 4749.0f / 4750}, {1, 3, 0.0f},
        {20000, 3, 0.0f},
    };
    for (const Case& s : steps) {
        Step(s.advance);
        EXPECT_EQ(Ready(), s.ready) << "after " << s.advance;
        EXPECT_NEAR(stack->GetProductionProgress(), s.progress, 1e-4) << "after " << s.advance;
    }
    EXPECT_EQ(stack->producedSweets, 3);
    EXPECT_EQ(stack->ReachedAvailableLimit(), 1);
    EXPECT_EQ(stack->CanRunProduction(), 0);
    // The full stack's clock ran on with the game: taking a sweet starts the
    // next one from nothing, at the speed of the fourth sweet.
    EXPECT_EQ(stack->lastSweetProductionTime, GameTime::MilliSecs());
    stack->availableSweets.RemoveFirstSweet();
    Step(4624);
    EXPECT_EQ(Ready(), 2);
    Step(1);
    EXPECT_EQ(Ready(), 3);
    // The other stack of the bag produced alongside.
    EXPECT_EQ(bag->sweetStacks[1]->availableSweets.GetCount(), 3);
}

// The player takes a sweet from a full stack and lets it go over nothing;
// while it flies home the stack refills. It is still taken back (four
// ready), and production waits until fewer than three remain.
TEST_F(SweetStackTest, OwnSweetComesHomeToARefilledStack) {
    GameScope scope;
    auto input = std::make_shared<TScriptedInput>();
    TInputSource::Set(input);
    Step(4875);
    Step(4750);
    ASSERT_EQ(Ready(), 3);

    std::shared_ptr<TSweet> taken = stack->availableSweets.RemoveFirstSweet();
    ASSERT_EQ(taken->Drag(), 1);
    Step(4625);
    ASSERT_EQ(Ready(), 3);

    // Released over nothing: it flies to its source, the stack.
    scope.game->dropTarget = nullptr;
    taken->Drop();
    EXPECT_EQ(taken->GetTargetEntity(), stack);
    taken->Update();
    EXPECT_EQ(taken->HasState(TSweet::STATE_DRAGGED), 0);
    EXPECT_EQ(taken->IsAlive(), 1);
    ASSERT_EQ(Ready(), 4);
    EXPECT_EQ(stack->availableSweets.GetFirstSweet(), taken);
    // It lands on the stack's corner.
    EXPECT_FLOAT_EQ(taken->area.GetX(), stack->GetScreenX());
    EXPECT_FLOAT_EQ(taken->area.GetY(), stack->GetScreenY());

    Step(20000);
    EXPECT_EQ(Ready(), 4);
    EXPECT_FLOAT_EQ(stack->GetProductionProgress(), 0.0f);
    stack->availableSweets.RemoveFirstSweet();
    Step(20000);
    EXPECT_EQ(Ready(), 3);
    stack->availableSweets.RemoveFirstSweet();
    Step(0);
    EXPECT_EQ(Ready(), 2);
    Step(5000);
    EXPECT_EQ(Ready(), 3);
    TInputSource::Set(nullptr);
}

TEST_F(SweetStackTest, WhichSweetsAStackTakes) {
    std::shared_ptr<TSweetStack> other = bag->sweetStacks[1]; // kind 5
    auto sweetOf = [](int kind, const std::shared_ptr<TSweetStack>& source) {
        auto s = std::make_shared<TSweet>();
        s->sweetID = kind;
        s->sourceEntity = source;
        return s;
    };
    auto stranger = std::make_shared<TSweetStack>();
    stranger->Initialize(3);
    struct Case {
        const char* what;
        std::shared_ptr<TSweet> sweet;
        int ready; // ready sweets on the stack when asked
        int accepted;
    } cases[] = {
        {"own sweet", sweetOf(3, stack), 1, 1},
        {"own sweet, stack full", sweetOf(3, stack), 3, 1},
        {"own sweet, stack over full", sweetOf(3, stack), 4, 1},
        {"same kind from elsewhere", sweetOf(3, stranger), 2, 1},
        {"same kind from elsewhere, stack full", sweetOf(3, stranger), 3, 0},
        {"another kind", sweetOf(5, other), 1, 0},
        {"another kind without home", sweetOf(5, nullptr), 1, 0},
    };
    for (const Case& c : cases) {
        stack->availableSweets.Reset();
        for (int i = 0; i < c.ready; ++i)
            stack->availableSweets.AddSweetLast(std::make_shared<TSweet>());
        EXPECT_EQ(stack->TryDropEntity(c.sweet.get()), c.accepted) << c.what;
    }
    TestTarget notASweet;
    EXPECT_EQ(stack->TryDropEntity(&notASweet), 0);
    EXPECT_EQ(stack->TryDropEntity(nullptr), 0);

    // A stack whose parent refuses it takes nothing, not even its own.
    auto refusing = std::make_shared<TestTarget>();
    refusing->accept = 0;
    stack->SetParent(refusing);
    EXPECT_EQ(stack->TryDropEntity(sweetOf(3, stack).get()), 0);
}

TEST_F(SweetStackTest, DroppedSweetGoesFirstAndLives) {
    auto sweet = std::make_shared<TSweet>();
    sweet->sweetID = 3;
    sweet->Die();
    sweet->alive = 0;
    EXPECT_EQ(stack->DropEntity(sweet, 0, 0), 0);
    ASSERT_EQ(Ready(), 2);
    EXPECT_EQ(stack->availableSweets.GetFirstSweet(), sweet);
    EXPECT_EQ(sweet->IsAlive(), 1);
    // Handed back twice, held once.
    stack->DropEntity(sweet, 0, 0);
    EXPECT_EQ(Ready(), 2);
    // Anything but a sweet is ignored.
    EXPECT_EQ(stack->DropEntity(std::make_shared<TestTarget>(), 0, 0), 0);
    EXPECT_EQ(stack->DropEntity(nullptr, 0, 0), 0);
    EXPECT_EQ(Ready(), 2);
}

TEST_F(SweetStackTest, DropZoneIsTenLeftOfTheStack) {
    bag->area.SetXY(760, 10);
    auto zone = stack->GetDropZone();
    EXPECT_FLOAT_EQ(zone->GetX(), 760 + 30 - 10);
    EXPECT_FLOAT_EQ(zone->GetY(), 10 + 18);
    EXPECT_FLOAT_EQ(zone->GetW(), 100);
    EXPECT_FLOAT_EQ(zone->GetH(), 80);
    // The stack itself did not move.
    EXPECT_FLOAT_EQ(stack->GetScreenX(), 790);
}

TEST_F(SweetStackTest, BagLayout) {
    struct Case {
        std::vector<int> kinds;
        float width;
        std::vector<int> stackKinds;
        std::vector<float> stackX;
    } cases[] = {
        {{}, 60, {}, {}},
        {{7}, 160, {7}, {30}},
        {{1, 2, 3}, 400, {1, 2, 3}, {30, 150, 270}},
        {{4, -2, 8, 8}, 520, {4, 0, 8, 8}, {30, 150, 270, 390}},
    };
    for (const Case& c : cases) {
        auto b = std::make_shared<TSweetBag>();
        b->Initialize(c.kinds);
        EXPECT_FLOAT_EQ(b->area.GetW(), c.width) << c.kinds.size();
        EXPECT_FLOAT_EQ(b->area.GetH(), 110);
        EXPECT_EQ(b->slots, static_cast<int>(c.kinds.size()));
        ASSERT_EQ(b->sweetStacks.size(), c.stackX.size());
        for (size_t i = 0; i < c.stackX.size(); ++i) {
            const auto& s = b->sweetStacks[i];
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->sweetID, c.stackKinds[i]);
            EXPECT_FLOAT_EQ(s->area.GetX(), c.stackX[i]);
            EXPECT_FLOAT_EQ(s->area.GetY(), 18);
            EXPECT_EQ(s->GetParent(), b);
            EXPECT_FLOAT_EQ(s->GetScreenWidth(), 100);
        }
    }
    EXPECT_EQ(std::make_shared<TSweetBag>()->slots, 3);
}

TEST_F(SweetStackTest, BagRebuiltAndEmptied) {
    Step(4875);
    ASSERT_EQ(Ready(), 2);
    bag->Reset();
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(bag->sweetStacks[1]->availableSweets.GetCount(), 1);

    bag->RemoveAllSweetStacks();
    ASSERT_EQ(bag->sweetStacks.size(), 2u);
    EXPECT_EQ(bag->sweetStacks[0], nullptr);
    EXPECT_EQ(bag->sweetStacks[1], nullptr);
    // Empty places are skipped.
    bag->Update();
    bag->Reset();

    // A new level's kinds: a fresh row from the left end again.
    bag->area.SetXY(5, 6);
    bag->Initialize({2, 4, 6});
    EXPECT_FLOAT_EQ(bag->area.GetX(), 0);
    EXPECT_FLOAT_EQ(bag->area.GetW(), 400);
    EXPECT_EQ(bag->sweetStacks[2]->sweetID, 6);
}
