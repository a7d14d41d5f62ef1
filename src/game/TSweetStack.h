#pragma once
// One production slot of the bag: makes sweets of one kind over game time,
// keeps up to three ready, and takes sweets back that fly home.
#include <cstdint>
#include <memory>

#include "base/TColor.h"
#include "game/TGameEntity.h"
#include "game/TSweetStackArray.h"

class TSweet;

class TSweetStack : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TSweetStack>;

    // Nominal production time of a sweet before the stack speeds up.
    static constexpr int SWEET_PRODUCTION_DURATION = 5000;

    TSweetStack();

    // Stores the kind, sizes the stack 100 x 80 and resets it.
    virtual TSweetStack& Initialize(int sweetID);
    // Back to one ready sweet and one in production.
    virtual void Reset();
    virtual int ReachedAvailableLimit() const;
    virtual int CanRunProduction() const;
    // 2.5 % faster per sweet produced since the reset, down to half.
    virtual float GetSweetProductionDurationMod() const;
    // 0 for a null sweet.
    virtual float GetSweetProductionDuration(const TSweet* sweet) const;
    // 0..1 for the sweet in production; 0 when there is none.
    virtual float GetProductionProgress() const;
    virtual void CreateNextSweet();
    virtual void UpdateSweetProduction();
    virtual void FinishSweetProduction(int createNext);

    std::string GenerateGUID() const override;
    int TryDropEntity(TGameEntity* entity) override;
    int DropEntity(const TGameEntity::Ptr& entity, int x, int y) override;
    std::shared_ptr<TRectangle> GetDropZone() const override;
    void Update() override;
    void Render(float x, float y, const AlignRef& alignment = nullptr) override;

    int sweetID = 0;
    TSweetStackArray availableSweets;
    TSweetStackArray nextSweets;
    int producedSweets = 0;
    int maxAvailableAmount = 3;
    int64_t lastSweetProductionTime = 0;

private:
    // The pocket's tint of the kind it was made for, so a frame allocates
    // no colour.
    int _slotColorKind = -1;
    TColor _slotColor;
};
