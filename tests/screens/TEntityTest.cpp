/*
 * Checks how entities move on a fixed time step, how their speed factor is chosen, and how a layer
 * stores and draws them. An update moves an entity by its velocity times its delta time, which is
 * 1/30 s multiplied by the speed factor, and also updates its children. A layer keeps entities by
 * name without regard to case and passes its render position on to the visible ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TDeltaTimer.h"
#include "screens/TEntity.h"
#include "screens/TLayer.h"

namespace {

class TEntityTest : public ::testing::Test {
protected:
    // The timer is shared by the whole program, so the fixture sets its 30 steps per second before
    // each test.
    void SetUp() override { TDeltaTimer::GetInstance().Init(30, 30, 60); }
    // The global factor outlives a test; without the reset, later entities would move at the wrong
    // speed.
    void TearDown() override { TEntity::SetGlobalWorldSpeedFactor(1.0f); }
};

// Supplies its own speed factor, as slowed-down game objects do.
class TSlowEntity : public TEntity {
public:
    // The 1 makes the factor below count, but only while the entity's own worldSpeedFactor is
    // negative.
    int HasCustomSpeedFactorFunc() const override { return 1; }
    float RunCustomSpeedFactorFunc() override { return 0.5f; }
};

TEST_F(TEntityTest, MovesByVelocityTimesTheFixedStep) {
    auto e = std::make_shared<TEntity>();
    e->SetPosition(100, 50);
    e->SetVelocity(30, -60);
    e->Update();
    // One step: 100 + 30 / 30 = 101 and 50 - 60 / 30 = 48, while oldPosition keeps the place
    // before the move.
    EXPECT_NEAR(e->area.position.x, 101, 1e-4);
    EXPECT_NEAR(e->area.position.y, 48, 1e-4);
    EXPECT_FLOAT_EQ(e->oldPosition.x, 100);
    EXPECT_FLOAT_EQ(e->oldPosition.y, 50);
    // 30 steps make one second of travel.
    for (int i = 0; i < 29; ++i)
        e->Update();
    // The tolerance is wider here because the rounding of thirty steps adds up.
    EXPECT_NEAR(e->area.position.x, 130, 1e-3);
    EXPECT_NEAR(e->area.position.y, -10, 1e-3);
}

TEST_F(TEntityTest, SpeedFactorChoice) {
    // An own factor of 0 or more wins, then the custom function, then the global factor. A
    // negative own factor means that none is set, so 0 is a real value and stops the entity.
    struct Case {
        const char* what;
        float own;
        bool custom;
        float global;
        float expected;
    } cases[] = {
        {"global applies by default", -1, false, 1.0f, 1.0f},
        {"global factor", -1, false, 2.0f, 2.0f},
        {"own factor wins", 0.25f, true, 2.0f, 0.25f},
        {"own factor 0 stops the entity", 0.0f, false, 2.0f, 0.0f},
        {"custom beats global", -3, true, 2.0f, 0.5f},
    };
    for (const auto& c : cases) {
        TEntity::SetGlobalWorldSpeedFactor(c.global);
        std::shared_ptr<TEntity> e = c.custom ? std::make_shared<TSlowEntity>() : std::make_shared<TEntity>();
        e->worldSpeedFactor = c.own;
        EXPECT_FLOAT_EQ(e->GetWorldSpeedFactor(), c.expected) << c.what;
        EXPECT_NEAR(e->GetDeltaTime(), c.expected / 30.0f, 1e-6) << c.what;
    }
}

TEST_F(TEntityTest, SpeedIsTheVelocityLength) {
    TEntity e;
    EXPECT_FLOAT_EQ(e.GetSpeed(), 0);
    e.SetVelocity(3, 4);
    EXPECT_FLOAT_EQ(e.GetSpeed(), 5);
    // GetVelocity returns a reference, so this changes the entity itself, and the length becomes
    // 4.
    e.GetVelocity().x = 0;
    EXPECT_FLOAT_EQ(e.GetSpeed(), 4);
}

TEST_F(TEntityTest, ChildrenUpdateBeforeTheParentMoves) {
    auto parent = std::make_shared<TEntity>();
    auto child = std::make_shared<TEntity>();
    parent->AddChild(child);
    parent->SetVelocity(30, 0);
    child->SetVelocity(0, 30);
    parent->Update();
    EXPECT_NEAR(parent->area.position.x, 1, 1e-5);
    EXPECT_NEAR(child->area.position.y, 1, 1e-5);
    // The child moves only downwards by itself, so this 1 comes from the parent's step.
    EXPECT_NEAR(child->GetScreenX(), 1, 1e-5);
}

TEST(TLayerTest, EntitiesByNameWithoutRegardToCase) {
    TLayer layer("front", 2);
    auto a = std::make_shared<TEntity>();
    a->name = "Witch";
    auto b = std::make_shared<TEntity>();
    b->name = "WITCH";
    layer.AddEntity(a);
    EXPECT_EQ(layer.GetEntity("witch"), a);
    // Both names give the same key, so the second entity replaces the first and the size stays 1.
    layer.AddEntity(b);
    EXPECT_EQ(layer.GetEntity("Witch"), b);
    EXPECT_EQ(layer.entities.size(), 1u);
    EXPECT_EQ(layer.GetEntity("mummy"), nullptr);
    // A null entity is ignored.
    layer.AddEntity(nullptr);
    EXPECT_EQ(layer.entities.size(), 1u);
}

// Notes where it was drawn.
class TNamedEntity : public TEntity {
public:
    // The log is not owned and must outlive the entity.
    explicit TNamedEntity(std::vector<std::string>* log) : log(log) {}
    void Render(float x, float y, const AlignRef&) override {
        log->push_back(name + "@" + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    }
    std::vector<std::string>* log;
};

TEST(TLayerTest, RendersVisibleEntitiesInNameOrder) {
    std::vector<std::string> log;
    TLayer layer("middle", 0);
    // Added out of order, so the log shows that drawing follows the names and not the order of
    // adding.
    for (const char* n : {"b", "A", "c", "hidden"}) {
        auto e = std::make_shared<TNamedEntity>(&log);
        e->name = n;
        e->SetVisible(std::string(n) != "hidden");
        layer.AddEntity(e);
    }
    layer.Render(5, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"A@5,7", "b@5,7", "c@5,7"}));
}

} // namespace
