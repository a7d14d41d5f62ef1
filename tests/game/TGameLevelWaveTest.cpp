/*
 * Checks the queues of a single wave: five lists of children, four for the places at the doors and
 * a fifth for flexible children who fill a place that has become empty. Starting a wave sends in
 * the front child of each place, and updates remove those who have left, record them in a history
 * and bring in the next. The tests serve children through the fixture and then look at the queues,
 * the history keys and the completion state. Clock, game time and wave are stepped in that order.
 */
#include <gtest/gtest.h>

#include "ReceiverTestSupport.h"
#include "game/TGameLevelWave.h"

namespace {

using R = TSweetReceiver;

class WaveTest : public ReceiverTest {
protected:
    void UpdateWave(TGameLevelWave& wave) {
        Advance(STEP_MS);
        GameTime::Update();
        wave.Update();
    }
    // Serves every child standing in a place and lets the wave run until
    // those children have left.
    void ServeAndWait(TGameLevelWave& wave) {
        // Keeps its own references, because the wave removes the children from its queues once
        // they have left and they could not be looked up there any more.
        std::vector<std::shared_ptr<R>> served;
        for (int slot = 1; slot <= 4; ++slot)
            if (auto r = wave.GetReceiver(slot, 0); r && !r->IsWaiting()) {
                // Works on the front of the list until it is empty, so a child wanting the same
                // kind twice is given it twice.
                while (!r->neededSweetIDs.empty())
                    r->ReceiveSweet(r->neededSweetIDs.front());
                served.push_back(r);
            }
        // The limit stops a child who never leaves from blocking the run. If nobody was served,
        // gone stays true and the loop ends at once.
        for (int i = 0; i < 300; ++i) {
            bool gone = true;
            for (const auto& r : served)
                gone = gone && r->IsDead();
            if (gone)
                break;
            UpdateWave(wave);
        }
        // One more step after the last child is gone lets the wave act on the empty places, for
        // example by giving one to a flexible child.
        UpdateWave(wave);
    }
    static std::vector<std::string> Keys(const TGameLevelWave& wave) {
        std::vector<std::string> keys;
        for (const auto& [key, receiver] : wave.receiversHistory)
            keys.push_back(key);
        return keys;
    }
};

} // namespace

TEST_F(WaveTest, SlotListsByNumber) {
    TGameLevelWave wave;
    auto a = Wanting({1}), b = Wanting({2}), c = Wanting({3});
    wave.AddReceiver(a, 2);
    wave.AddReceiver(b, 2);
    wave.AddReceiver(c, 5);
    // Slot 9 belongs to no list, so this child is dropped without an error and none of the counts
    // below include it.
    wave.AddReceiver(Wanting({4}), 9);
    EXPECT_EQ(wave.GetSlotReceiversLeftCount(2), 2);
    EXPECT_EQ(wave.GetSlotReceiversLeftCount(5), 1);
    EXPECT_EQ(wave.GetFlexibleReceiversLeftCount(), 1);
    EXPECT_EQ(wave.GetSlotReceiversLeftCount(0), 0);
    EXPECT_EQ(wave.GetSlotReceiversLeftCount(9), 0);
    EXPECT_EQ(wave.GetReceiver(2, 1), b);
    EXPECT_EQ(wave.GetReceiver(2, 2), nullptr);
    EXPECT_EQ(wave.GetReceiver(2, -1), nullptr);
    EXPECT_EQ(wave.GetReceiver(7, 0), nullptr);

    // Removing the front child moves the others up, so b is now at index 0. An index outside the
    // list gives null and changes nothing.
    EXPECT_EQ(wave.RemoveReceiver(2, 0), a);
    EXPECT_EQ(wave.GetReceiver(2, 0), b);
    EXPECT_EQ(wave.RemoveReceiver(2, 4), nullptr);

    // Slot 3 was empty, so writing at index 2 stretches its list to three entries with nobody at 0
    // and 1. A negative index or an unknown slot is refused with 0.
    EXPECT_EQ(wave.SetReceiver(a, 3, 2), 1);
    EXPECT_EQ(wave.GetSlotReceiversLeftCount(3), 3);
    EXPECT_EQ(wave.GetReceiver(3, 2), a);
    EXPECT_EQ(wave.SetReceiver(a, 3, -1), 0);
    EXPECT_EQ(wave.SetReceiver(a, 6, 0), 0);
}

TEST_F(WaveTest, AddReceiversFollowsTheSlotMask) {
    struct Case {
        std::vector<int> mask;
        std::vector<int> counts;
    };
    // A slot missing from the mask counts as used, so {1} opens all four and {0, 0} closes only
    // the first two.
    const Case cases[] = {
        {{}, {1, 1, 1, 1}},
        {{0, 1, 1, 0}, {0, 1, 1, 0}},
        {{1}, {1, 1, 1, 1}},
        {{0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        TGameLevelWave wave;
        wave.AddReceivers({Wanting({1}), Wanting({1}), Wanting({1}), Wanting({1})}, c.mask);
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(wave.GetSlotReceiversLeftCount(slot), c.counts[static_cast<size_t>(slot - 1)]);
    }
}

TEST_F(WaveTest, StartPutsTheFirstChildOfEachPlaceAtItsDoor) {
    TGameLevelWave wave;
    for (const int slot : {1, 2, 4}) {
        wave.AddReceiver(Wanting({1}), slot);
        wave.AddReceiver(Wanting({1}), slot);
    }
    // Slot 3 has nobody to send in. Starting it alone reports 0, but that does not make the start
    // of the wave as a whole fail.
    EXPECT_EQ(wave.Start(), 1);
    EXPECT_EQ(wave.StartReceiver(3), 0);
    for (const int slot : {1, 2, 4}) {
        auto first = wave.GetReceiver(slot, 0);
        // The doors are 300 apart: slot 1 is at 400, slot 2 at 700 and slot 4 at 1300.
        EXPECT_EQ(first->area.GetX(), static_cast<float>(slot * 300 + 100));
        EXPECT_TRUE(first->HasState(R::STATE_MOVING_IN));
        EXPECT_TRUE(wave.GetReceiver(slot, 1)->IsWaiting()) << "the queue behind waits";
    }
}

TEST_F(WaveTest, ServedChildrenLeaveAndTheNextOneWalksIn) {
    TGameLevelWave wave;
    auto first = Wanting({1}), second = Wanting({2, 2});
    wave.AddReceiver(first, 2);
    wave.AddReceiver(second, 2);
    wave.Start();
    EXPECT_FALSE(wave.IsComplete());

    // Serves only the first child, as the second is still queued behind it at this moment. By the
    // end of the call the second has moved to the front and been started at 2 x 300 + 100 = 700.
    ServeAndWait(wave);
    EXPECT_EQ(wave.GetReceiver(2, 0), second);
    EXPECT_FALSE(second->IsWaiting());
    EXPECT_EQ(second->area.GetX(), 700.0f);
    // A history key is the slot and a running number within that slot, beginning at 0.
    EXPECT_EQ(Keys(wave), std::vector<std::string>{"2_0"});
    EXPECT_EQ(wave.receiversHistory["2_0"], first);

    ServeAndWait(wave);
    EXPECT_EQ(Keys(wave), (std::vector<std::string>{"2_0", "2_1"}));
    EXPECT_EQ(wave.receiversHistorySlot2Count, 2);
    EXPECT_TRUE(wave.IsComplete());
}

TEST_F(WaveTest, OneFlexibleChildGoesToTheLowestEmptyPlace) {
    TGameLevelWave wave;
    auto two = Wanting({1}), three = Wanting({1}), flexible = Wanting({5});
    wave.AddReceiver(two, 2);
    wave.AddReceiver(three, 3);
    wave.AddReceiver(flexible, 5);
    wave.Start();
    // Slots 1 and 4 are empty from the start: the flexible child takes 1.
    testing::internal::CaptureStdout();
    UpdateWave(wave);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    GameLevelWave: using flexible for slot 1   flexible receivers left: 0\n");
    EXPECT_EQ(wave.GetReceiver(1, 0), flexible);
    EXPECT_EQ(wave.GetReceiver(4, 0), nullptr);
    EXPECT_FALSE(flexible->IsWaiting()) << "started in the same update";
    // The place it took decides the door: 1 x 300 + 100 = 400.
    EXPECT_EQ(flexible->area.GetX(), 400.0f);
    EXPECT_EQ(Keys(wave), std::vector<std::string>{"5_0"});
    EXPECT_FALSE(wave.IsComplete());

    // Several rounds are allowed because children who started at different times need not all be
    // ready in the same one.
    for (int i = 0; i < 3 && !wave.IsComplete(); ++i)
        ServeAndWait(wave);
    EXPECT_TRUE(wave.IsComplete());
    // Recorded under slot 5 when it took the place, and under slot 1 when it left.
    EXPECT_EQ(Keys(wave), (std::vector<std::string>{"1_0", "2_0", "3_0", "5_0"}));
    EXPECT_EQ(wave.receiversHistory["1_0"], flexible);
    EXPECT_EQ(wave.receiversHistory["5_0"], flexible);
}

TEST_F(WaveTest, TwoPlacesEmptyingInOneUpdateGiveTheFlexibleChildToTheLowest) {
    TGameLevelWave wave;
    auto one = Wanting({1}), two = Wanting({1}), three = Wanting({2}), four = Wanting({3});
    auto flexible = Wanting({4});
    // Slots 1 and 2 stay occupied by children nobody serves, so only 3 and 4 can compete for the
    // flexible child.
    wave.AddReceiver(one, 1);
    wave.AddReceiver(two, 2);
    wave.AddReceiver(three, 3);
    wave.AddReceiver(four, 4);
    wave.AddReceiver(flexible, 5);
    wave.Start();
    // Waits until both can take sweets, so that serving them in the same step also lets them leave
    // together.
    for (int i = 0; i < 200 && !(three->HasState(R::STATE_RECEIVING) && four->HasState(R::STATE_RECEIVING));
         ++i)
        UpdateWave(wave);

    // Slots 3 and 4 are served at the same moment and leave in the same update.
    three->ReceiveSweet(2);
    four->ReceiveSweet(3);
    for (int i = 0; i < 300 && !(three->IsDead() && four->IsDead()); ++i)
        UpdateWave(wave);
    // The places are already empty, yet the flexible child is handed out only by the next update.
    // Both have to be free at that point for the choice of the lowest to be tested.
    ASSERT_EQ(wave.GetSlotReceiversLeftCount(3), 0);
    ASSERT_EQ(wave.GetSlotReceiversLeftCount(4), 0);
    UpdateWave(wave);
    EXPECT_EQ(wave.GetReceiver(3, 0), flexible);
    EXPECT_EQ(wave.GetReceiver(4, 0), nullptr);
    EXPECT_EQ(wave.GetFlexibleReceiversLeftCount(), 0);

    for (int i = 0; i < 4 && !wave.IsComplete(); ++i)
        ServeAndWait(wave);
    EXPECT_TRUE(wave.IsComplete());
}

TEST_F(WaveTest, QueuedFlexibleChildrenKeepTheWaveOpen) {
    TGameLevelWave wave;
    wave.AddReceiver(Wanting({1}), 5);
    EXPECT_FALSE(wave.IsComplete());
    // A queued flexible child may still take any place, so no slot counts as satisfied while one
    // is left.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_FALSE(wave.IsSatisfiedSlot(slot));
    // Completion depends on empty queues and not on children having been served, so taking the
    // last one out completes the wave.
    wave.RemoveReceiver(5, 0);
    EXPECT_TRUE(wave.IsComplete());
}

TEST_F(WaveTest, HistoryKeysCountPerList) {
    TGameLevelWave wave;
    // Every list has its own counter, so the calls produce 2_0, 2_1, 5_0, 2_2, 4_0 and 5_1, and
    // the history returns them in key order. Slot 8 has no list and leaves no record.
    for (const int slot : {2, 2, 5, 2, 4, 5})
        wave.BackupRemovedReceiver(Wanting({1}), slot);
    wave.BackupRemovedReceiver(Wanting({1}), 8);
    EXPECT_EQ(Keys(wave), (std::vector<std::string>{"2_0", "2_1", "2_2", "4_0", "5_0", "5_1"}));
    EXPECT_EQ(wave.receiversHistoryFlexibleCount, 2);
    EXPECT_EQ(wave.receiversHistorySlot4Count, 1);
}
