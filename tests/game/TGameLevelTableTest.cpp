// The level table: designed levels as they stand, random levels by formula,
// and level numbers from damaged profiles kept within bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/TGameLevel.h"
#include "game/TGameLevelWave.h"

namespace {

using Ints = std::vector<int>;

// Takes the head by value, so the caller's list stays as it was and calls can be nested: three
// numbers, then ten 4s, then six 5s make the 19 amounts of level 26.
std::vector<int> Repeat(Ints head, int value, int times) {
    head.insert(head.end(), times, value);
    return head;
}

// What one generated level must look like. The amounts list may repeat a number, and both the
// order and the repeats are compared.
struct TLevelCase {
    int number;
    std::string name;
    Ints kinds;
    Ints amounts;
    // One flag for each of the four door places; index 0 stands for slot 1.
    Ints slots;
    // Children queued per used slot and flexible children, wave by wave.
    std::vector<std::pair<int, int>> waves;
    // Milliseconds. Random levels get (5 x number + 120) x 1000, so level 13 has 185000 and level
    // 0 has 120000.
    int time;
};

class TGameLevelTableTest : public GameTest {};

TEST_F(TGameLevelTableTest, LevelsFollowTheTable) {
    const Ints all{1, 1, 1, 1};
    const std::vector<TLevelCase> cases = {
        {1, "Blue Boodle Boogey", {1}, {1, 2}, {0, 1, 1, 0}, {{1, 0}}, 40000},
        {2, "Restless Raspberry", {1, 2}, {1, 2}, {0, 1, 1, 0}, {{1, 0}}, 30000},
        {3, "Dear Honey Bee", {1, 2, 3}, {1, 2, 3}, all, {{1, 0}}, 35000},
        {4, "Hazardous Hazelnut", {1, 2, 3, 4}, {1, 2, 3}, all, {{1, 0}}, 60000},
        {5, "Pranking Pomelos", {1, 3, 4, 5}, {1, 2, 3, 4}, all, {{1, 0}}, 80000},
        {6, "Nagging Nougat", {2, 3, 5, 6}, {2, 3, 4}, all, {{1, 0}}, 90000},
        {7, "The Princess Is In Another Castle", {3, 5, 6, 7}, {2, 3, 4}, all, {{1, 0}}, 95000},
        {8, "Fry in Hell, BANANA!", {1, 3, 7, 8}, {2, 3, 4}, all, {{1, 0}}, 100000},
        {9, "The Princess And The Banana!", {5, 7, 8}, {3, 4}, all, {{1, 0}, {1, 0}}, 100000},
        {10, "Honey Hunters!", {3, 3, 4}, {3, 4}, all, {{2, 0}, {1, 2}}, 240000},
        {11, "Faster Old Man!", {1, 5, 6}, {2, 3, 4}, all, {{2, 0}, {3, 1}, {2, 3}}, 270000},
        {12, "Sugar Shock!", {1, 3, 4, 5}, {2, 3}, all, {{2, 0}, {2, 1}, {1, 2}}, 240000},
        // Int(5 + 0.7 x (13 - 15)) = 3 random waves.
        {13, "Random Level", {1, 2, 3}, Repeat({1, 2, 3, 3}, 4, 7), all, {{1, 0}, {1, 0}, {1, 0}}, 185000},
        // 5 + 0.8 x (16 - 25) is negative: nothing generated up front.
        {16, "Random Level", {1, 2, 3, 4, 5, 6}, Repeat({1, 2, 3}, 4, 10), all, {}, 200000},
        {26,
         "Random Level",
         {1, 2, 3, 4, 5, 6, 7, 8},
         Repeat(Repeat({1, 2, 3}, 4, 10), 5, 6),
         all,
         std::vector<std::pair<int, int>>(5, {1, 0}),
         250000},
        {0, "Random Level", {1, 2, 3}, Repeat({1, 2, 3, 3}, 4, 7), all, {}, 120000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.number));
        std::shared_ptr<TGameLevel> level;
        const std::string out = Captured([&] { level = TGame::GenerateLevel(c.number); });
        // The line break is part of the search, so that the output for level 13 cannot pass for
        // level 1.
        EXPECT_NE(out.find("Game.GenerateLevel: " + std::to_string(c.number) + "\n"), std::string::npos);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->name, c.name);
        EXPECT_EQ(level->possibleSweetIDs, c.kinds);
        EXPECT_EQ(level->possibleSweetAmounts, c.amounts);
        EXPECT_EQ(Ints(level->possibleSlots.begin(), level->possibleSlots.end()), c.slots);
        EXPECT_EQ(level->timeToSatisfy, c.time);
        // A fresh level starts with its whole time left.
        EXPECT_EQ(level->timeToSatisfyLeft, c.time);
        // Has to stop the test on a mismatch, because the loop below indexes level->waves by the
        // expected count.
        ASSERT_EQ(level->GetWaveCount(), static_cast<int>(c.waves.size()));
        for (size_t w = 0; w < c.waves.size(); ++w) {
            const auto& wave = level->waves[w];
            for (int slot = 1; slot <= 4; ++slot) {
                // Slots count from 1 and the flags from 0. A closed slot must have an empty queue:
                // with flags 0, 1, 1, 0, level 1 expects one child at slots 2 and 3 and none at 1
                // and 4.
                const int expected = c.slots[slot - 1] ? c.waves[w].first : 0;
                EXPECT_EQ(wave->GetSlotReceiversLeftCount(slot), expected)
                    << "wave " << w << " slot " << slot;
            }
            EXPECT_EQ(wave->GetFlexibleReceiversLeftCount(), c.waves[w].second) << "wave " << w;
        }
    }
}

TEST_F(TGameLevelTableTest, RandomLevelsGrowByTheirFactor) {
    // The second level is shorter than the first; 13 to 15 grow by one wave each.
    EXPECT_LT(TGame::GenerateLevel(2)->timeToSatisfy, TGame::GenerateLevel(1)->timeToSatisfy);
    // The fraction is cut off, not rounded: 5 + 0.7 x (14 - 15) = 4.3 gives 4.
    EXPECT_EQ(TGame::GenerateLevel(14)->GetWaveCount(), 4);
    EXPECT_EQ(TGame::GenerateLevel(15)->GetWaveCount(), 5);
    // Levels 16 to 24 count from 25 with 0.8: level 19 gets 5 - 4.8 = 0.2, so no wave, and level
    // 24 gets 4.2, so 4.
    EXPECT_EQ(TGame::GenerateLevel(19)->GetWaveCount(), 0);
    EXPECT_EQ(TGame::GenerateLevel(24)->GetWaveCount(), 4);
    // Above 25 the factor is 0.9: 5 + 0.9 x 5 = 9.5 gives 9.
    EXPECT_EQ(TGame::GenerateLevel(30)->GetWaveCount(), 9);
}

TEST_F(TGameLevelTableTest, DamagedLevelNumbersAreClamped) {
    // Unclamped, 2 000 000 000 would ask for 1.8 billion waves and a level
    // time beyond the range of int.
    const int top = TGame::MAX_LEVEL_NUMBER;
    // Worked out in float and cut to int, with the factor for levels above 25.
    const int topWaves = static_cast<int>(5.0f + 0.9f * static_cast<float>(top - 25));
    struct TCase {
        int number;
        int waves;
        int time;
    };
    // Clamping works on both sides: a large negative number becomes -top, not 0 or 1, and its wave
    // count stops at 0 instead of going negative.
    const TCase cases[] = {
        {2000000000, topWaves, (5 * top + 120) * 1000},
        {top + 1, topWaves, (5 * top + 120) * 1000},
        {-2000000000, 0, (5 * -top + 120) * 1000},
    };
    for (const auto& c : cases) {
        std::shared_ptr<TGameLevel> level;
        Captured([&] { level = TGame::GenerateLevel(c.number); });
        EXPECT_EQ(level->GetWaveCount(), c.waves) << c.number;
        EXPECT_EQ(level->timeToSatisfy, c.time) << c.number;
        // A negative level number may give a negative time, so that case is only held above a
        // lower bound, well within the range of int.
        EXPECT_GT(level->timeToSatisfy, c.number > 0 ? 0 : -600000000) << c.number;
    }
}

TEST_F(TGameLevelTableTest, ProfileWithADamagedLevelNumberPlaysTheHighestLevel) {
    profile->currentLevelNumber = 2000000000;
    Captured([&] { game->StartOldGame(); });
    // The clamped number is written back to the profile, not just used for the level being built.
    EXPECT_EQ(profile->currentLevelNumber, TGame::MAX_LEVEL_NUMBER);
    EXPECT_EQ(game->currentLevel->timeToSatisfy, (5 * TGame::MAX_LEVEL_NUMBER + 120) * 1000);

    profile->currentLevelNumber = -7;
    game->StartOldGame();
    // Starting from a profile is stricter than GenerateLevel, which accepts 0 and negative numbers
    // and builds random levels for them: here -7 becomes level 1.
    EXPECT_EQ(profile->currentLevelNumber, 1);
    EXPECT_EQ(game->currentLevel->name, "Blue Boodle Boogey");
}

} // namespace
