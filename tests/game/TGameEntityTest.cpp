/*
 * Checks TGameEntity by itself: the life flag and state bits, the parent lookup, the drag and drop
 * handshake, the drop zone and the timed movement. RecordingEntity stands in as parent, target or
 * moved entity; it logs the calls it overrides and can be told to refuse, so a test reads from the
 * log who was asked, about whom and in what order. Game time comes from ClockTest: the movement
 * tests shift it with Advance and compare against GameTime::MilliSecs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "game/TGameEntity.h"
#include "platform/draw2d/Max2D.h"

namespace {

// A target that records the handshake and refuses what it is told to.
class RecordingEntity : public TGameEntity {
public:
    // Logs before it answers, so a refused request leaves an entry just like a granted one.
    int TryDragEntity(TGameEntity* child) override {
        log.push_back("tryDrag:" + child->name);
        return allowDrag;
    }
    int TryDropEntity(TGameEntity* entity) override {
        log.push_back("tryDrop:" + entity->name);
        if (!allowDrop)
            return 0;
        // Consent is passed on to the base method, which asks this entity's own parent in turn. A
        // refusal above returns before that, so it ends the chain here.
        return TGameEntity::TryDropEntity(entity);
    }
    // Reports the entity as taken, where the base class returns 0. The point is logged as whole
    // numbers, as in "drop:sweet@220,110", so the text can be compared exactly.
    int DropEntity(const Ptr& entity, int x, int y) override {
        log.push_back("drop:" + entity->name + "@" + std::to_string(x) + "," + std::to_string(y));
        return 1;
    }
    int onDropToEntity(const Ptr& target) override {
        log.push_back("arrived:" + target->name);
        return 1;
    }
    // Both answers start as consent; a test sets one to 0 to make this entity refuse.
    int allowDrag = 1;
    int allowDrop = 1;
    std::vector<std::string> log;
};

// The entity must be owned by a shared_ptr, because it is handed on as a parent or as a drop
// target. The name is what identifies it in the log of another entity.
std::shared_ptr<RecordingEntity> Named(const std::string& name) {
    auto e = std::make_shared<RecordingEntity>();
    e->name = name;
    return e;
}

} // namespace

class GameEntityTest : public ClockTest {};

TEST_F(GameEntityTest, ANewEntityIsAliveInNoStateUntilItDies) {
    auto e = std::make_shared<TGameEntity>();
    EXPECT_EQ(e->IsAlive(), 1);
    EXPECT_EQ(e->IsDead(), 0);
    // Ends at bit 30, since bit 31 is the sign bit of a 32-bit int.
    for (int bit = 0; bit < 31; ++bit)
        EXPECT_EQ(e->HasState(1 << bit), 0) << "bit " << bit;
    EXPECT_TRUE(e->IsA("TEntity"));
    // One field drives both answers, so IsAlive and IsDead have to flip together.
    e->alive = 0;
    EXPECT_EQ(e->IsAlive(), 0);
    EXPECT_EQ(e->IsDead(), 1);
}

TEST_F(GameEntityTest, StateBits) {
    struct Case {
        // One shared bit is enough: states 1 with query 3 gives 1. The answer is 1 and not the
        // masked value, so states 5 with query 4 gives 1, not 4. An empty query matches nothing,
        // even against states 7.
        int states, query, expected;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {1, 3, 1}, {2, 3, 1}, {4, 3, 0}, {6, 1, 0}, {7, 0, 0}, {5, 4, 1}};
    TGameEntity e;
    for (const auto& c : cases) {
        e.states = c.states;
        EXPECT_EQ(e.HasState(c.query), c.expected) << c.states << " & " << c.query;
    }
    e.states = 0;
    e.SetState(1 | 4, 1);
    EXPECT_EQ(e.states, 5);
    // Setting adds to the bits already there: 5 | 2 = 7.
    e.SetState(2, 1);
    EXPECT_EQ(e.states, 7);
    // Clearing removes just the named bits: 7 without 3 leaves 4.
    e.SetState(1 | 2, 0);
    EXPECT_EQ(e.states, 4);
    // Clearing a bit that is not set must change nothing; a toggle would turn 4 into 12 here.
    e.SetState(8, 0);
    EXPECT_EQ(e.states, 4);
}

TEST_F(GameEntityTest, ParentEntityOnlyWhenAGameEntity) {
    auto plain = std::make_shared<TEntity>();
    auto game = std::make_shared<TGameEntity>();
    auto child = std::make_shared<TGameEntity>();
    EXPECT_EQ(child->GetParentEntity(), nullptr);
    plain->AddChild(child);
    child->SetParent(plain);
    // A parent that is only a TEntity is reported as no parent at all, so callers have to expect
    // null even for a linked child.
    EXPECT_EQ(child->GetParentEntity(), nullptr);
    child->SetParent(game);
    EXPECT_EQ(child->GetParentEntity(), game);
    // The parent link does not keep the parent alive.
    game.reset();
    EXPECT_EQ(child->GetParentEntity(), nullptr);
}

TEST_F(GameEntityTest, DragAsksTheParentAndSwitchesToScreenCoordinates) {
    auto stack = Named("stack");
    auto sweet = Named("sweet");
    stack->AddChild(sweet);
    sweet->SetParent(stack);
    stack->area.SetXY(100, 50);
    sweet->area.SetXY(10, 5);
    // The parent's 100 plus the child's own 10.
    EXPECT_FLOAT_EQ(sweet->GetScreenX(), 110);

    stack->allowDrag = 0;
    EXPECT_EQ(sweet->TryDrag(), 0);
    stack->allowDrag = 1;
    EXPECT_EQ(sweet->TryDrag(), 1);
    EXPECT_EQ(stack->log, (std::vector<std::string>{"tryDrag:sweet", "tryDrag:sweet"}));

    EXPECT_EQ(sweet->Drag(), 1);
    EXPECT_EQ(sweet->hasEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS), 1);
    EXPECT_EQ(sweet->hasEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENLIMIT), 1);
    // The area still holds 10; with the parent's offset ignored, that number is now read as a
    // screen position. Whoever starts a drag has to set the area in screen coordinates or the
    // entity jumps.
    EXPECT_FLOAT_EQ(sweet->GetScreenX(), 10);
    EXPECT_EQ(sweet->TryDrop(), 1);
    EXPECT_EQ(sweet->Drop(), 1);
    EXPECT_EQ(sweet->hasEntityOption(TRenderableEntity::OPTION_IGNORE_PARENT_SCREENCOORDS |
                                     TRenderableEntity::OPTION_IGNORE_PARENT_SCREENLIMIT),
              0);
    // Drop has taken back both options, so the same 10 counts from the parent again and gives 110.
    EXPECT_FLOAT_EQ(sweet->GetScreenX(), 110);

    auto orphan = std::make_shared<TGameEntity>();
    // With no parent there is nobody to ask, and the drag is allowed.
    EXPECT_EQ(orphan->TryDrag(), 1);
}

// A target inside a container asks the container about itself, not about
// the dropped entity; a container without a parent accepts.
TEST_F(GameEntityTest, DropAsksUpTheChainAboutTheTarget) {
    auto bag = Named("bag");
    auto stack = std::make_shared<TGameEntity>();
    stack->name = "stack";
    bag->AddChild(stack);
    stack->SetParent(bag);
    auto sweet = Named("sweet");

    EXPECT_EQ(stack->TryDropEntity(sweet.get()), 1);
    EXPECT_EQ(bag->log, (std::vector<std::string>{"tryDrop:stack"}));
    bag->allowDrop = 0;
    // The refusal of the bag comes back through the stack as the stack's own answer.
    EXPECT_EQ(stack->TryDropEntity(sweet.get()), 0);

    // The parent is a plain game entity without a parent of its own.
    auto top = std::make_shared<TGameEntity>();
    auto inner = std::make_shared<TGameEntity>();
    top->AddChild(inner);
    inner->SetParent(top);
    // The question ends at top, which has no parent and so answers 1.
    EXPECT_EQ(inner->TryDropEntity(sweet.get()), 1);
}

TEST_F(GameEntityTest, DefaultTargetTakesNothingAndNotificationsSucceed) {
    auto target = std::make_shared<TGameEntity>();
    auto moved = std::make_shared<TGameEntity>();
    EXPECT_EQ(target->TryDragEntity(moved.get()), 1);
    EXPECT_EQ(target->DragEntity(moved.get()), 1);
    // The base class agrees to be asked but takes nothing, so a type that wants to keep dropped
    // entities must override DropEntity and return nonzero.
    EXPECT_EQ(target->DropEntity(moved, 5, 5), 0);
    EXPECT_EQ(moved->onDropToEntity(target), 1);
    EXPECT_EQ(moved->onDragFromEntity(target), 1);
}

// The arrival order the game uses: the moved entity hears first, then the
// target takes it with the screen point of its centre.
TEST_F(GameEntityTest, ArrivalNotifiesTheMovedEntityThenTheTarget) {
    auto child = Named("child");
    auto sweet = Named("sweet");
    sweet->area.SetXY(200, 100);
    sweet->area.SetWH(40, 20);
    std::vector<std::string> order;
    ASSERT_EQ(child->TryDropEntity(sweet.get()), 1);
    sweet->onDropToEntity(child);
    const auto r = sweet->GetScreenRect();
    // The sweet has no parent, so its area is its screen rectangle: 200 + 40 / 2 = 220 and 100 +
    // 20 / 2 = 110.
    child->DropEntity(sweet, static_cast<int>(r->GetXCenter()), static_cast<int>(r->GetYCenter()));
    EXPECT_EQ(sweet->log, (std::vector<std::string>{"arrived:child"}));
    EXPECT_EQ(child->log, (std::vector<std::string>{"tryDrop:sweet", "drop:sweet@220,110"}));
}

TEST_F(GameEntityTest, DropZoneIsTheScreenRectangle) {
    auto parent = std::make_shared<TGameEntity>();
    auto e = std::make_shared<TGameEntity>();
    parent->area.SetXY(30, 40);
    parent->area.SetWH(500, 500);
    parent->AddChild(e);
    e->SetParent(parent);
    e->area.SetXY(5, 6);
    e->area.SetWH(70, 80);
    // The position includes the parent's offset, 30 + 5 and 40 + 6, while the size stays the
    // entity's own 70 by 80.
    const auto zone = e->GetDropZone();
    EXPECT_FLOAT_EQ(zone->GetX(), 35);
    EXPECT_FLOAT_EQ(zone->GetY(), 46);
    EXPECT_FLOAT_EQ(zone->GetW(), 70);
    EXPECT_FLOAT_EQ(zone->GetH(), 80);
}

TEST_F(GameEntityTest, MovementStartRecordsTimeStartAndTarget) {
    auto e = std::make_shared<TGameEntity>();
    e->area.SetXY(12, 34);
    // Moves the clock after the entity was made, so a start time taken at construction would not
    // pass.
    Advance(250);
    auto target = TVec2D::Create(300, 400);
    e->StartAutoMovementToPosition(target);
    EXPECT_EQ(e->anim_startTime, GameTime::MilliSecs());
    EXPECT_FLOAT_EQ(e->anim_startPosition.x, 12);
    EXPECT_FLOAT_EQ(e->anim_startPosition.y, 34);
    // The end is the caller's vector; the start is a copy.
    EXPECT_EQ(e->anim_endPosition, target);
    e->area.SetXY(0, 0);
    EXPECT_FLOAT_EQ(e->anim_startPosition.x, 12);
    // Puts the entity on the end position at once; no game time has passed since the start.
    e->FinishAutoMovement();
    EXPECT_FLOAT_EQ(e->area.GetX(), 300);
    EXPECT_FLOAT_EQ(e->area.GetY(), 400);
}

TEST_F(GameEntityTest, NullTargetMeansTheOrigin) {
    auto e = std::make_shared<TGameEntity>();
    e->area.SetXY(80, 90);
    e->StartAutoMovementToPosition(nullptr);
    // Null is replaced by a real vector, so the code that finishes the movement has an end
    // position to read.
    ASSERT_NE(e->anim_endPosition, nullptr);
    e->FinishAutoMovement();
    EXPECT_FLOAT_EQ(e->area.GetX(), 0);
    EXPECT_FLOAT_EQ(e->area.GetY(), 0);
}

// Without a window there is no diagonal to divide by: the move is immediate
// rather than infinite or NaN.
TEST_F(GameEntityTest, NoWindowMeansImmediateArrival) {
    // The window belongs to the whole process, so another test may have left one open, and the
    // duration would then not be zero.
    if (max2d::CurrentGraphics())
        GTEST_SKIP() << "a window is open in this process";
    auto e = std::make_shared<TGameEntity>();
    EXPECT_FLOAT_EQ(e->CalculateMovementDuration(TVec2D(1000, 1000)), 0.0f);
    e->StartAutoMovementToPosition(TVec2D::Create(1000, 1000));
    EXPECT_EQ(e->anim_duration, 0);
    // A duration of 0 counts as arrived, although no time has passed since the start.
    EXPECT_FLOAT_EQ(e->GetAutoMovementProgress(), 1.0f);
}

TEST_F(GameEntityTest, ProgressFollowsGameTime) {
    auto e = std::make_shared<TGameEntity>();
    // The fields are set by hand because StartAutoMovementToPosition would work out its own
    // duration.
    e->anim_startTime = GameTime::MilliSecs();
    e->anim_duration = 200;
    struct Step {
        // Advances add up: the elapsed times are 0, 50, 150, 200 and 700 of 200 ms. The last would
        // be 3.5 and is held at 1.
        int advance;
        float progress;
    } steps[] = {{0, 0.0f}, {50, 0.25f}, {100, 0.75f}, {50, 1.0f}, {500, 1.0f}};
    for (const auto& s : steps) {
        Advance(s.advance);
        EXPECT_FLOAT_EQ(e->GetAutoMovementProgress(), s.progress);
    }
}
