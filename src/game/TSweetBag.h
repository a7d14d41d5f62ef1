#pragma once
// The row of sweet stacks at the top of the play screen, framed by the bag's
// left end, a centre piece per stack and its right end.
#include <memory>
#include <vector>

#include "game/TGameEntity.h"

class TSweetStack;

class TSweetBag : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TSweetBag>;
    using StackPtr = std::shared_ptr<TSweetStack>;

    static constexpr float END_WIDTH = 30.0f;
    static constexpr float STACK_SPACING = 20.0f;
    static constexpr float STACK_Y = 18.0f;
    static constexpr float HEIGHT = 110.0f;

    TSweetBag();

    // One stack per kind, left to right; the bag is sized to hold them.
    virtual TSweetBag& Initialize(const std::vector<int>& sweetIDs);
    virtual void Reset();
    // Every entry becomes null; the array keeps its length.
    virtual void RemoveAllSweetStacks();

    void Update() override;
    void Render(float x, float y, const AlignRef& alignment = nullptr) override;

    int slots = 3;
    std::vector<StackPtr> sweetStacks;
};
