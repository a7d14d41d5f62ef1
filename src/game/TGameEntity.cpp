/*
 * Supplies the default behaviour for state bits, timed moves and drag and drop. A move only
 * records its start, end and duration; GetAutoMovementProgress() turns the clock into a share, and
 * the position is not written here until FinishAutoMovement(). Picking up asks the parent and
 * dropping onto an entity asks up the parent chain; both are granted by default, while
 * DropEntity() refuses until a subclass overrides it.
 */
#include "game/TGameEntity.h"

#include <algorithm>
#include <cmath>

#include "app/TGraphicsManager.h"
#include "game/GameTime.h"
#include "platform/draw2d/Max2D.h"

const TTypeInfo& TGameEntity::TypeInfo() {
    static const TTypeInfo info("TGameEntity", &TEntity::TypeInfo());
    return info;
}

TGameEntity::TGameEntity() {
    name = "TGameEntity";
    anim_endPosition = std::make_shared<TVec2D>(0.0f, 0.0f);
}

int TGameEntity::HasState(int state) const {
    return (states & state) > 0 ? 1 : 0;
}

void TGameEntity::SetState(int state, int enable) {
    if (enable)
        states |= state;
    else
        states &= ~state;
}

TGameEntity::Ptr TGameEntity::GetParentEntity() const {
    return std::dynamic_pointer_cast<TGameEntity>(GetParent());
}

// The start is taken from the local area position, while the duration is measured from the screen
// position. A caller that later changes the target vector shifts the end of the move, but not its
// duration.
void TGameEntity::StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position) {
    const std::shared_ptr<TVec2D> target = position ? position : std::make_shared<TVec2D>(0.0f, 0.0f);
    anim_startTime = GameTime::MilliSecs();
    anim_startPosition.CopyFrom(area.position);
    const float duration = CalculateMovementDuration(*target);
    // A non-finite or absurd duration must not reach the integer conversion.
    anim_duration = std::isfinite(duration) ? static_cast<int>(std::clamp(duration, 0.0f, 2.0e9f)) : 0;
    anim_endPosition = target;
}

void TGameEntity::FinishAutoMovement() {
    area.SetXY(anim_endPosition->x, anim_endPosition->y);
}

float TGameEntity::GetAutoMovementProgress() const {
    if (anim_duration <= 0)
        return 1.0f;
    // With a duration of 200 ms, 50 ms after the start gives 0.25. The clamp covers late calls and
    // a clock that went back.
    const double p = static_cast<double>(GameTime::MilliSecs() - anim_startTime) / anim_duration;
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

int TGameEntity::TryDrag() {
    if (auto parentEntity = GetParentEntity())
        return parentEntity->TryDragEntity(this);
    return 1;
}

int TGameEntity::Drag() {
    setEntityOption(OPTION_IGNORE_PARENT_SCREENCOORDS | OPTION_IGNORE_PARENT_SCREENLIMIT, 1);
    return 1;
}

int TGameEntity::TryDrop() {
    return 1;
}

int TGameEntity::Drop() {
    setEntityOption(OPTION_IGNORE_PARENT_SCREENCOORDS | OPTION_IGNORE_PARENT_SCREENLIMIT, 0);
    return 1;
}

int TGameEntity::TryDragEntity(TGameEntity*) {
    return 1;
}

int TGameEntity::DragEntity(TGameEntity*) {
    return 1;
}

// Climbs one parent per call until an entity without a game entity parent answers; an override
// reached on the way can refuse by returning 0.
int TGameEntity::TryDropEntity(TGameEntity*) {
    // A parent is asked about this entity as a whole, not about the dropped one.
    if (auto parentEntity = GetParentEntity())
        return parentEntity->TryDropEntity(this);
    return 1;
}

int TGameEntity::DropEntity(const Ptr&, int, int) {
    return 0;
}

int TGameEntity::onDropToEntity(const Ptr&) {
    return 1;
}

int TGameEntity::onDragFromEntity(const Ptr&) {
    return 1;
}

std::shared_ptr<TRectangle> TGameEntity::GetDropZone() const {
    return GetScreenRect();
}

float TGameEntity::GetWindowDiagonal() {
    float w = 0.0f;
    float h = 0.0f;
    if (max2d::CurrentGraphics()) {
        w = static_cast<float>(max2d::GraphicsWidth());
        h = static_cast<float>(max2d::GraphicsHeight());
    } else if (TGraphicsManager* gm = TGraphicsManager::GetInstance(); gm && gm->IsWindowOpen()) {
        w = static_cast<float>(gm->GetRealWidth());
        h = static_cast<float>(gm->GetRealHeight());
    }
    return std::sqrt(w * w + h * h);
}

float TGameEntity::CalculateMovementDuration(const TVec2D& target) const {
    const float diagonal = GetWindowDiagonal();
    // Without a window there is nothing to measure against: arrive at once.
    if (diagonal <= 0.0f)
        return 0.0f;
    const float distance = GetScreenPos()->DistanceTo(target);
    // In an 800 by 600 window the diagonal is 1000, so a move of 400 pixels with the base of 500
    // takes 200 ms.
    return static_cast<float>(GetMovementDurationBase()) * distance / diagonal;
}
