/*
 * Checks the lookups that turn a sweet's id into its key, title and sprite name, and the ordered
 * array that holds sweets. Two helpers make a sweet from an id and flatten an array to its ids, so
 * a whole order compares at once. The array tests work on one array step by step, so each
 * expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/TSweet.h"
#include "game/TSweetStackArray.h"
#include "game/TSweetTypes.h"

TEST(TSweetTypesTest, KindsKeysAndTitles) {
    // Ids 1 to 8 have a kind. Those on either side, including 0 and negative ones, must fall back
    // to "none" and empty texts instead of reading outside a table.
    struct Case {
        int id;
        const char* key;
        const char* title;
        // The number in the sprite name does not follow the id: id 2 uses sweet_5, so it has to be
        // looked up, not computed.
        const char* sprite;
    } cases[] = {
        {-1, "none", "", ""},
        {0, "none", "", ""},
        {1, "lollipop_blue_boodle", "Blue Boodle", "sweet_1"},
        {2, "lollipop_red_raspberry", "Red Raspberry", "sweet_5"},
        {3, "candy_honey_hunger", "Honey Hunger", "sweet_4"},
        {4, "chocolatebar_green_forest_hazelnut", "Green Forest Hazelnut", "sweet_7"},
        {5, "candy_pink_pomelo", "Pink Pomelo", "sweet_3"},
        {6, "chocolatebar_blue_nougat_bam", "Blue Nougat Bam", "sweet_2"},
        {7, "candy_purple_princess", "Purple Princess", "sweet_6"},
        {8, "chocolatebar_banana_bugaboo", "Banana Bugaboo", "sweet_8"},
        {9, "none", "", ""},
        {99, "none", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TSweetTypes::GetAsString(c.id), c.key) << c.id;
        EXPECT_EQ(TSweetTypes::GetTitle(c.id), c.title) << c.id;
        EXPECT_EQ(TSweetTypes::GetSpriteName(c.id), c.sprite) << c.id;
    }
    EXPECT_EQ(TSweetTypes::count, 9);
    EXPECT_EQ(TSweetTypes::GetSweetSprite(0), nullptr);
    EXPECT_EQ(TSweetTypes::GetSweetSprite(9), nullptr);
}

TEST(TSweetTypesTest, IndexConversions) {
    // Both conversions lift negatives to 0. They differ above 9: GetAtIndex passes 12 through,
    // GetIndex turns it into 0. 9 itself is kept by both.
    struct Case {
        int in, atIndex, index;
    } cases[] = {{-3, 0, 0}, {0, 0, 0}, {1, 1, 1}, {8, 8, 8}, {9, 9, 9}, {10, 10, 0}, {12, 12, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TSweetTypes::GetAtIndex(c.in), c.atIndex) << c.in;
        EXPECT_EQ(TSweetTypes::GetIndex(c.in), c.index) << c.in;
    }
}

namespace {

std::shared_ptr<TSweet> Sweet(int id) {
    auto s = std::make_shared<TSweet>();
    s->sweetID = id;
    return s;
}

std::vector<int> Ids(const TSweetStackArray& a) {
    std::vector<int> ids;
    // An empty slot becomes -1, which keeps it apart from a sweet whose id is 0.
    for (const auto& s : a.sweets)
        ids.push_back(s ? s->sweetID : -1);
    return ids;
}

} // namespace

TEST(TSweetStackArrayTest, InsertsAtTheFrontTheMiddleAndTheEnd) {
    TSweetStackArray a;
    EXPECT_EQ(a.AddSweetLast(Sweet(1)), 1);
    a.AddSweetLast(Sweet(2));
    a.AddSweet(Sweet(3), 0);
    // A negative position counts as the front, giving 4, 3, 1, 2. Inserting 5 at index 2 then
    // pushes 1 and 2 back: 4, 3, 5, 1, 2.
    a.AddSweet(Sweet(4), -5);
    a.AddSweet(Sweet(5), 2);
    a.AddSweet(Sweet(6), a.GetCount());
    // Beyond the count: appended, never out of bounds.
    a.AddSweet(Sweet(7), 100);
    a.AddSweetFirst(Sweet(8));
    EXPECT_EQ(Ids(a), (std::vector<int>{8, 4, 3, 5, 1, 2, 6, 7}));
    EXPECT_EQ(a.GetFirstSweet()->sweetID, 8);
    EXPECT_EQ(a.GetLastSweet()->sweetID, 7);
    a.Reset();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetFirstSweet(), nullptr);
    EXPECT_EQ(a.GetLastSweet(), nullptr);
}

TEST(TSweetStackArrayTest, LooksUpAndRemovesByIndex) {
    TSweetStackArray a;
    a.AddSweetLast(Sweet(2));
    // A null entry is stored and takes up index 1, so the search by id has to step over it without
    // dereferencing it.
    a.AddSweetLast(nullptr);
    a.AddSweetLast(Sweet(5));
    a.AddSweetLast(Sweet(5));
    a.AddSweetLast(Sweet(0));

    struct Lookup {
        // With two sweets of id 5, at 2 and 3, the first one is found. 0 is searched like other
        // ids, and an absent id gives -1.
        int id, index;
    } lookups[] = {{2, 0}, {5, 2}, {0, 4}, {7, -1}};
    for (const auto& l : lookups) {
        EXPECT_EQ(a.GetIndexBySweetID(l.id), l.index) << l.id;
        EXPECT_EQ(a.HasSweetBySweetID(l.id), l.index >= 0 ? 1 : 0) << l.id;
    }
    for (int i : {-1, 5, 99})
        EXPECT_EQ(a.GetSweetByIndex(i), nullptr) << i;

    // Comparing pointers proves that the second 5 went. The ids alone would read the same if the
    // one at index 2 had been removed.
    const auto third = a.GetSweetByIndex(3);
    EXPECT_EQ(a.RemoveSweetByIndex(3), third);
    EXPECT_EQ(a.RemoveSweetByIndex(7), nullptr);
    EXPECT_EQ(a.RemoveSweetByIndex(-1), nullptr);
    EXPECT_EQ(Ids(a), (std::vector<int>{2, -1, 5, 0}));
    EXPECT_EQ(a.RemoveFirstSweet()->sweetID, 2);
    EXPECT_EQ(a.RemoveLastSweet()->sweetID, 0);
    EXPECT_EQ(Ids(a), (std::vector<int>{-1, 5}));

    // Removing the only sweet must leave a usable empty array, on which each kind of removal
    // returns null.
    TSweetStackArray one;
    one.AddSweetLast(Sweet(1));
    EXPECT_NE(one.RemoveSweetByIndex(0), nullptr);
    EXPECT_EQ(one.GetCount(), 0);
    EXPECT_EQ(one.RemoveSweetByIndex(0), nullptr);
    EXPECT_EQ(one.RemoveFirstSweet(), nullptr);
    EXPECT_EQ(one.RemoveLastSweet(), nullptr);
}
