/*
 * Carries a sweet through a drag, a flight and its end, driven by state bits that Update reads.
 * Drag sets STATE_DRAGGED, and Update then keeps the sweet under the mouse until Drop picks a
 * target and starts the flight. The dragged bit stays set in the air, because FinishDrop needs it
 * on arrival to hand the sweet over. After that the sweet rests at home, adopts a new stack or
 * starts dying, and Update clears alive once the death animation has run out.
 */
#include "game/TSweet.h"

#include <algorithm>
#include <cmath>

#include "base/TColor.h"
#include "base/TMouseManager.h"
#include "game/GameTime.h"
#include "game/TGameBase.h"
#include "game/TInterpolation.h"
#include "game/TSweetTypes.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TSprite.h"

const TTypeInfo& TSweet::TypeInfo() {
    static const TTypeInfo info("TSweet", &TGameEntity::TypeInfo());
    return info;
}

TSweet::TSweet() {
    name = "TSweet";
    // Render adds 40 to reach the centre, half of this size, so the two must change together.
    area.SetWH(80, 80);
    SetGUID("");
}

std::string TSweet::GenerateGUID() const {
    return "sweet-" + std::to_string(id);
}

std::shared_ptr<TSweet> TSweet::_Self() {
    // Sweets live in shared pointers (stacks, the game's lists); one that
    // does not cannot be handed on.
    return std::dynamic_pointer_cast<TSweet>(weak_from_this().lock());
}

// Puts the middle of the sweet on the pointer: with the mouse at (500, 300) an 80 by 80 sweet goes
// to (460, 260). Without a mouse manager it stays where it is.
void TSweet::_CentreOnMouse() {
    TMouseManager* mouse = TMouseManager::GetInstance();
    if (!mouse)
        return;
    const TVec2D& pos = mouse->GetPosition();
    area.SetXY(pos.x - area.GetW() / 2.0f, pos.y - area.GetH() / 2.0f);
}

// Returns 1 when a drag really begins. A sweet already held or still flying gives 0 and keeps its
// state.
int TSweet::Drag() {
    TGameEntity::Drag();
    if (HasState(STATE_DRAGGED) || HasState(STATE_AUTO_MOVEMENT))
        return 0;
    SetState(STATE_DRAGGED, 1);
    _CentreOnMouse();
    return 1;
}

int TSweet::Drop() {
    if (!HasState(STATE_DRAGGED))
        return 0;
    // The screen-coordinate options of Drag stay: the sweet's position is a
    // screen position from now on.
    if (!BeginDrop())
        FinishDrop();
    return 0;
}

// TryDropEntity merely asks whether the target would accept the sweet; the handover waits for
// FinishDrop. With no target, or a refusal, the source becomes the target, so the flight home
// takes the same path.
int TSweet::BeginDrop() {
    if (!HasState(STATE_DRAGGED))
        return 0;
    TGameEntity::Ptr target = TGameBase::GetInstance()->FindDropSweetTarget(this);
    if (target && target->TryDropEntity(this))
        targetEntity = target;
    else
        targetEntity = sourceEntity;
    StartAutomovementToTarget();
    return 1;
}

// The dragged bit makes the handover happen once per drag, and a flight started without a drag
// delivers nothing. If the target has expired in the meantime, the drag still ends, but nobody
// receives the sweet.
int TSweet::FinishDrop() {
    if (!HasState(STATE_DRAGGED))
        return 0;
    if (TGameEntity::Ptr target = GetTargetEntity()) {
        onDropToEntity(target);
        if (auto self = _Self()) {
            // The target is told the middle of the sweet on screen, not its corner.
            target->DropEntity(self, static_cast<int>(GetScreenX() + 0.5f * GetScreenWidth()),
                               static_cast<int>(GetScreenY() + 0.5f * GetScreenHeight()));
        }
    }
    SetState(STATE_DRAGGED, 0);
    return 0;
}

int TSweet::onDropToEntity(const TGameEntity::Ptr&) {
    return 1;
}

// Starts the death clock; alive stays set until Update sees the full DIE_DURATION, so the sweet
// can still be drawn while it vanishes.
void TSweet::Die() {
    SetState(STATE_DYING, 1);
    dieTime = GameTime::MilliSecs();
}

int TSweet::Revive() {
    alive = 1;
    return 1;
}

// Runs from 0 to 1 over 750 ms, so 375 ms after Die it gives 0.5. The clamp yields exactly 1 at
// the end, which the equality test in Update relies on.
float TSweet::GetDeathProgress() const {
    if (IsDead())
        return 1.0f;
    if (!HasState(STATE_DYING))
        return 0.0f;
    return std::clamp(static_cast<float>(GameTime::MilliSecs() - dieTime) / DIE_DURATION, 0.0f, 1.0f);
}

void TSweet::StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position) {
    SetState(STATE_AUTO_MOVEMENT, 1);
    TGameEntity::StartAutoMovementToPosition(position);
}

void TSweet::StartAutomovementToSource() {
    TGameEntity::Ptr source = GetSourceEntity();
    if (!source) {
        StartAutoMovementToPosition(nullptr);
        return;
    }
    StartAutoMovementToPosition(source->GetDropZone()->position.Copy());
}

void TSweet::StartAutomovementToTarget() {
    TGameEntity::Ptr target = GetTargetEntity();
    if (!target) {
        StartAutoMovementToPosition(nullptr);
        return;
    }
    // A copy is shifted, so the target's own drop zone stays put. Half the size difference centres
    // the sweet: on a target 150 wide, an 80 wide sweet moves 35 to the right.
    auto pos = target->GetDropZone()->position.Copy();
    pos->AddXY(0.5f * (target->GetScreenWidth() - GetScreenWidth()),
               0.5f * (target->GetScreenHeight() - GetScreenHeight()));
    StartAutoMovementToPosition(pos);
}

// The flight bit goes first and the handover comes last, so the target receives a sweet that is no
// longer flying.
void TSweet::FinishAutoMovement() {
    SetState(STATE_AUTO_MOVEMENT, 0);
    TGameEntity::FinishAutoMovement();
    FinishDrop();
}

void TSweet::Update() {
    TGameEntity::Update();
    // A flying sweet still counts as dragged; without the second test the mouse would pull it out
    // of its path.
    if (HasState(STATE_DRAGGED) && !HasState(STATE_AUTO_MOVEMENT))
        _CentreOnMouse();

    if (HasState(STATE_AUTO_MOVEMENT)) {
        const int64_t now = GameTime::MilliSecs();
        // A movement without duration is complete at once (no 0/0).
        const float p = anim_duration > 0 ? static_cast<float>(now - anim_startTime) / anim_duration : 1.0f;
        // A late frame can push p past 1, for example 1200 ms into a 1000 ms flight gives 1.2. The
        // cap keeps the curves from running beyond their end.
        const double q = std::min(1.0f, p);
        const double dx = anim_endPosition->x - anim_startPosition.x;
        const double dy = anim_endPosition->y - anim_startPosition.y;
        // Each axis blends two curves whose weights add up to 1, so the mix ends where both curves
        // end.
        const double ox =
            0.25 * TInterpolation::BounceOut(0, dx, q, 1) + 0.75 * TInterpolation::CircOut(0, dx, q, 1);
        const double oy = static_cast<double>(0.3f) * TInterpolation::ElasticInOut(0, dy, q, 1, 0, 0) +
                          static_cast<double>(0.7f) * TInterpolation::CircOut(0, dy, q, 1);
        // The offset is cut to whole pixels towards the start: 12.7 becomes 12 and -12.7 becomes
        // -12.
        area.SetXY(anim_startPosition.x + static_cast<float>(std::trunc(ox)),
                   anim_startPosition.y + static_cast<float>(std::trunc(oy)));
        if (p >= 1.0f) {
            // Both are locked before the handover, so whatever it does to the links, the choice
            // below uses the pair from arrival. A target that expired while the source still lives
            // counts as different, and the sweet dies.
            TGameEntity::Ptr target = GetTargetEntity();
            TGameEntity::Ptr source = GetSourceEntity();
            FinishAutoMovement();
            // Any stack takes a sweet back for good (it becomes the sweet's
            // new home); only a sweet handed to somebody else vanishes.
            if (target != source && !(target && target->IsA("TSweetStack")))
                Die();
            else if (target && target != source)
                sourceEntity = target;
        }
    }

    if (HasState(STATE_DYING) && GetDeathProgress() == 1.0f) {
        alive = 0;
        sourceEntity.reset();
        targetEntity.reset();
    }
}

void TSweet::Render(float, float, const AlignRef&) {
    std::shared_ptr<TSprite> sprite = TSweetTypes::GetSweetSprite(sweetID);
    if (!sprite)
        return;
    const float cx = GetScreenX() + 40.0f;
    const float cy = GetScreenY() + 40.0f;

    if (HasState(STATE_DYING)) {
        const float p = GetDeathProgress();
        const double back = TInterpolation::BackInOut(0, 1, p, 1, -1);
        // The easing curve may overshoot 1; the lower bound turns that into size zero instead of a
        // negative scale.
        const float scale = std::max(0.0f, 1.0f - static_cast<float>(back)) * SCALE_NORMAL;
        int r, g, b;
        max2d::GetColor(r, g, b);
        const float alpha = max2d::GetAlpha();
        const float rotation = max2d::GetRotation();
        const int blend = max2d::GetBlend();
        max2d::SetAlpha(p);
        max2d::SetRotation(p * 360.0f);
        sprite->Draw(cx, cy, 0, &ALIGN_CENTER_CENTER, scale);
        // A light glow on top that fades as the sweet shrinks.
        max2d::SetBlend(max2d::LIGHTBLEND);
        TColor glow(r, g, b);
        glow.AdjustBrightness(static_cast<float>(10.0 - TInterpolation::BackInOut(0, 5, p, 1, -1)));
        max2d::SetColor(glow.r, glow.g, glow.b);
        sprite->Draw(cx, cy, 0, &ALIGN_CENTER_CENTER, scale);
        max2d::SetBlend(blend);
        max2d::SetColor(r, g, b);
        max2d::SetAlpha(alpha);
        max2d::SetRotation(rotation);
    } else {
        const float scale = HasState(STATE_DRAGGED) ? SCALE_DRAGGED : SCALE_NORMAL;
        sprite->Draw(cx, cy, 0, &ALIGN_CENTER_CENTER, scale);
    }
}
