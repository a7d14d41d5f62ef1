/*
 * Pins the game's random numbers to the known output of the 32-bit Mersenne Twister, whose usual
 * default seed is 5489. RandNext gives the raw outputs, and the tests of RandMax and RandRange
 * seed the same way and work out the expected results from those outputs. Each call takes the next
 * output, so the order of the calls in a test is part of what it expects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "game/GameRandom.h"

// Runs first in a fresh process (death tests re-run the binary), so the
// generator has not been touched yet.
TEST(GameRandomDeathTest, UnseededGeneratorStartsFromTheDefaultSeed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = RandNext() == 3499211612u && RandNext() == 581869302u;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(GameRandom, Seed5489GivesTheReferenceSequence) {
    SeedRand(5489);
    const uint32_t expected[] = {3499211612u, 581869302u,  3890346734u, 3586334585u, 545404204u,
                                 4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    for (const uint32_t value : expected)
        EXPECT_EQ(RandNext(), value);
}

TEST(GameRandom, RandMaxIsTheOutputModuloTheLimit) {
    SeedRand(5489);
    // 3499211612 % 1000 is 612. The next line uses the second output, which 7 divides evenly, so 0
    // is expected there.
    EXPECT_EQ(RandMax(1000), static_cast<int>(3499211612u % 1000));
    EXPECT_EQ(RandMax(7), static_cast<int>(581869302u % 7));
    // No value lies below 0: 0 rather than a division by zero.
    EXPECT_EQ(RandMax(0), 0);
}

TEST(GameRandom, RandRangeIsMinPlusTheOutputModuloTheWidth) {
    SeedRand(5489);
    // The range 10 to 20 holds 11 values, both ends included: 3499211612 % 11 is 6, which gives
    // 16.
    EXPECT_EQ(RandRange(10, 20), 10 + static_cast<int>(3499211612u % 11));
    EXPECT_EQ(RandRange(-3, 3), -3 + static_cast<int>(581869302u % 7));
}

TEST(GameRandom, RandRangeSwapsReversedBounds) {
    std::vector<int> forward, reversed;
    SeedRand(99);
    for (int i = 0; i < 50; ++i)
        forward.push_back(RandRange(1, 5));
    // The same seed again, so both series come from the same outputs and differ only if the order
    // of the bounds matters.
    SeedRand(99);
    for (int i = 0; i < 50; ++i)
        reversed.push_back(RandRange(5, 1));
    EXPECT_EQ(forward, reversed);
}

TEST(GameRandom, RandRangeCoversEveryValueAndNothingElse) {
    struct Case {
        int min, max;
    };
    SeedRand(1234);
    for (const Case c : {Case{-3, 3}, Case{0, 0}, Case{-10, -8}, Case{1, 5}, Case{0, 100000}}) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            const int v = RandRange(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        // Only narrow ranges are checked for completeness: 300 draws can reach all 7 values from
        // -3 to 3, but not the 100001 values of the last case.
        if (c.max - c.min < 20) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1);
        }
    }
}

TEST(GameRandom, RandRangeOverTheWholeIntRangeDoesNotOverflow) {
    // The expected sum is formed in 64 bits: -2147483648 + 3499211612 = 1351727964, which fits an
    // int again. A range of one value leaves only that value, even at INT_MAX.
    SeedRand(5489);
    // The width 2^32 takes every output as it is.
    EXPECT_EQ(RandRange(INT_MIN, INT_MAX), static_cast<int>(static_cast<int64_t>(INT_MIN) + 3499211612ll));
    EXPECT_EQ(RandRange(INT_MAX, INT_MAX), INT_MAX);
}

TEST(GameRandomDeathTest, NegativeSeedOrLimitEndsTheProgram) {
    // EXPECT_EXIT runs the call in a process of its own, so the exit does not end the test run.
    // The text is a regular expression, hence the escaped dots.
    EXPECT_EXIT(SeedRand(-5), testing::ExitedWithCode(1),
                "SeedRand got passed a negative seed \"-5\"\\. not allowed\\.");
    EXPECT_EXIT(RandMax(-1), testing::ExitedWithCode(1),
                "RandMax got passed a negative limit \"-1\"\\. not allowed\\.");
}
