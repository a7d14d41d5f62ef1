/*
 * Plays levels step by step and checks how they create waves of children, move from one wave to
 * the next and count down their time. The fixture advances the clock, updates the game time and
 * then updates the level, and its play loop serves whoever stands at a door until the wave is
 * done. Much of the flow is checked through the text printed to stdout, so wording and order of
 * those lines are part of the contract. The countdown tests work on the level's stored allowance
 * and reach the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "ReceiverTestSupport.h"
#include "game/TGameLevelWave.h"

namespace {

using R = TSweetReceiver;

class LevelTest : public ReceiverTest {
protected:
    void SetUp() override {
        ReceiverTest::SetUp();
        level.possibleSweetIDs = {1, 2, 3};
        level.possibleSweetAmounts = {1, 2};
    }
    // The order matters: the clock has to move and the game time has to take it over before the
    // level reads it, or the step would see no time pass.
    void UpdateLevel() {
        Advance(STEP_MS);
        GameTime::Update();
        level.Update();
    }
    // Serves everyone at the door and runs the level until the wave is done
    // (or the step budget is used up).
    void PlayCurrentWave() {
        // The budget keeps a wave that never ends from hanging the run; the caller's own
        // expectations then fail. Only the front child of each slot is served, and only once it
        // has been started. The inner loop relies on ReceiveSweet removing what was given from the
        // list of needed sweets.
        for (int i = 0; i < 2000 && !level.CompletedCurrentWave(); ++i) {
            for (int slot = 1; slot <= 4; ++slot)
                if (auto r = level.GetReceiver(slot, 0); r && !r->IsWaiting())
                    while (!r->neededSweetIDs.empty())
                        r->ReceiveSweet(r->neededSweetIDs.front());
            UpdateLevel();
        }
    }
    // Splits without the line breaks, and a final line break adds no empty entry, so lists can be
    // compared line by line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    PlainLevel level;
};

} // namespace

TEST_F(LevelTest, NewLevelDefaults) {
    TGameLevel fresh;
    EXPECT_EQ(fresh.randomWaves, 1);
    EXPECT_EQ(fresh.name, "");
    // Waves are counted from 1, so 0 means that none has begun. A level without waves is therefore
    // not complete yet, and both lookups give null instead of failing.
    EXPECT_EQ(fresh.currentWave, 0);
    EXPECT_EQ(fresh.possibleSlots, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(fresh.timeToSatisfy, 120000);
    EXPECT_EQ(fresh.GetTimeAtBegin(), 120000);
    EXPECT_EQ(fresh.GetCurrentWave(), nullptr);
    EXPECT_EQ(fresh.GetReceiver(1, 0), nullptr);
    EXPECT_FALSE(fresh.IsComplete());
}

TEST_F(LevelTest, GenerateRandomWaveQueuesOnePlusSubWavesPerSlot) {
    struct Case {
        std::array<int, 4> slots;
        int subWaves, flexible;
        std::array<int, 4> perSlot;
    };
    // Each used slot gets one child plus one per sub wave: three sub waves make 1 + 3 = 4.
    // Flexible children are counted separately and do not depend on the slots.
    const Case cases[] = {
        {{1, 1, 1, 1}, 2, 0, {3, 3, 3, 3}},
        {{0, 1, 1, 0}, 0, 0, {0, 1, 1, 0}},
        {{0, 1, 1, 0}, 3, 2, {0, 4, 4, 0}},
        {{1, 0, 0, 0}, 0, 1, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PlainLevel generated;
        generated.possibleSweetIDs = {4};
        generated.possibleSlots = c.slots;
        testing::internal::CaptureStdout();
        EXPECT_EQ(generated.GenerateRandomWave(c.subWaves, c.flexible), 1);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(generated.GetWaveCount(), 1);
        const auto& wave = *generated.waves[0];
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(wave.GetSlotReceiversLeftCount(slot), c.perSlot[static_cast<size_t>(slot - 1)]);
        EXPECT_EQ(wave.GetFlexibleReceiversLeftCount(), c.flexible);
        // Slot 5 is the list of flexible children, so they too are checked for having wishes and
        // for waiting until they are started.
        for (int slot = 1; slot <= 5; ++slot)
            for (int i = 0; i < wave.GetSlotReceiversLeftCount(slot); ++i) {
                const auto r = wave.GetReceiver(slot, i);
                ASSERT_TRUE(r);
                EXPECT_TRUE(r->IsWaiting());
                EXPECT_FALSE(r->neededSweetIDs.empty());
            }
    }
}

TEST_F(LevelTest, RandomReceiversWantKindsAndAmountsOfTheLevel) {
    // A kind may be listed twice, and the children must still want nothing but 2 or 7.
    level.possibleSweetIDs = {2, 7, 7};
    level.possibleSweetAmounts = {2, 4};
    testing::internal::CaptureStdout();
    std::vector<std::shared_ptr<R>> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(level.CreateRandomReceiver());
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    // Each child prints exactly one line, which lets the loop pair line i with child i.
    ASSERT_EQ(lines.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const std::vector<int>& wanted = made[i]->neededSweetIDs;
        ASSERT_TRUE(wanted.size() == 2 || wanted.size() == 4);
        // Rebuilds the printed line from the child. Every sweet is listed on its own with a count
        // of 1, so a child wanting 2 and 7 prints "needed: 2,7  count: 1,1".
        std::string kinds, ones;
        for (const int kind : wanted) {
            EXPECT_TRUE(kind == 2 || kind == 7);
            kinds += (kinds.empty() ? "" : ",") + std::to_string(kind);
            ones += ones.empty() ? "1" : ",1";
        }
        EXPECT_EQ(lines[i], "    creating random receiver: needed: " + kinds + "  count: " + ones);
        EXPECT_TRUE(made[i]->IsWaiting());
        EXPECT_EQ(made[i]->area.GetW(), 150.0f);
    }
}

TEST_F(LevelTest, RandomReceiversWithoutLevelListsStillWork) {
    // With no amounts to choose from, a child still wants one or two sweets.
    level.possibleSweetAmounts.clear();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20; ++i) {
        const auto r = level.CreateRandomReceiver();
        EXPECT_GE(r->GetNeededSweetsCount(), 1);
        EXPECT_LE(r->GetNeededSweetsCount(), 2);
    }
    // No kinds at all: a child without wishes, which leaves at once.
    level.possibleSweetIDs.clear();
    const auto empty = level.CreateRandomReceiver();
    EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()).back(),
              "    creating random receiver: needed:   count: ");
    EXPECT_TRUE(empty->IsCompleted());
}

TEST_F(LevelTest, UnusedSlotsStayEmptyAndCountAsSatisfied) {
    level.possibleSlots = {0, 1, 1, 0};
    testing::internal::CaptureStdout();
    // One sub wave puts two children in each used slot, which is where the history counts of 2 for
    // slots 2 and 3 come from.
    level.GenerateRandomWave(1, 0);
    level.Start();
    UpdateLevel();
    // Holds its own reference to the wave, so its history can still be read once the level is
    // complete.
    auto wave = level.GetCurrentWave();
    ASSERT_TRUE(wave);
    EXPECT_TRUE(wave->IsSatisfiedSlot(1));
    EXPECT_TRUE(wave->IsSatisfiedSlot(4));
    for (int i = 0; i < 2000 && !level.IsComplete(); ++i) {
        EXPECT_EQ(level.GetReceiver(1, 0), nullptr);
        EXPECT_EQ(level.GetReceiver(4, 0), nullptr);
        PlayCurrentWave();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(level.IsComplete());
    EXPECT_EQ(wave->receiversHistorySlot1Count + wave->receiversHistorySlot4Count, 0);
    EXPECT_EQ(wave->receiversHistorySlot2Count, 2);
    EXPECT_EQ(wave->receiversHistorySlot3Count, 2);
}

TEST_F(LevelTest, EmptyLevelPlaysOneRandomWaveAndPrintsItsProgress) {
    // One kind, one amount and one slot leave nothing to chance, so the whole output can be
    // compared literally.
    level.possibleSweetIDs = {1};
    level.possibleSweetAmounts = {1};
    level.possibleSlots = {0, 0, 1, 0};
    // Called before capturing begins, so the expected list starts with the first update.
    level.Start();
    testing::internal::CaptureStdout();
    UpdateLevel();
    PlayCurrentWave();
    // A complete level does nothing more.
    UpdateLevel();
    UpdateLevel();
    const std::vector<std::string> expected = {
        "  GameLevel.Update: Begin with first wave...",
        "  GameLevel.StartNextWave: current wave: 0/0",
        "  GameLevel.GenerateRandomWave",
        "    creating random receiver: needed: 1  count: 1",
        "  GameLevel.AddWave: 1",
        "  GameLevel.Update: Finished wave.",
        "  GameLevel.Update: Finished level.",
    };
    EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()), expected);
    EXPECT_TRUE(level.IsComplete());
    EXPECT_EQ(level.GetWaveCount(), 1);
    EXPECT_EQ(level.GetCurrentWaveNumber(), 1);
}

TEST_F(LevelTest, WavesFollowEachOther) {
    // With random waves off, the level ends after the two waves queued here and does not add one
    // of its own.
    level.randomWaves = 0;
    level.possibleSlots = {1, 0, 0, 0};
    testing::internal::CaptureStdout();
    level.GenerateRandomWave(0, 0);
    level.GenerateRandomWave(0, 0);
    level.Start();
    UpdateLevel();
    EXPECT_EQ(level.GetCurrentWaveNumber(), 1);
    EXPECT_TRUE(level.HasNextWave());
    PlayCurrentWave();
    EXPECT_FALSE(level.IsComplete());
    // Finishing a wave does not start the next one; that takes a further update.
    UpdateLevel();
    EXPECT_EQ(level.GetCurrentWaveNumber(), 2);
    EXPECT_FALSE(level.HasNextWave());
    PlayCurrentWave();
    EXPECT_TRUE(level.IsComplete());
    // Without random waves there is nothing after the last one.
    EXPECT_EQ(level.StartNextWave(), 0);
    EXPECT_EQ(level.GetWaveCount(), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("  GameLevel.StartNextWave: current wave: 1/2\n"), std::string::npos);
    EXPECT_NE(out.find("  GameLevel.StartNextWave: current wave: 2/2\n"), std::string::npos);
}

TEST_F(LevelTest, CountdownNeverGoesBelowZero) {
    // AddTimeLeft takes seconds and changes the stored allowance, while GetTimeLeft subtracts the
    // time passed since the start. After 4 s, taking off 3 leaves 7000 - 4000 = 3000, and adding 2
    // gives 9000 - 4000 = 5000.
    level.timeToSatisfy = 10000;
    level.Start();
    EXPECT_EQ(level.GetTimeLeft(), 10000);
    Advance(4000);
    EXPECT_EQ(level.GetTimeLeft(), 6000);
    level.AddTimeLeft(-3);
    EXPECT_EQ(level.timeToSatisfyLeft, 7000);
    EXPECT_EQ(level.GetTimeLeft(), 3000);
    level.AddTimeLeft(2);
    EXPECT_EQ(level.GetTimeLeft(), 5000);
    Advance(60000);
    EXPECT_EQ(level.GetTimeLeft(), 0);
    level.AddTimeLeft(-100);
    EXPECT_EQ(level.GetTimeLeft(), 0);

    // Resetting restores the allowance from timeToSatisfy, so earlier bonuses and penalties are
    // gone.
    level.Reset();
    EXPECT_EQ(level.timeToSatisfyLeft, 10000);
    EXPECT_EQ(level.currentWave, 0);
}

TEST_F(LevelTest, HugeAllowancesDoNotOverflow) {
    level.timeToSatisfy = INT_MAX;
    level.Start();
    EXPECT_EQ(level.GetTimeLeft(), INT_MAX);
    // INT_MAX seconds are far more than an int can hold in milliseconds, so the sum has to stop at
    // INT_MAX.
    level.AddTimeLeft(INT_MAX);
    EXPECT_EQ(level.GetTimeLeft(), INT_MAX);
    Advance(1000);
    EXPECT_EQ(level.GetTimeLeft(), INT_MAX - 1000);
    // Subtracting the 1000 ms already passed would fall below INT_MIN. The result must be 0 and
    // not a large positive number.
    level.timeToSatisfyLeft = INT_MIN + 5;
    EXPECT_EQ(level.GetTimeLeft(), 0);
    level.AddTimeLeft(INT_MIN);
    EXPECT_EQ(level.timeToSatisfyLeft, INT_MIN);
    EXPECT_EQ(level.GetTimeLeft(), 0);
}

// StartNextWave trusts HasNextWave and then finds no wave, which it treats as fatal. The call ends
// the process with code 1, so it runs as a death test, which also matches the message on stderr.
TEST(GameLevelDeathTest, StartingAWaveThatIsNotThereEndsTheProgram) {
    struct Vanishing : TGameLevel {
        // Claims a next wave but has none.
        int HasNextWave() const override { return 1; }
    };
    Vanishing level;
    EXPECT_EXIT(level.StartNextWave(), testing::ExitedWithCode(1),
                "StartNextWave called without new current wave");
}
