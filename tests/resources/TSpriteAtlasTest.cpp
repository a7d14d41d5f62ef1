/*
 * Checks the atlas that assigns named rectangles a place in a growing area, looking at positions
 * and sizes only, without pixels. Adding an element splits free space through the tree under
 * packer; when nothing fits, the atlas doubles one side and places its elements again in name
 * order. Positions can therefore change with a later AddElement, so the tests fetch elements again
 * after adding.
 */
#include <gtest/gtest.h>

#include <random>

#include "resources/TSpriteAtlas.h"

namespace {

// Edges that only touch do not count: a rectangle at x 0 with width 60 and one at x 60 give 60 <
// 60, which is false.
bool Overlap(const TAtlasElement& a, const TAtlasElement& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool IsPow2(int n) {
    // n & (n - 1) clears the lowest set bit, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass
    // that test too, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

TEST(TSpriteAtlas, NextPow2IsStrictlyGreater) {
    // A power of two moves on to the next one, 64 to 128, and anything below 1 gives 1.
    struct Case {
        int n, expected;
    } cases[] = {{-5, 1}, {0, 1}, {1, 2}, {63, 64}, {64, 128}, {100, 128}, {1 << 29, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(TSpriteAtlas::nextPow2(c.n), c.expected) << c.n;
}

TEST(TSpriteAtlas, FirstSplitIsHorizontalOnLargerLeftoverHeight) {
    auto atlas = TSpriteAtlas::Create(64, 64);
    ASSERT_TRUE(atlas->AddElement("a", 60, 10));
    const TAtlasElement* a = atlas->GetElement("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 0);
    // The root was cut horizontally: its first child is the full-width band.
    ASSERT_NE(atlas->packer->childNode1, nullptr);
    // Placing 60 x 10 in 64 x 64 leaves 4 columns and 54 rows. The rows are the larger leftover,
    // so the cut runs across the full width.
    EXPECT_EQ(atlas->packer->childNode1->w, 64);
    EXPECT_EQ(atlas->packer->childNode1->h, 10);
}

TEST(TSpriteAtlas, GrowsWidthThenRepacksInNameOrder) {
    auto atlas = TSpriteAtlas::Create(64, 64);
    ASSERT_TRUE(atlas->AddElement("a", 60, 10));
    ASSERT_TRUE(atlas->AddElement("b", 10, 60));
    // "b" fits neither the 4 x 10 beside "a" nor the 64 x 54 below it, so the width doubles. In
    // 128 x 64 the leftover width of "a", 68, is the larger one; the cut is then vertical and "b"
    // lands at x 60.
    EXPECT_EQ(atlas->w, 128);
    EXPECT_EQ(atlas->h, 64);
    EXPECT_EQ(atlas->GetElement("a")->x, 0);
    EXPECT_EQ(atlas->GetElement("a")->y, 0);
    EXPECT_EQ(atlas->GetElement("b")->x, 60);
    EXPECT_EQ(atlas->GetElement("b")->y, 0);
}

TEST(TSpriteAtlas, ElementLargerThanAtlasGrowsAlternately) {
    auto atlas = TSpriteAtlas::Create(64, 64);
    ASSERT_TRUE(atlas->AddElement("small", 8, 8));
    ASSERT_TRUE(atlas->AddElement("big", 200, 100));
    // Width and height double in turn: 64 x 64, 128 x 64, 128 x 128, 256 x 128, the first size
    // that holds 200 x 100.
    EXPECT_EQ(atlas->w, 256);
    EXPECT_EQ(atlas->h, 128);
    EXPECT_FALSE(Overlap(*atlas->GetElement("small"), *atlas->GetElement("big")));
}

TEST(TSpriteAtlas, SameNameReplacesEntryButKeepsSpaceUntilRepack) {
    auto atlas = TSpriteAtlas::Create(64, 64);
    ASSERT_TRUE(atlas->AddElement("a", 32, 32));
    // Copied by value, because adding the same name again replaces the stored element.
    TAtlasElement first = *atlas->GetElement("a");
    ASSERT_TRUE(atlas->AddElement("a", 32, 32));
    TAtlasElement second = *atlas->GetElement("a");
    EXPECT_EQ(atlas->elements.size(), 1u);
    EXPECT_FALSE(first.x == second.x && first.y == second.y);
    // Repacking starts from the one remaining entry, so the space of the replaced one is free
    // again.
    ASSERT_TRUE(atlas->Repack());
    EXPECT_EQ(atlas->GetElement("a")->x, 0);
    EXPECT_EQ(atlas->GetElement("a")->y, 0);
}

TEST(TSpriteAtlas, ManyRectanglesNeverOverlapAndStayInside) {
    auto atlas = TSpriteAtlas::Create(64, 64);
    // A fixed seed gives the same sizes on each run of the same build, so a failure can be
    // repeated.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> size(1, 40);
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(atlas->AddElement("e" + std::to_string(i), size(rng), size(rng)));
    }
    EXPECT_TRUE(IsPow2(atlas->w));
    EXPECT_TRUE(IsPow2(atlas->h));
    EXPECT_EQ(atlas->elements.size(), 400u);
    std::vector<TAtlasElement> all;
    for (const auto& [name, e] : atlas->elements) {
        EXPECT_GE(e.x, 0);
        EXPECT_GE(e.y, 0);
        EXPECT_LE(e.x + e.w, atlas->w) << name;
        EXPECT_LE(e.y + e.h, atlas->h) << name;
        all.push_back(e);
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            ASSERT_FALSE(Overlap(all[i], all[j])) << i << " " << j;
}

TEST(TSpriteAtlas, GrowthStopsAtTheLimitAndRefusesWhatCannotFit) {
    auto atlas = TSpriteAtlas::Create(64, 64, 256);
    ASSERT_TRUE(atlas->AddElement("keep", 100, 100));
    EXPECT_FALSE(atlas->AddElement("huge", 1000, 10));
    EXPECT_EQ(atlas->GetElement("huge"), nullptr);
    EXPECT_LE(atlas->w, 256);
    EXPECT_LE(atlas->h, 256);
    ASSERT_NE(atlas->GetElement("keep"), nullptr);
    // Filling the capped atlas: later elements are refused, earlier ones stay.
    int placed = 0;
    // A 256 x 256 area holds at most four 100 x 100 squares and "keep" is one of them, so at most
    // three of these twenty succeed. Each success adds 1.
    for (int i = 0; i < 20; ++i)
        placed += atlas->AddElement("f" + std::to_string(i), 100, 100);
    EXPECT_LT(placed, 20);
    EXPECT_NE(atlas->GetElement("keep"), nullptr);
}

TEST(TSpritePacker, ToStringNamesTheRectangle) {
    TSpritePacker p;
    p.setRect(1, 2, 3, 4);
    EXPECT_EQ(p.toString(), "rect : 1 2 3 4");
}
