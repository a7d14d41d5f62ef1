/*
 * Checks an entity tree through its public surface: ids and GUID texts, screen positions and sizes
 * worked out from the parent chain, child lists, and the order of drawing and updating. Geometry
 * tests build small trees with Make and read the getters, while order tests hang TRecordingEntity
 * objects under a root and compare the text log they write. Entities that join a tree are held by
 * shared_ptr, and the child's link back to its parent does not own the parent. Numeric cases sit
 * in tables, so a new edge case is one more row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/TEntity.h"
#include "screens/TRenderableEntity.h"

namespace {

using Ptr = std::shared_ptr<TRenderableEntity>;

// Position is relative to the parent, so a test states plain offsets and reads the summed values
// back from the screen getters.
Ptr Make(float x, float y, float w, float h) {
    auto e = std::make_shared<TRenderableEntity>();
    e->SetPosition(x, y);
    e->SetSize(w, h);
    return e;
}

// Records where it was asked to draw, so offsets and order can be checked.
class TRecordingEntity : public TRenderableEntity {
public:
    // The log is borrowed, not owned, so the vector has to outlive the entity. Several entities
    // share one log, which is what makes their relative order visible.
    explicit TRecordingEntity(std::vector<std::string>* log, std::string tag)
        : log(log), tag(std::move(tag)) {}
    // Coordinates are cut to whole numbers to keep the expected texts short, and "+a" is added
    // when the alignment is not null. The entry is written before the base call, so a parent would
    // appear ahead of the children drawn from there.
    void Render(float x, float y, const AlignRef& alignment) override {
        log->push_back(tag + "@" + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)) + (alignment ? "+a" : ""));
        TRenderableEntity::Render(x, y, alignment);
    }
    void Update() override {
        log->push_back("update " + tag);
        TRenderableEntity::Update();
    }
    std::vector<std::string>* log;
    std::string tag;
};

// Ids come from one counter shared by all entity types, so a and b must be created back to back:
// an entity made in between would break the +1.
TEST(TEntityBaseTest, IdsAreConsecutiveAndGuidStartsWithTheBaseText) {
    TRenderableEntity a;
    TEntity b;
    EXPECT_EQ(b.GetID(), a.GetID() + 1);
    EXPECT_EQ(TEntityBase::GetLastID(), b.GetID());
    // Whatever the type, the constructor could only use the base generator.
    EXPECT_EQ(a.GetGUID(), "entitybase-" + std::to_string(a.GetID()));
    EXPECT_EQ(b.GetGUID(), "entitybase-" + std::to_string(b.GetID()));
}

// Setting an empty text makes GetGUID build one from the type's own prefix and the id. This
// differs from the text left by construction, which has the base prefix even for derived types.
TEST(TEntityBaseTest, EmptyGuidGivesTheTypeSpecificText) {
    TEntityBase base;
    TRenderableEntity renderable;
    TEntity entity;
    struct Case {
        TEntityBase* e;
        std::string prefix;
    } cases[] = {{&base, "entitybase-"}, {&renderable, "renderableentity-"}, {&entity, "entity-"}};
    for (auto& c : cases) {
        c.e->SetGUID("");
        EXPECT_EQ(c.e->GetGUID(), c.prefix + std::to_string(c.e->GetID()));
        c.e->SetGUID("custom");
        EXPECT_EQ(c.e->GetGUID(), "custom");
        // An emptied text is generated again on the next read.
        c.e->GUID.clear();
        EXPECT_EQ(c.e->GetGUID(), c.prefix + std::to_string(c.e->GetID()));
    }
}

TEST(TRenderableEntityTest, DefaultsAndNames) {
    TRenderableEntity r;
    TEntity e;
    EXPECT_EQ(r.ToString(), "TRenderableEntity");
    EXPECT_EQ(e.ToString(), "TEntity");
    EXPECT_EQ(r.IsVisible(), 1);
    EXPECT_EQ(r.HasSize(), 0);
    EXPECT_EQ(r.GetParent(), nullptr);
}

// Positions add up along the chain: parent is at 60 + 40 = 100 and 150 + 50 = 200, child at 100 +
// 10 = 110 and 200 + 5 = 205.
TEST(TRenderableEntityTest, ScreenPositionFollowsTheParentUnlessAbsolute) {
    auto grand = Make(60, 150, 500, 500);
    auto parent = Make(40, 50, 300, 300);
    auto child = Make(10, 5, 20, 20);
    grand->AddChild(parent);
    parent->AddChild(child);
    EXPECT_FLOAT_EQ(parent->GetScreenX(), 100);
    EXPECT_FLOAT_EQ(parent->GetScreenY(), 200);
    EXPECT_FLOAT_EQ(child->GetScreenX(), 110);
    EXPECT_FLOAT_EQ(child->GetScreenY(), 205);
    auto pos = child->GetScreenPos();
    EXPECT_FLOAT_EQ(pos->x, 110);
    EXPECT_FLOAT_EQ(pos->y, 205);

    // With this option the child's own 10, 5 is its screen position. Passing 0 as the second
    // argument takes the option away again, and the sum of 110 returns.
    child->setEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS, 1);
    EXPECT_EQ(child->hasEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS), 1);
    EXPECT_FLOAT_EQ(child->GetScreenX(), 10);
    EXPECT_FLOAT_EQ(child->GetScreenY(), 5);
    child->setEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS, 0);
    EXPECT_FLOAT_EQ(child->GetScreenX(), 110);
}

// The visible width is what remains between the child's left edge and the parent's right edge: 100
// - 80 = 20 in the second row. A parent of negative width sets no limit, so the child keeps its
// 50. In the last row the parent ends at 100.5 and the child starts at 11.2, leaving 89.3, which
// is cut to 89.
TEST(TRenderableEntityTest, ScreenWidthIsClippedToTheParent) {
    struct Case {
        const char* what;
        float parentX, parentW, childX, childW;
        int options;
        float expected;
    } cases[] = {
        {"inside", 0, 100, 10, 50, 0, 50},
        {"clipped at the right edge", 0, 100, 80, 50, 0, 20},
        {"ignores the limit", 0, 100, 80, 50, TRenderableEntity::OPTION_IGNORE_PARENT_SCREENLIMIT, 50},
        {"entirely outside", 0, 100, 150, 50, 0, 0},
        {"negative own width", 0, 100, 10, -5, 0, 0},
        {"parent of negative width", 0, -1, 80, 50, 0, 50},
        {"truncated to whole units", 0.5f, 100, 10.7f, 200, 0, 89},
    };
    for (const auto& c : cases) {
        auto parent = Make(c.parentX, 0, c.parentW, 100);
        auto child = Make(c.childX, 0, c.childW, 10);
        child->setEntityOption(c.options, 1);
        parent->AddChild(child);
        EXPECT_FLOAT_EQ(child->GetScreenWidth(), c.expected) << c.what;
    }
}

// The limit is the parent's clipped height, not its own one. Middle spans 50 to 250 by itself but
// ends at 100 inside outer, so inner at 80 gets 20; measured against the unclipped 250 it would
// keep its full 100.
TEST(TRenderableEntityTest, ScreenHeightIsClippedRecursively) {
    auto outer = Make(0, 0, 100, 100);
    auto middle = Make(0, 50, 100, 200); // clipped to 50 by outer
    auto inner = Make(0, 30, 10, 100);   // at 80, clipped to 20 by middle
    outer->AddChild(middle);
    middle->AddChild(inner);
    EXPECT_FLOAT_EQ(middle->GetScreenHeight(), 50);
    EXPECT_FLOAT_EQ(inner->GetScreenHeight(), 20);
    auto box = inner->GetBoundingBox();
    EXPECT_FLOAT_EQ(box->position.y, 80);
    EXPECT_FLOAT_EQ(box->dimension.y, 20);
    // Without a parent a negative size reads as 0.
    EXPECT_FLOAT_EQ(Make(0, 0, -4, -4)->GetScreenHeight(), 0);
}

// Index 0 puts c in front of a, and the list order decides both drawing and updating. The offset
// belongs to the child's place in the list and is added to the coordinates passed down: 100 + 7
// and 200 + 9 for b. A null child is ignored, so the count stays at 3.
TEST(TRenderableEntityTest, AddChildHonoursIndexAndOffset) {
    std::vector<std::string> log;
    auto root = std::make_shared<TRenderableEntity>();
    auto a = std::make_shared<TRecordingEntity>(&log, "a");
    auto b = std::make_shared<TRecordingEntity>(&log, "b");
    auto c = std::make_shared<TRecordingEntity>(&log, "c");
    auto off = std::make_shared<TVec2D>();
    off->x = 7;
    off->y = 9;
    root->AddChild(a);
    root->AddChild(b, off, 5); // beyond the end: appended
    root->AddChild(c, nullptr, 0);
    root->AddChild(nullptr);
    ASSERT_EQ(root->GetChildCount(), 3);
    root->Render(100, 200, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c@100,200", "a@100,200", "b@107,209"}));
    EXPECT_EQ(b->GetParent(), root);

    log.clear();
    root->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"update c", "update a", "update b"}));
}

TEST(TRenderableEntityTest, AlignmentIsPassedDownToChildren) {
    std::vector<std::string> log;
    auto root = std::make_shared<TRenderableEntity>();
    auto a = std::make_shared<TRecordingEntity>(&log, "a");
    root->AddChild(a);
    root->Render(0, 0, std::make_shared<TVec2D>());
    EXPECT_EQ(log, (std::vector<std::string>{"a@0,0+a"}));
}

// The same child may be in the list twice. Removing it has to take out both entries together with
// their offsets, because childOffsets runs parallel to childEntities and a leftover would shift
// the offsets of later children.
TEST(TRenderableEntityTest, RemoveChildRemovesEveryOccurrence) {
    auto root = std::make_shared<TRenderableEntity>();
    auto c = std::make_shared<TRenderableEntity>();
    auto other = std::make_shared<TRenderableEntity>();
    root->AddChild(c, nullptr, -1);
    root->AddChild(other);
    root->AddChild(c, nullptr, -1);
    ASSERT_EQ(root->GetChildCount(), 3);
    root->RemoveChild(c);
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->childEntities[0], other);
    EXPECT_EQ(root->childOffsets.size(), 1u);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(other->GetParent(), root);
}

// A negative index means the last child, and an index equal to the count is already out of range.
// The result is 1 if a child was removed and 0 if not, and a failed call leaves the list as it
// was.
TEST(TRenderableEntityTest, RemoveChildAtIndex) {
    struct Case {
        int children, index, result, left;
    } cases[] = {{0, 0, 0, 0}, {0, -1, 0, 0}, {3, -1, 1, 2}, {3, 0, 1, 2},
                 {3, 2, 1, 2}, {3, 3, 0, 3},  {3, 10, 0, 3}};
    for (const auto& c : cases) {
        auto root = std::make_shared<TRenderableEntity>();
        std::vector<Ptr> kids;
        for (int i = 0; i < c.children; ++i) {
            kids.push_back(std::make_shared<TRenderableEntity>());
            root->AddChild(kids.back());
        }
        EXPECT_EQ(root->RemoveChildAtIndex(c.index), c.result) << c.children << " " << c.index;
        EXPECT_EQ(root->GetChildCount(), c.left);
        EXPECT_EQ(root->childOffsets.size(), static_cast<size_t>(c.left));
        if (c.result) {
            // Repeats the index rule for the check: -1 with three children stands for kids[2].
            const int removed = c.index < 0 ? c.children - 1 : c.index;
            EXPECT_EQ(kids[removed]->GetParent(), nullptr);
        }
    }
}

// The inner block holds the sole owner of the parent. When it ends, the parent is destroyed
// although the child still exists, so GetParent gives null and the child's screen position falls
// back to its own 0.
TEST(TRenderableEntityTest, ChildDoesNotKeepItsParentAlive) {
    auto child = std::make_shared<TRenderableEntity>();
    {
        auto parent = Make(100, 100, 10, 10);
        parent->AddChild(child);
        EXPECT_FLOAT_EQ(child->GetScreenX(), 100);
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(child->GetScreenX(), 0);
}

// Render receives 0,0 and not the requested 500,300, so the target does not travel through the
// offset arguments. Afterwards the entity must be back at 12,34, or one such draw would move it
// for good.
TEST(TRenderableEntityTest, RenderAtRestoresThePosition) {
    std::vector<std::string> log;
    auto e = std::make_shared<TRecordingEntity>(&log, "e");
    e->SetPosition(12, 34);
    e->RenderAt(500, 300, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"e@0,0"}));
    EXPECT_FLOAT_EQ(e->area.position.x, 12);
    EXPECT_FLOAT_EQ(e->area.position.y, 34);
}

// Edges that merely touch do not count. A 5 wide box at -5 ends exactly at 0 and misses a, while a
// 6 wide one reaches 1 and overlaps.
TEST(TRenderableEntityTest, OverlapsNeedsInteriorsToIntersect) {
    auto a = Make(0, 0, 10, 10);
    struct Case {
        float x, y, w, h;
        int expected;
    } cases[] = {{5, 5, 10, 10, 1}, {10, 0, 5, 5, 0}, {0, 10, 5, 5, 0}, {-5, -5, 5, 5, 0}, {-5, -5, 6, 6, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(a->Overlaps(Make(c.x, c.y, c.w, c.h)), c.expected) << c.x << "," << c.y;
    // An empty pointer is accepted and counts as no overlap.
    EXPECT_EQ(a->Overlaps(Ptr()), 0);
}

} // namespace
