#pragma once
// Base of everything that takes part in play (sweets, stacks, the bag,
// children at the door, floating texts): state bits, an alive flag, an
// animated move to a target whose duration follows from the distance, and the
// drag-and-drop handshake between entities.
#include <cstdint>
#include <memory>

#include "base/TRectangle.h"
#include "base/TVec2D.h"
#include "screens/TEntity.h"

class TGameEntity : public TEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TGameEntity>;

    TGameEntity();

    // 1 when any of the given bits is set.
    virtual int HasState(int state) const;
    virtual void SetState(int state, int enable);
    // The parent when it is a game entity, else null.
    virtual Ptr GetParentEntity() const;

    // A null position means the screen origin.
    virtual void StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position);
    virtual void FinishAutoMovement();

    // The moved entity's side of dragging: may it be picked up, pick it up,
    // may it be put down, put it down.
    virtual int TryDrag();
    virtual int Drag();
    virtual int TryDrop();
    virtual int Drop();
    // The target's side: a parent allows its children to be picked up, and
    // decides what may be dropped onto it.
    virtual int TryDragEntity(TGameEntity* child);
    virtual int DragEntity(TGameEntity* child);
    virtual int TryDropEntity(TGameEntity* entity);
    // `entity` arrived with its centre at the screen point (x, y); 1 = taken.
    virtual int DropEntity(const Ptr& entity, int x, int y);
    // Notifications to the moved entity.
    virtual int onDropToEntity(const Ptr& target);
    virtual int onDragFromEntity(const Ptr& source);

    virtual int IsAlive() const { return alive; }
    virtual int IsDead() const { return alive == 0 ? 1 : 0; }
    virtual std::shared_ptr<TRectangle> GetDropZone() const;
    virtual int GetMovementDurationBase() const { return 500; }
    // Base duration scaled by the distance over the window's real diagonal.
    virtual float CalculateMovementDuration(const TVec2D& target) const;

    // Share of the current movement done, 0..1. A movement without duration
    // is complete at once.
    float GetAutoMovementProgress() const;

    // The real window diagonal in pixels; 0 while no window is open.
    static float GetWindowDiagonal();

    TVec2D anim_startPosition;
    // Shared with the caller that started the movement.
    std::shared_ptr<TVec2D> anim_endPosition;
    int64_t anim_startTime = 0;
    int anim_duration = 500;
    int states = 0;
    int alive = 1;
};
