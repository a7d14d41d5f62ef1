/*
 * Checks that the generator behind os::Rand repeats for a given seed, differs between clock seeds
 * and stays within its range. Seeding resets state that later draws advance, so each comparison
 * seeds right before it draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/os/OsRandom.h"

namespace {

// The range is wide so that two different sequences have practically no chance of matching in all
// eight values.
std::vector<int> Draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(os::Rand(0, 1000000));
    return values;
}

} // namespace

TEST(OsRandom, FixedSeedRepeatsTheSequence) {
    os::SeedRandom(42);
    const std::vector<int> first = Draw(8);
    os::SeedRandom(42);
    EXPECT_EQ(Draw(8), first);
}

TEST(OsRandom, ClockSeedIsTheSeedItReports) {
    const uint32_t seed = os::SeedRandomFromClock();
    const std::vector<int> drawn = Draw(8);
    os::SeedRandom(seed);
    EXPECT_EQ(Draw(8), drawn);
}

TEST(OsRandom, ClockSeedsOfTwoStartsDiffer) {
    // Nanosecond ticks: two seedings never fall on the same tick.
    const uint32_t a = os::SeedRandomFromClock();
    const std::vector<int> fromA = Draw(8);
    const uint32_t b = os::SeedRandomFromClock();
    EXPECT_NE(a, b);
    EXPECT_NE(Draw(8), fromA);
}

struct RangeCase {
    int lo, hi;
};

TEST(OsRandom, RandStaysInsideBothEnds) {
    os::SeedRandom(7);
    for (const RangeCase c : {RangeCase{1, 3}, RangeCase{3, 1}, RangeCase{-2, 2}, RangeCase{5, 5}}) {
        const int lo = std::min(c.lo, c.hi);
        const int hi = std::max(c.lo, c.hi);
        // One counter for each value of the range: {3, 1} gives lo 1 and hi 3, so three counters,
        // with value 1 at index 0.
        std::vector<int> seen(static_cast<size_t>(hi - lo + 1), 0);
        for (int i = 0; i < 400; ++i) {
            const int v = os::Rand(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++seen[static_cast<size_t>(v - lo)];
        }
        for (int n : seen)
            EXPECT_GT(n, 0) << "every value of [" << lo << ", " << hi << "] is drawn";
    }
}
