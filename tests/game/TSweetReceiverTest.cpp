/*
 * Checks a receiver, a child who wants a list of sweets, from waiting in the queue through walking
 * in, being served and growing impatient to walking off and dying. Receivers built with Wanting()
 * report to the game double, whose calls list records what was told, with which value; tests clear
 * that list before the phase they want to check. Time moves through Advance() or Step(), and
 * WalkToDoor() must succeed before a test may rely on the child standing at the door. The editing
 * of the wanted list is checked on bare TSweetReceiver objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ReceiverTestSupport.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweet.h"
#include "resources/TRenderImage.h"

namespace {

// Only the kind is set; everything else keeps the defaults of TSweet, because the receiver tests
// tell sweets apart by sweetID alone.
std::shared_ptr<TSweet> SweetOf(int kind) {
    auto sweet = std::make_shared<TSweet>();
    sweet->sweetID = kind;
    return sweet;
}

using R = TSweetReceiver;

} // namespace

// A child queued behind another waits: it is neither impatient nor counting
// towards impatience however long it waits, and without a picture it takes
// drops on a 150 x 150 square.
TEST_F(ReceiverTest, AQueuedChildWaitsWithoutGrowingImpatient) {
    auto receiver = Wanting({1});
    EXPECT_TRUE(receiver->IsWaiting());
    EXPECT_EQ(receiver->states, R::STATE_WAITING);
    // The receiver is not stepped here, so the checks below ask what it answers from its state and
    // the clock, without an update in between.
    Advance(60000);
    EXPECT_FALSE(receiver->IsImpatient());
    EXPECT_EQ(receiver->impatienceLevel, 0);
    EXPECT_TRUE(game->calls.empty());
    receiver->area.SetXY(400, 300);
    const auto zone = receiver->GetDropZone();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->GetW(), 150.0f);
    EXPECT_EQ(zone->GetH(), 150.0f);
}

TEST_F(ReceiverTest, AddNeededSweetsTakesMissingAmountsAsOne) {
    struct Case {
        std::vector<int> kinds, amounts, expected;
    };
    // Amounts pair with kinds by index. {1, 2} with {3} gives three 1s and, lacking a second
    // amount, one 2. A surplus amount is ignored, as the 9 in {2, 9}. An explicit 0 is not a
    // missing amount: it adds none of that kind.
    const Case cases[] = {
        {{1, 2}, {}, {1, 2}}, {{1, 2}, {3}, {1, 1, 1, 2}},       {{4}, {2, 9}, {4, 4}},
        {{}, {5}, {}},        {{3, 3, 4}, {1, 1, 1}, {3, 3, 4}}, {{6, 7}, {0, 1}, {7}},
    };
    for (const Case& c : cases) {
        TSweetReceiver receiver;
        receiver.AddNeededSweets(c.kinds, c.amounts);
        EXPECT_EQ(receiver.neededSweetIDs, c.expected);
    }
}

TEST_F(ReceiverTest, AddNeededSweetInsertsBeforeAPositionOrAppends) {
    struct Case {
        int kind, amount, position;
        std::vector<int> expected;
    };
    // Starting from [1, 2].
    const Case cases[] = {
        {9, 1, 0, {9, 1, 2}},  {9, 2, 1, {1, 9, 9, 2}}, {9, 1, 2, {1, 2, 9}},
        {9, 1, -1, {1, 2, 9}}, {9, 1, 7, {1, 2, 9}},
    };
    for (const Case& c : cases) {
        TSweetReceiver receiver;
        receiver.AddNeededSweets({1, 2}, {});
        // Cleared because filling the list may already have raised it; the 1 expected below must
        // come from AddNeededSweet() itself.
        receiver.recreateNeededSweetsGraphic = 0;
        EXPECT_EQ(receiver.AddNeededSweet(c.kind, c.amount, c.position), 1);
        EXPECT_EQ(receiver.neededSweetIDs, c.expected) << "position " << c.position;
        EXPECT_EQ(receiver.recreateNeededSweetsGraphic, 1);
    }
}

TEST_F(ReceiverTest, RemovingWantedSweets) {
    TSweetReceiver receiver;
    // Kind 3 is wanted twice on purpose: lookup and removal must take the first one, so removing a
    // 3 leaves {5, 3} and not {3, 5}.
    receiver.AddNeededSweets({3, 5, 3}, {});
    EXPECT_EQ(receiver.GetNeededSweetIndexBySweetID(3), 0);
    EXPECT_EQ(receiver.GetNeededSweetIndexBySweetID(5), 1);
    EXPECT_EQ(receiver.GetNeededSweetIndexBySweetID(8), -1);
    EXPECT_EQ(receiver.RemoveFirstNeededSweetBySweetID(8), 0);
    EXPECT_EQ(receiver.RemoveFirstNeededSweetBySweetID(3), 1);
    EXPECT_EQ(receiver.neededSweetIDs, (std::vector<int>{5, 3}));
    // The argument is an index, not a kind. Kind 5 is in the list, but index 5 lies outside its
    // two entries, so nothing is removed.
    EXPECT_EQ(receiver.RemoveNeededSweet(5), 0);
    EXPECT_EQ(receiver.RemoveNeededSweet(-1), 0);
    EXPECT_EQ(receiver.neededSweetIDs, (std::vector<int>{5, 3}));
    EXPECT_EQ(receiver.RemoveNeededSweet(1), 1);
    EXPECT_EQ(receiver.RemoveNeededSweet(0), 1);
    EXPECT_EQ(receiver.RemoveNeededSweet(0), 0);
    EXPECT_TRUE(receiver.IsCompleted());
}

TEST_F(ReceiverTest, ServedStepByStepAndFinishedBeforeTheLastSweetIsCounted) {
    auto receiver = Wanting({3, 3, 4});
    receiver->area.SetXY(700, H + 20);
    ASSERT_EQ(receiver->Start(), 1);
    ASSERT_TRUE(WalkToDoor(*receiver));

    struct Served {
        int kind;
        std::vector<int> left;
        std::vector<std::string> calls;
    };
    // With the last sweet the list runs empty inside the same drop, and "finished" is told before
    // "received". A listener that handles "received" for that sweet therefore already sees a
    // finished child.
    const Served steps[] = {
        {3, {3, 4}, {"received"}},
        {3, {4}, {"received"}},
        {4, {}, {"finished", "received"}},
    };
    for (const Served& s : steps) {
        game->calls.clear();
        auto sweet = SweetOf(s.kind);
        // TryDropEntity() only answers whether the drop is welcome; the list changes in
        // DropEntity(). Both are called in the order a real drop needs.
        ASSERT_EQ(receiver->TryDropEntity(sweet.get()), 1);
        receiver->DropEntity(sweet, 0, 0);
        EXPECT_EQ(receiver->neededSweetIDs, s.left);
        EXPECT_EQ(game->Names(), s.calls);
        // The last call is "received" in all three steps, also in the one that finishes, so its
        // value is the kind just dropped.
        EXPECT_EQ(game->calls.back().value, s.kind);
        EXPECT_EQ(game->calls.back().receiver, receiver.get());
    }
    EXPECT_TRUE(receiver->HasState(R::STATE_FINISHED));
    EXPECT_TRUE(receiver->HasState(R::STATE_MOVING_OUT));
    EXPECT_FALSE(receiver->HasState(R::STATE_RECEIVING));

    // Walks off below the screen and dies there; finished is told only once.
    game->calls.clear();
    // The bound ends the loop if the child never dies, and the check for death below then fails
    // instead of the test hanging.
    for (int i = 0; i < 300 && receiver->IsAlive(); ++i)
        Step(*receiver);
    EXPECT_TRUE(receiver->IsDead());
    EXPECT_EQ(receiver->area.GetY(), H + 20);
    EXPECT_TRUE(game->calls.empty());
}

TEST_F(ReceiverTest, TryDropEntityRefusals) {
    struct Case {
        const char* name;
        int kind;
        void (*prepare)(TSweetReceiver&);
        int accepted;
    };
    // An empty prepare leaves the receiver as Wanting() returns it. A child still walking in
    // already takes sweets, while one that is finished or walking out refuses even a kind on its
    // list.
    const Case cases[] = {
        {"wanted kind at the door", 2, [](TSweetReceiver&) {}, 1},
        {"unwanted kind", 5, [](TSweetReceiver&) {}, 0},
        {"no kind", 0, [](TSweetReceiver&) {}, 0},
        {"finished", 2, [](TSweetReceiver& r) { r.SetState(R::STATE_FINISHED, 1); }, 0},
        {"walking out", 2, [](TSweetReceiver& r) { r.MoveOut(); }, 0},
        {"walking in", 2, [](TSweetReceiver& r) { r.Start(); }, 1},
    };
    for (const Case& c : cases) {
        // A new receiver for each case, since prepare changes states that would otherwise carry
        // over to the next one.
        auto receiver = Wanting({2, 7});
        c.prepare(*receiver);
        auto sweet = SweetOf(c.kind);
        EXPECT_EQ(receiver->TryDropEntity(sweet.get()), c.accepted) << c.name;
    }
    // Anything that is not a sweet is accepted, unless the child is leaving.
    auto receiver = Wanting({2});
    TGameEntity other;
    EXPECT_EQ(receiver->TryDropEntity(&other), 1);
    receiver->MoveOut();
    EXPECT_EQ(receiver->TryDropEntity(&other), 0);
}

TEST_F(ReceiverTest, WalksInFromBelowAtItsOwnPaceAndStopsExactlyAtTheDoor) {
    // Start row and speed are only fixed to ranges, so several children are sampled. From H + 20 a
    // child starts 60 to 190 lower, and its velocity is negative because y grows downwards.
    for (int i = 0; i < 20; ++i) {
        auto receiver = Wanting({1});
        receiver->area.SetXY(400, H + 20);
        receiver->Start();
        EXPECT_TRUE(receiver->HasState(R::STATE_MOVING_IN));
        EXPECT_FALSE(receiver->IsWaiting());
        EXPECT_GE(receiver->area.GetY(), H + 80);
        EXPECT_LE(receiver->area.GetY(), H + 210);
        EXPECT_GE(receiver->velocity.y, -440.0f);
        EXPECT_LE(receiver->velocity.y, -320.0f);
        EXPECT_EQ(receiver->area.GetX(), 400.0f);
        ASSERT_TRUE(WalkToDoor(*receiver));
        // Exact equality is meant: a step covers several units, so the walk has to be cut short at
        // the door rather than end wherever the last step falls.
        EXPECT_EQ(receiver->area.GetY(), DOOR);
        EXPECT_EQ(receiver->area.GetX(), 400.0f);
        EXPECT_FALSE(receiver->HasState(R::STATE_MOVING_IN));
    }
}

TEST_F(ReceiverTest, WalkingPulsesLikeSteps) {
    auto receiver = Wanting({1});
    receiver->Start();
    const float plain = receiver->velocity.y;
    // sin(0.3 deg/ms x t): t = 300 ms is the top (factor 1), t = 900 ms the
    // bottom (factor -0.25: a short step back).
    struct Case {
        int64_t after;
        float factor;
    };
    // The factors fit 0.375 + 0.625 x sin: 0 degrees gives 0.375, 300 ms is 90 degrees and gives
    // 1, 900 ms is 270 degrees and gives 0.375 - 0.625 = -0.25.
    for (const Case c : {Case{0, 0.375f}, Case{300, 1.0f}, Case{900, -0.25f}}) {
        // Moving the start of the walk back sets the phase without advancing the clock or moving
        // the child.
        receiver->moveModeTime = GameTime::MilliSecs() - c.after;
        EXPECT_NEAR(receiver->GetVelocity().y, plain * c.factor, 1e-3f) << c.after;
    }
    // On the target the pulse no longer applies and GetVelocity() returns the plain velocity.
    receiver->area.SetXY(receiver->target->x, receiver->target->y);
    EXPECT_EQ(receiver->GetVelocity().y, plain);
}

TEST_F(ReceiverTest, ServedWhileWalkingInJumpsToTheDoorAndWalksOut) {
    auto receiver = Wanting({6});
    receiver->area.SetXY(1000, H + 20);
    receiver->Start();
    Step(*receiver);
    ASSERT_TRUE(receiver->HasState(R::STATE_MOVING_IN));
    // Makes sure the child is still short of the door, otherwise the jump checked below would
    // prove nothing.
    ASSERT_GT(receiver->area.GetY(), DOOR);

    // Kind 6 is the only wish, so this one call finishes the child. It is put at the door at once
    // and walks out from there, downwards with positive velocity.
    receiver->ReceiveSweet(6);
    EXPECT_EQ(game->Names(), (std::vector<std::string>{"finished", "received"}));
    EXPECT_EQ(receiver->area.GetY(), DOOR);
    EXPECT_TRUE(receiver->HasState(R::STATE_MOVING_OUT));
    EXPECT_FALSE(receiver->HasState(R::STATE_MOVING_IN));
    EXPECT_EQ(receiver->velocity.y, 400.0f);

    for (int i = 0; i < 300 && receiver->IsAlive(); ++i)
        Step(*receiver);
    EXPECT_TRUE(receiver->IsDead());
    EXPECT_EQ(receiver->area.GetY(), H + 20);
    EXPECT_TRUE(receiver->HasState(R::STATE_FINISHED));
}

TEST_F(ReceiverTest, ImpatienceWindowsAreReportedOncePerWindowWithRisingLevels) {
    auto receiver = Wanting({1, 2});
    receiver->Start();
    ASSERT_TRUE(WalkToDoor(*receiver));
    const int64_t arrived = GameTime::MilliSecs();

    std::vector<int64_t> at;
    // 30 steps make a second, so this covers 26 s.
    for (int i = 0; i < 30 * 26; ++i) {
        const size_t before = game->calls.size();
        Step(*receiver);
        if (game->calls.size() != before)
            at.push_back(GameTime::MilliSecs());
        if (receiver->HasState(R::STATE_BECAME_IMPATIENT)) {
            EXPECT_TRUE(receiver->IsImpatient());
        }
    }
    // Windows every 5500 to 8000 ms, the first one 5000 to 7500 ms after
    // arrival: three or four in 26 s.
    ASSERT_GE(game->calls.size(), 3u);
    for (size_t i = 0; i < game->calls.size(); ++i) {
        EXPECT_EQ(game->calls[i].what, "impatient");
        EXPECT_EQ(game->calls[i].value, static_cast<int>(i) + 1);
    }
    EXPECT_GE(at[0] - arrived, 5000);
    EXPECT_LE(at[0] - arrived, 7500 + STEP_MS);
    for (size_t i = 1; i < at.size(); ++i) {
        // A window is noticed only by the step after it opens, up to STEP_MS late. If the earlier
        // window was noticed late and this one on time, the gap shrinks by that much; the other
        // way round it grows.
        EXPECT_GE(at[i] - at[i - 1], 5500 - STEP_MS);
        EXPECT_LE(at[i] - at[i - 1], 8000 + STEP_MS);
    }
    EXPECT_EQ(receiver->impatienceLevel, static_cast<int>(game->calls.size()));
}

TEST_F(ReceiverTest, NoImpatienceWhileWalkingIn) {
    auto receiver = Wanting({1});
    receiver->Start();
    // Slowed from at least 320 to 1, the child is still on its way after 10 s, longer than the
    // 7500 ms in which a child at the door shows its first impatience.
    receiver->SetVelocity(0, -1.0f);
    for (int i = 0; i < 30 * 10; ++i)
        Step(*receiver);
    ASSERT_TRUE(receiver->HasState(R::STATE_MOVING_IN));
    EXPECT_TRUE(game->calls.empty());
    EXPECT_EQ(receiver->impatienceLevel, 0);
}

TEST_F(ReceiverTest, ReceivingResetsImpatience) {
    auto receiver = Wanting({1, 2, 3});
    receiver->Start();
    ASSERT_TRUE(WalkToDoor(*receiver));
    // Level 2 takes at most 7500 + 8000 = 15500 ms after arrival, so 16 s of steps are enough.
    for (int i = 0; i < 30 * 16 && receiver->impatienceLevel < 2; ++i)
        Step(*receiver);
    ASSERT_EQ(receiver->impatienceLevel, 2);

    game->calls.clear();
    // Even a sweet it does not want.
    receiver->ReceiveSweet(8);
    EXPECT_EQ(receiver->impatienceLevel, 0);
    EXPECT_EQ(receiver->neededSweetIDs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game->Names(), std::vector<std::string>{"received"});
    // Receiving restarts the interval at the current time, which is why no part of it has passed
    // yet.
    EXPECT_EQ(receiver->impatienceTimer->timer, GameTime::MilliSecs());
    EXPECT_EQ(receiver->impatienceTimer->getTimeUntilActionInPercents(), 0.0);

    // The next window counts from 1 again.
    game->calls.clear();
    // 9 s exceed the longest window of 8000 ms, and the loop stops at the first report.
    for (int i = 0; i < 30 * 9 && game->calls.empty(); ++i)
        Step(*receiver);
    ASSERT_EQ(game->calls.size(), 1u);
    EXPECT_EQ(game->calls[0].value, 1);
}

TEST_F(ReceiverTest, StartOnlyStartsAWaitingReceiver) {
    auto receiver = Wanting({1});
    EXPECT_EQ(receiver->Start(), 1);
    const float y = receiver->area.GetY();
    testing::internal::CaptureStdout();
    EXPECT_EQ(receiver->Start(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TSweetReceiver.Start() called for non-waiting receiver\n");
    // Start() shifts the child downwards, so an unchanged row shows that the refused second call
    // did not shift it again.
    EXPECT_EQ(receiver->area.GetY(), y);
}

TEST_F(ReceiverTest, NothingWantedFinishesAtTheFirstUpdate) {
    auto receiver = Wanting({});
    receiver->Start();
    // An empty list does not finish the child in Start(); the first update notices it, and no
    // "received" is told.
    Step(*receiver);
    EXPECT_EQ(game->Names(), std::vector<std::string>{"finished"});
    EXPECT_TRUE(receiver->HasState(R::STATE_FINISHED | R::STATE_MOVING_OUT));
    // Finishing again must stay silent, so the game counts each child once.
    receiver->Finish();
    EXPECT_EQ(game->calls.size(), 1u);
}

TEST_F(ReceiverTest, WithoutRenderImagesTheWishPictureIsBlankAndTheFailureLogged) {
    // No window in this suite: no render image can be made.
    auto receiver = Wanting({1, 2});
    receiver->CreateNeededSweetsGraphic();
    ASSERT_TRUE(receiver->neededSweetsGraphic);
    // The fallback is a plain image of the same 120 x 120 size, not null, so code that draws the
    // wish picture needs no special case.
    EXPECT_EQ(dynamic_cast<TRenderImage*>(receiver->neededSweetsGraphic.get()), nullptr);
    EXPECT_EQ(receiver->neededSweetsGraphic->width, 120);
    EXPECT_EQ(receiver->neededSweetsGraphic->height, 120);
    std::ifstream in("log.app.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searched for rather than compared, since the log may hold other lines as well.
    EXPECT_NE(log.find("ERR      | TSWEETRECEIVER.CREATENEEDEDSWEETSGRAPHIC(): Failed to create a "
                       "render2texture image. Dimensions: 120x120."),
              std::string::npos)
        << log;
}
