#include <gtest/gtest.h>

#include <vector>

#include "myapp/TDemoPlanner.h"

// The demo's judgement on prepared doors: children and stacks as a player
// sees them, no game needed.
namespace {

using Child = TDemoPlanner::TChild;
using Stack = TDemoPlanner::TStack;

// Door places and the bag as the game lays them out, roughly.
Child At(float x, std::vector<int> wishes, float penaltyIn, int level = 0) {
    Child c;
    c.x = x;
    c.y = 700.0f;
    c.wishes = std::move(wishes);
    c.penaltyIn = penaltyIn;
    c.level = level;
    return c;
}

Stack Bag(float x, int kind, int ready, float nextIn = 2.0f) {
    Stack s;
    s.x = x;
    s.y = 60.0f;
    s.kind = kind;
    s.ready = ready;
    s.full = ready >= 3;
    s.nextIn = nextIn;
    return s;
}

constexpr float HAND_X = 960.0f, HAND_Y = 250.0f;

TEST(DemoPlanner, AHandTakesLongerForLongerMovesButNeverRushes) {
    EXPECT_EQ(TDemoPlanner::MoveSeconds(0.0f), 0.0f);
    float before = 0.0f;
    for (float d : {20.0f, 100.0f, 400.0f, 800.0f, 1600.0f}) {
        const float t = TDemoPlanner::MoveSeconds(d);
        EXPECT_GT(t, before) << d;
        // A smooth stroke peaks at 1.875 times its mean speed.
        EXPECT_LE(1.875f * d / t, 3200.0f + 1.0f) << d;
        before = t;
    }
    // From the bag down to the door in about half a second.
    EXPECT_GT(TDemoPlanner::MoveSeconds(700.0f), 0.35f);
    EXPECT_LT(TDemoPlanner::MoveSeconds(700.0f), 0.6f);
}

TEST(DemoPlanner, PenaltiesGrowWithEachOneUntilTheChildIsServed) {
    const struct {
        const char* what;
        float penaltyIn;
        int level;
        float servedAt;
        float seconds;
    } cases[] = {
        {"served in time", 2.0f, 0, 1.5f, 0.0f},
        {"served late", 1.0f, 0, 2.0f, 1.0f},
        {"served late at level 2", 0.0f, 2, 1.0f, 3.0f},
        {"not served: two penalties in the horizon", 1.0f, 0, -1.0f, 1.0f + 2.0f},
        {"not served, impatient already", 0.5f, 2, -1.0f, 3.0f + 4.0f},
        {"served after the horizon counts as not served", 1.0f, 0, 30.0f, 3.0f},
        {"patient beyond the horizon", 20.0f, 4, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Child child = At(400.0f, {1}, c.penaltyIn, c.level);
        EXPECT_FLOAT_EQ(TDemoPlanner::PenaltySeconds(child, c.servedAt), c.seconds) << c.what;
    }
}

TEST(DemoPlanner, UrgencyBeatsTheNearerSweet) {
    // The near child is patient; the far one is about to cost three seconds.
    const std::vector<Child> children = {At(500.0f, {2}, 6.0f), At(1400.0f, {1}, 1.2f, 2)};
    const std::vector<Stack> stacks = {Bag(1400.0f, 1, 1), Bag(950.0f, 2, 1)};
    const auto choice = TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 0);
    EXPECT_EQ(choice.child, 1);
    EXPECT_EQ(choice.stack, 0);
    EXPECT_EQ(choice.kind, 1);
}

TEST(DemoPlanner, WithNoHurryTheQuickestDeliveryGoesFirst) {
    // Both children are patient; one kind is ready, the other is four
    // seconds away: the ready one first, the hand then fetches the other.
    const std::vector<Child> children = {At(400.0f, {1}, 8.0f), At(1300.0f, {2}, 8.0f)};
    const std::vector<Stack> stacks = {Bag(900.0f, 1, 0, 4.0f), Bag(1020.0f, 2, 2)};
    const auto choice = TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 0);
    EXPECT_EQ(choice.child, 1);
    EXPECT_EQ(choice.stack, 1);
}

TEST(DemoPlanner, TheStackThatHasOneReadyIsTakenOfTwoOfAKind) {
    const std::vector<Child> children = {At(700.0f, {3}, 3.0f)};
    const std::vector<Stack> stacks = {Bag(900.0f, 3, 0, 3.0f), Bag(1020.0f, 3, 1), Bag(1140.0f, 4, 3)};
    const auto choice = TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 0);
    EXPECT_EQ(choice.stack, 1);
}

TEST(DemoPlanner, ASweetInTheHandIsCarriedToWhoeverWantsItMost) {
    const std::vector<Child> children = {At(400.0f, {1}, 0.4f, 3), At(700.0f, {2, 2}, 6.0f),
                                         At(1300.0f, {2}, 0.9f, 1)};
    const std::vector<Stack> stacks = {Bag(900.0f, 1, 1), Bag(1020.0f, 2, 1)};
    const auto choice = TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 2);
    EXPECT_EQ(choice.child, 2);
    EXPECT_EQ(choice.stack, -1);
    EXPECT_EQ(choice.kind, 2);
    EXPECT_EQ(TDemoPlanner::Choose({At(400.0f, {1}, 0.4f)}, stacks, HAND_X, HAND_Y, 2).child, -1);
}

TEST(DemoPlanner, ThePlanTheHandIsOnIsKeptAgainstAnEqualOne) {
    // Two mirror-image children and stacks: without a plan either may be
    // chosen; with one, that one stays.
    const std::vector<Child> children = {At(600.0f, {1}, 5.0f), At(1320.0f, {2}, 5.0f)};
    const std::vector<Stack> stacks = {Bag(900.0f, 1, 1), Bag(1020.0f, 2, 1)};
    for (int keep : {0, 1}) {
        EXPECT_EQ(TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 0, -1, keep).stack, keep);
        EXPECT_EQ(TDemoPlanner::Choose(children, stacks, HAND_X, HAND_Y, 1 + keep, keep, -1).child, keep);
    }
    // But not against a child about to grow impatient.
    std::vector<Child> urgent = children;
    urgent[1].penaltyIn = 1.6f;
    urgent[1].level = 2;
    EXPECT_EQ(TDemoPlanner::Choose(urgent, stacks, HAND_X, HAND_Y, 0, -1, 0).stack, 1);
}

TEST(DemoPlanner, NothingToDo) {
    const std::vector<Stack> stacks = {Bag(900.0f, 1, 3)};
    EXPECT_EQ(TDemoPlanner::Choose({}, stacks, HAND_X, HAND_Y, 0).child, -1);
    EXPECT_EQ(TDemoPlanner::Choose({At(400.0f, {7}, 0.1f, 5)}, stacks, HAND_X, HAND_Y, 0).child, -1);
    EXPECT_EQ(TDemoPlanner::Choose({At(400.0f, {1}, 1.0f)}, {}, HAND_X, HAND_Y, 0).child, -1);
}

} // namespace
