#pragma once
// A game that answers drop-target questions as a test tells it, and stand-ins
// for a stack and a child that record what reaches them.
#include <memory>
#include <string>
#include <vector>

#include "game/TGameBase.h"
#include "game/TGameEntity.h"
#include "game/TSweet.h"

class TestGame : public TGameBase {
public:
    std::shared_ptr<TGameEntity> FindDropSweetTarget(TGameEntity* sweet) override {
        asked.push_back(sweet);
        return dropTarget;
    }
    std::shared_ptr<TGameEntity> dropTarget;
    std::vector<TGameEntity*> asked;
};

// Records drops; accepts when `accept` is set.
class TestTarget : public TGameEntity {
public:
    int TryDropEntity(TGameEntity* entity) override {
        (void)entity;
        return accept;
    }
    int DropEntity(const Ptr& entity, int x, int y) override {
        drops.push_back({entity, x, y});
        if (auto sweet = std::dynamic_pointer_cast<TSweet>(entity))
            sweet->Revive();
        return 1;
    }
    struct Drop {
        Ptr entity;
        int x, y;
    };
    int accept = 1;
    std::vector<Drop> drops;
};

// Typed as a stack, so sweets recognise it as a home.
class TestStack : public TestTarget {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo info("TSweetStack", &TGameEntity::TypeInfo());
        return info;
    }
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
};

// Installs the game for one test and puts the do-nothing one back.
struct GameScope {
    GameScope() : game(std::make_shared<TestGame>()) { TGameBase::SetInstance(game); }
    ~GameScope() { TGameBase::SetInstance(nullptr); }
    std::shared_ptr<TestGame> game;
};
