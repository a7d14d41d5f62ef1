/*
 * Checks number helpers, hit tests and the string buffer, mostly at limits where a plain cast,
 * addition or search would go wrong. The numeric tests are pure calls on values, with tables for
 * rounding and digit grouping. The hit tests also depend on shared state: a fixture supplies the
 * pointer position, and the mouse manager singleton has to be updated before the helpers see a new
 * one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "TScriptedInput.h"
#include "base/MathHelper.h"
#include "base/THelper.h"
#include "base/TMouseManager.h"
#include "base/TRectangle.h"
#include "base/TStringBuffer.h"

namespace {

TEST(MathHelperTest, Tweens) {
    struct TCase {
        float t;
        float tween, steady;
    };
    // Both tweens hold t within 0 to 1. The steady one also snaps to the target near the end: at
    // 0.995 it already gives 10, where the plain one gives 9.95.
    const TCase cases[] = {{0.995f, 9.95f, 10}, {1.5f, 10, 10}, {-1, 0, 0}, {0.5f, 5, 5}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MathHelper::Tween(0, 10, c.t), c.tween, 1e-4) << c.t;
        EXPECT_NEAR(MathHelper::SteadyTween(0, 10, c.t), c.steady, 1e-4) << c.t;
    }
    EXPECT_FLOAT_EQ(MathHelper::Clamp(5, 0, 3), 3);
}

TEST(MathHelperTest, Rounding) {
    struct TCase {
        float v;
        int rounded;
    };
    // Halves go away from zero, so -2.5 gives -3. Values too large for an int saturate, and NaN
    // becomes 0.
    const TCase cases[] = {{-2.5f, -3}, {2.4f, 2}, {2.5f, 3}, {-0.4f, 0}, {0, 0}, {1e20f, INT_MAX}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MathHelper::RoundInt(c.v), c.rounded) << c.v;
    EXPECT_EQ(MathHelper::RoundLong(-7.5), -8);
    EXPECT_DOUBLE_EQ(MathHelper::RoundNumber(3.14159, 2), 3.14);
    // In hundredths this is -314.5, which rounds away from zero to -315.
    EXPECT_DOUBLE_EQ(MathHelper::RoundNumber(-3.145, 2), -3.15);
    EXPECT_DOUBLE_EQ(MathHelper::RoundNumber(0, 5), 0);
}

TEST(MathHelperTest, DottedValue) {
    struct TCase {
        double v;
        const char* sep;
        const char* text;
    };
    // The fraction is cut off, not rounded, and a result of zero carries no minus sign, as -0.5
    // shows. An empty separator turns grouping off, and -9.3e18 is clamped to the smallest 64-bit
    // value.
    const TCase cases[] = {
        {1234567, ",", "1,234,567"},
        {999, ",", "999"},
        {-1234.9, ",", "-1,234"},
        {1000, ".", "1.000"},
        {0, ",", "0"},
        {-0.5, ",", "0"},
        {123456, "", "123456"},
        {-9.3e18, ",", "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathHelper::DottedValue(c.v, c.sep, "."), c.text) << c.v;
}

TEST(MathHelperTest, DottedLongKeepsEveryDigit) {
    struct TCase {
        int64_t v;
        const char* text;
    };
    // Beyond 2^53 a double would drop the last digits.
    const TCase cases[] = {
        {12345, "12.345"},
        {2147483653LL, "2.147.483.653"},
        {9007199254740993LL, "9.007.199.254.740.993"},
        {INT64_MAX, "9.223.372.036.854.775.807"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
        {-1000, "-1.000"},
    };
    // INT64_MIN has no positive counterpart in int64_t, so flipping the sign before grouping would
    // overflow.
    for (const auto& c : cases)
        EXPECT_EQ(MathHelper::DottedLong(c.v, "."), c.text) << c.v;
}

TEST(MathHelperTest, IntArrays) {
    std::vector<int> a{4, 5, 6};
    EXPECT_EQ(MathHelper::InIntArray(5, a), 1);
    EXPECT_EQ(MathHelper::InIntArray(7, a), 0);
    // The removed value is returned, and -1 reports a bad index, so an array that may hold -1
    // can't tell the two apart.
    EXPECT_EQ(MathHelper::RemoveIntArrayIndex(1, a), 5);
    // Two elements are left by now, so index 2 is one past the end.
    EXPECT_EQ(MathHelper::RemoveIntArrayIndex(2, a), -1);
    EXPECT_EQ(MathHelper::RemoveIntArrayIndex(-1, a), -1);
    EXPECT_EQ(a, (std::vector<int>{4, 6}));
    std::vector<int> empty;
    EXPECT_EQ(MathHelper::RemoveIntArrayIndex(0, empty), -1);
}

TEST(THelperTest, HitTests) {
    struct TCase {
        int px, py;
        int inside;
    };
    const TCase cases[] = {{0, 0, 1}, {9, 9, 1}, {10, 5, 0}, {5, 10, 0}, {-1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(THelper::IsIn(c.px, c.py, 0, 0, 10, 10), c.inside) << c.px << "," << c.py;
    EXPECT_EQ(THelper::IsIn(INT_MAX - 1, 0, INT_MAX - 5, 0, 100, 1), 1); // no overflow of x + w
    // The pointer as the mouse manager saw it at its last update.
    TInputFixtureBase fixture;
    TMouseManager* mouse = TMouseManager::GetInstance();
    fixture.input->x = 10.9f;
    fixture.input->y = 20.2f;
    // The fixture's new coordinates reach MouseIn only through this call.
    mouse->Update();
    EXPECT_EQ(THelper::MouseIn(10, 20, 1, 1), 1); // truncated to (10, 20)
    EXPECT_EQ(THelper::MouseIn(11, 20, 1, 1), 0);
    EXPECT_EQ(THelper::MouseInRect(TRectangle(5, 15, 6, 6)), 1);
    fixture.input->x = 0;
    fixture.input->y = 0;
    mouse->Update();
    EXPECT_EQ(THelper::MouseIn(10, 20, 1, 1), 0);
}

TEST(TStringBufferTest, Operations) {
    TStringBuffer b("  Hello ");
    // Each call edits the same buffer: "Hello", "Hello, World", ">Hello, World", then every l is
    // replaced.
    b.Trim().Append(", World").Insert(0, ">").Replace("l", "L");
    EXPECT_EQ(b.ToString(), ">HeLLo, WorLd");
    EXPECT_EQ(b.Find("LL"), 3);
    EXPECT_EQ(b.Find("zz"), -1);
    // A start position beyond the end removes nothing.
    b.Remove(0, 1).Remove(100, 3);
    EXPECT_EQ(b.ToString(), "HeLLo, WorLd");
    EXPECT_EQ(b.Split(", "), (std::vector<std::string>{"HeLLo", "WorLd"}));
    // Empty fields between separators are kept, so field positions stay meaningful.
    EXPECT_EQ(TStringBuffer("a,,b").Split(","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TStringBuffer("ÄB").ToLower().ToString(), "äb");
    EXPECT_EQ(TStringBuffer("ab").ToUpper().ToString(), "AB");
    EXPECT_EQ(TStringBuffer("   ").Trim().Length(), 0u);
    // An empty search text would match at every position, so it changes nothing.
    EXPECT_EQ(TStringBuffer("x").Replace("", "y").ToString(), "x");
}

} // namespace
