// The level table: the first twelve levels are designed, later ones (and 0
// or below) are random levels that grow with the level number.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "platform/os/OsProcess.h"

namespace {

// One designed level. Repeats in the kinds and amounts act as weights, because children draw by
// index: {3, 3, 4} gives kind 3 two times in three.
struct TLevelRow {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> amounts;
    bool twoSlots;                          // only the middle door places
    // subWaves counts those beyond the first: {1, 3} gives each open slot two children and adds
    // three flexible ones.
    std::vector<std::pair<int, int>> waves; // (subWaves, flexibleReceivers)
    int time;
};

const std::vector<TLevelRow>& DesignedLevels() {
    // The row order is the level numbering, since level n reads row n - 1; a row added at the end
    // also moves the start of the random levels up by one.
    static const std::vector<TLevelRow> rows = {
        {"Blue Boodle Boogey", {1}, {1, 2}, true, {{0, 0}}, 40000},
        {"Restless Raspberry", {1, 2}, {1, 2}, true, {{0, 0}}, 30000},
        {"Dear Honey Bee", {1, 2, 3}, {1, 2, 3}, false, {{0, 0}}, 35000},
        {"Hazardous Hazelnut", {1, 2, 3, 4}, {1, 2, 3}, false, {{0, 0}}, 60000},
        {"Pranking Pomelos", {1, 3, 4, 5}, {1, 2, 3, 4}, false, {{0, 0}}, 80000},
        {"Nagging Nougat", {2, 3, 5, 6}, {2, 3, 4}, false, {{0, 0}}, 90000},
        {"The Princess Is In Another Castle", {3, 5, 6, 7}, {2, 3, 4}, false, {{0, 0}}, 95000},
        {"Fry in Hell, BANANA!", {1, 3, 7, 8}, {2, 3, 4}, false, {{0, 0}}, 100000},
        {"The Princess And The Banana!", {5, 7, 8}, {3, 4}, false, {{0, 0}, {0, 0}}, 100000},
        {"Honey Hunters!", {3, 3, 4}, {3, 4}, false, {{1, 0}, {0, 2}}, 240000},
        {"Faster Old Man!", {1, 5, 6}, {2, 3, 4}, false, {{1, 0}, {2, 1}, {1, 3}}, 270000},
        {"Sugar Shock!", {1, 3, 4, 5}, {2, 3}, false, {{1, 0}, {1, 1}, {0, 2}}, 240000},
    };
    return rows;
}

void Append(std::vector<int>& list, int value, int times) {
    list.insert(list.end(), times, value);
}

} // namespace

std::shared_ptr<TGameLevel> TGame::GenerateLevel(int levelNumber) {
    os::Print("Game.GenerateLevel: " + std::to_string(levelNumber));
    // Only a damaged profile reaches beyond the bound; the random levels grow
    // with the number, so an unbounded one would build billions of waves.
    const int n = std::clamp(levelNumber, -MAX_LEVEL_NUMBER, MAX_LEVEL_NUMBER);

    auto level = std::make_shared<TGameLevel>();
    level->name = "Random Level";
    // Level 30 gets 5 * 30 + 120 = 270 seconds. At the upper bound the result is 50115000 ms,
    // which still fits an int.
    const int64_t time = (5 * static_cast<int64_t>(n) + 120) * 1000;
    level->timeToSatisfy = static_cast<int>(time);

    const auto& designed = DesignedLevels();
    if (n >= 1 && n <= static_cast<int>(designed.size())) {
        const TLevelRow& row = designed[n - 1];
        level->name = row.name;
        level->possibleSweetIDs = row.kinds;
        level->possibleSweetAmounts = row.amounts;
        // Must come before the waves are generated, as children are assigned to slots at that
        // moment.
        if (row.twoSlots)
            level->possibleSlots = {0, 1, 1, 0};
        for (const auto& [subWaves, flexible] : row.waves)
            level->GenerateRandomWave(subWaves, flexible);
        level->timeToSatisfy = row.time;
    } else {
        // The growth factors are single-precision values, as the wave counts
        // of the random levels always were.
        float waves;
        if (n <= 15) {
            level->possibleSweetIDs = {1, 2, 3};
            level->possibleSweetAmounts = {1, 2, 3, 3};
            // Seven fours after the first four entries make 11, so an amount of 4 comes up 7 times
            // in 11.
            Append(level->possibleSweetAmounts, 4, 7);
            // Level 13 gives 5 - 1.4 = 3.6, cut to 3 waves. Zero and negative numbers also take
            // this branch.
            waves = 5.0f + 0.7f * static_cast<float>(n - 15);
        } else if (n <= 25) {
            level->possibleSweetIDs = {1, 2, 3, 4, 5, 6};
            level->possibleSweetAmounts = {1, 2, 3};
            Append(level->possibleSweetAmounts, 4, 10);
            waves = 5.0f + 0.8f * static_cast<float>(n - 25);
        } else {
            level->possibleSweetIDs = {1, 2, 3, 4, 5, 6, 7, 8};
            level->possibleSweetAmounts = {1, 2, 3};
            Append(level->possibleSweetAmounts, 4, 10);
            Append(level->possibleSweetAmounts, 5, 6);
            // Level 30 gives 5 + 4.5 = 9.5, cut to 9 waves.
            waves = 5.0f + 0.9f * static_cast<float>(n - 25);
        }
        // A result of zero or below, such as -5.5 for level 0, adds no waves here; StartNextWave()
        // then makes one when the level begins, because randomWaves is 1 by default.
        const int count = static_cast<int>(waves);
        for (int i = 0; i < count; ++i)
            level->GenerateRandomWave(0, 0);
    }
    // Both fields start at 120000 and only the allowance was changed above; without this copy,
    // time left read before Start() would rest on the default.
    level->timeToSatisfyLeft = level->timeToSatisfy;
    return level;
}
