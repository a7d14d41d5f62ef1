/*
 * Takes a child from its walk in to its walk off through a set of state bits that Update moves
 * along. Start swaps waiting for the walk to the door line; arriving there begins receiving, the
 * one phase in which Update lets the impatience timer run on. Sweets pass TryDropEntity and
 * DropEntity into ReceiveSweet, which strikes off one wish; the last wish leads to Finish and
 * MoveOut, and reaching the spot below the screen to Die. Changing the wishes sets a flag on which
 * Render redraws their picture. Wishes must be added before the first Update, because an empty
 * list counts as completed.
 */
#include "game/TSweetReceiver.h"

#include <cmath>

#include "app/TGraphicsManager.h"
#include "base/MathHelper.h"
#include "core/TLogger.h"
#include "game/GameRandom.h"
#include "game/GameTime.h"
#include "game/TGameBase.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweet.h"
#include "game/TSweetTypes.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "platform/os/OsRandom.h"
#include "resources/TSprite.h"

namespace {

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

double SinDeg(double degrees) {
    return std::sin(degrees * DEG_TO_RAD);
}

} // namespace

const TTypeInfo& TSweetReceiver::TypeInfo() {
    static const TTypeInfo info("TSweetReceiver", &TGameEntity::TypeInfo());
    return info;
}

TSweetReceiver::TSweetReceiver() {
    name = "TSweetReceiver";
    // Render uses only whether this is odd or even, to choose which way the child sways.
    randomNumber = RandRange(0, 100000);
    Reset();
}

float TSweetReceiver::GetDesignedHeight() {
    TGraphicsManager* graphics = TGraphicsManager::GetInstance();
    return graphics ? static_cast<float>(graphics->GetHeight()) : 1080.0f;
}

float TSweetReceiver::GetDoorLineY() {
    return GetDesignedHeight() - DOOR_LINE_OFFSET;
}

std::shared_ptr<TSweetReceiver> TSweetReceiver::_Self() {
    return std::dynamic_pointer_cast<TSweetReceiver>(weak_from_this().lock());
}

TSweetReceiver& TSweetReceiver::Init(const std::shared_ptr<TSprite>& newSprite) {
    sprite = newSprite;
    if (sprite)
        area.SetWH(static_cast<float>(sprite->GetWidth()), static_cast<float>(sprite->GetHeight()));
    else
        area.SetWH(DEFAULT_SIZE, DEFAULT_SIZE);
    return *this;
}

// Leaves a fresh timer behind, which Update, ReceiveSweet and Render rely on. The wishes and the
// other state bits stay as they are. Called from the constructor, this class's version runs even
// when a derived class overrides it.
void TSweetReceiver::Reset() {
    impatienceTimer = TGameTimeIntervalTimer::Create(5000, 500, 0, 2500);
    SetState(STATE_WAITING, 1);
}

int TSweetReceiver::Start() {
    if (!IsWaiting()) {
        os::Print("TSweetReceiver.Start() called for non-waiting receiver");
        return 0;
    }
    SetState(STATE_WAITING, 0);
    MoveIn();
    return 1;
}

// ---- walking --------------------------------------------------------------

TSweetReceiver& TSweetReceiver::SetTarget(float x, float y) {
    if (!target)
        target = std::make_shared<TVec2D>();
    target->x = x;
    target->y = y;
    return *this;
}

// With a designed height of 1080 the child starts at a y between 1160 and 1290 and walks up to the
// door line at 810. The target takes the child's own x, since arrival needs both coordinates to
// match. The new moveModeTime restarts the step rhythm.
void TSweetReceiver::MoveIn() {
    SetState(STATE_WAITING | STATE_MOVING_OUT, 0);
    SetState(STATE_MOVING_IN, 1);
    moveModeTime = GameTime::MilliSecs();
    area.SetXY(area.GetX(), GetDesignedHeight() + static_cast<float>(os::Rand(80, 210)));
    SetTarget(area.GetX(), GetDoorLineY());
    SetVelocity(0.0f, static_cast<float>(-440 + os::Rand(0, 120)));
}

// Also works for a child still on its way in, which is put on the door line first. Clearing the
// receiving bit makes Update hold the timer at its start; a finished bit that is already set
// stays.
void TSweetReceiver::MoveOut() {
    SetState(STATE_WAITING | STATE_RECEIVING | STATE_MOVING_IN, 0);
    SetState(STATE_MOVING_OUT, 1);
    moveModeTime = GameTime::MilliSecs();
    area.SetXY(area.GetX(), GetDoorLineY());
    SetTarget(area.GetX(), GetDesignedHeight() + LEAVE_OFFSET);
    SetVelocity(0.0f, MOVE_OUT_SPEED);
}

void TSweetReceiver::FinishMovement() {
    if (HasState(STATE_MOVING_OUT)) {
        SetState(STATE_MOVING_OUT, 0);
        SetState(STATE_FINISHED, 1);
    } else if (HasState(STATE_MOVING_IN)) {
        SetState(STATE_MOVING_IN, 0);
        SetState(STATE_RECEIVING, 1);
    }
}

TVec2D TSweetReceiver::GetVelocity() {
    TVec2D result(velocity.x, velocity.y);
    // At the target the plain velocity is returned, so Move oversteps and snaps back and the child
    // stands still. The pulsed factor can be negative and would carry it away from the target
    // again.
    if (!target || (area.GetX() == target->x && area.GetY() == target->y))
        return result;
    if (HasState(STATE_MOVING_IN | STATE_MOVING_OUT)) {
        // Steps: the factor runs from -0.25 to 1 every 1200 ms.
        const double phase = 0.3 * static_cast<double>(GameTime::MilliSecs() - moveModeTime);
        result.y = static_cast<float>(result.y * (SinDeg(phase) + 0.6) / 1.6);
    }
    return result;
}

void TSweetReceiver::Move() {
    const TVec2D step = GetVelocity();
    oldPosition.x = area.position.x;
    oldPosition.y = area.position.y;
    const float dt = GetDeltaTime();
    area.position.x += step.x * dt;
    area.position.y += step.y * dt;
    if (!target)
        return;
    // Passing the target in the direction of travel snaps onto it, so that
    // arriving is an exact equality.
    auto snap = [](float& pos, float goal, float speed) {
        if ((speed < 0 && pos < goal) || (speed > 0 && pos > goal))
            pos = goal;
    };
    // The direction comes from the unpulsed velocity. A backward moment of the step rhythm flips
    // the sign of step; judged by that, a child walking in, still below the door line, would jump
    // straight onto it.
    snap(area.position.x, target->x, velocity.x);
    snap(area.position.y, target->y, velocity.y);
}

// ---- wishes ---------------------------------------------------------------

int TSweetReceiver::AddNeededSweet(int sweetID, int amount, int position) {
    // Inserting sweet 7 twice at position 1 turns {3, 5} into {3, 7, 7, 5}.
    const int count = GetNeededSweetsCount();
    const auto at =
        (position < 0 || position > count) ? neededSweetIDs.end() : neededSweetIDs.begin() + position;
    // Keeps a negative amount from becoming a huge count in the cast; zero or less adds nothing.
    if (amount > 0)
        neededSweetIDs.insert(at, static_cast<size_t>(amount), sweetID);
    _MarkNeededSweetsGraphic();
    return 1;
}

TSweetReceiver& TSweetReceiver::AddNeededSweets(const std::vector<int>& sweetIDs,
                                                const std::vector<int>& amounts) {
    for (size_t i = 0; i < sweetIDs.size(); ++i)
        AddNeededSweet(sweetIDs[i], i < amounts.size() ? amounts[i] : 1, -1);
    return *this;
}

int TSweetReceiver::GetNeededSweetsCount() const {
    return static_cast<int>(neededSweetIDs.size());
}

int TSweetReceiver::GetNeededSweetIndexBySweetID(int sweetID) const {
    for (size_t i = 0; i < neededSweetIDs.size(); ++i)
        if (neededSweetIDs[i] == sweetID)
            return static_cast<int>(i);
    return -1;
}

int TSweetReceiver::HasNeededSweetBySweetID(int sweetID) const {
    return GetNeededSweetIndexBySweetID(sweetID) >= 0 ? 1 : 0;
}

int TSweetReceiver::RemoveNeededSweet(int index) {
    if (index < 0 || index >= GetNeededSweetsCount())
        return 0;
    MathHelper::RemoveIntArrayIndex(index, neededSweetIDs);
    _MarkNeededSweetsGraphic();
    return 1;
}

// Strikes off a single wish, so a kind wanted twice takes two sweets.
int TSweetReceiver::RemoveFirstNeededSweetBySweetID(int sweetID) {
    const int index = GetNeededSweetIndexBySweetID(sweetID);
    if (index < 0)
        return 0;
    return RemoveNeededSweet(index);
}

int TSweetReceiver::IsWaiting() const {
    return HasState(STATE_WAITING);
}

int TSweetReceiver::IsCompleted() const {
    return neededSweetIDs.empty() ? 1 : 0;
}

int TSweetReceiver::IsImpatient() {
    return !IsCompleted() && impatienceTimer && impatienceTimer->doAction() ? 1 : 0;
}

// ---- play -----------------------------------------------------------------

int TSweetReceiver::TryDropEntity(TGameEntity* entity) {
    // A child that is waiting or still walking in does accept a sweet it wishes for; only leaving
    // or finished ones turn everything down.
    if (HasState(STATE_FINISHED | STATE_MOVING_OUT))
        return 0;
    if (entity && entity->IsA("TSweet"))
        return HasNeededSweetBySweetID(static_cast<TSweet*>(entity)->sweetID);
    return 1;
}

int TSweetReceiver::DropEntity(const TGameEntity::Ptr& entity, int, int) {
    if (entity && entity->IsA("TSweet"))
        ReceiveSweet(static_cast<TSweet*>(entity.get())->sweetID);
    return 0;
}

void TSweetReceiver::ReceiveSweet(int sweetID) {
    // Held: the game's callbacks may drop the last outside reference.
    std::shared_ptr<TSweetReceiver> self = _Self();
    if (RemoveFirstNeededSweetBySweetID(sweetID)) {
        _MarkNeededSweetsGraphic();
        if (IsCompleted())
            Finish();
    }
    // Reached for an unwanted sweet as well, which therefore calms the child too. After the last
    // wish, the game hears of the finish before it hears of the sweet.
    impatienceTimer->reset();
    impatienceLevel = 0;
    TGameBase::GetInstance()->onReceiverReceivesSweet(this, sweetID);
}

void TSweetReceiver::Finish() {
    if (HasState(STATE_FINISHED))
        return;
    // Set before the callback and MoveOut, so that a nested call or the next Update returns at the
    // check above and the game is told once.
    SetState(STATE_FINISHED, 1);
    neededSweetIDs.clear();
    _MarkNeededSweetsGraphic();
    TGameBase::GetInstance()->onFinishReceiver(this);
    MoveOut();
}

void TSweetReceiver::Refuse() {
    refusedTime = GameTime::MilliSecs();
}

float TSweetReceiver::GetShakeOffset(int64_t now) const {
    if (refusedTime < 0 || now < refusedTime || now >= refusedTime + SHAKE_DURATION)
        return 0.0f;
    // t runs from 0 up to just below 1. About 112 ms in, t is 0.25, the sine is -1 and the offset
    // is roughly -10.5.
    const double t = static_cast<double>(now - refusedTime) / SHAKE_DURATION;
    // Three swings, each smaller than the one before.
    return static_cast<float>(SHAKE_AMPLITUDE * (1.0 - t) * std::sin(t * 3.0 * 2.0 * 3.14159265358979323846));
}

void TSweetReceiver::Die() {
    alive = 0;
}

void TSweetReceiver::Update() {
    std::shared_ptr<TSweetReceiver> self = _Self();
    TRenderableEntity::Update();
    Move();

    if (IsCompleted())
        Finish();
    // Restarted on each update outside receiving, so the first stretch of patience is counted from
    // the arrival at the door and not from the walk.
    if (!HasState(STATE_RECEIVING))
        impatienceTimer->reset();
    if (IsWaiting())
        return;

    if (impatienceTimer->doAction()) {
        // The action window spans several updates; this bit lets the level rise and the game be
        // told once per window, and it is cleared when the window closes.
        if (!HasState(STATE_BECAME_IMPATIENT)) {
            impatienceLevel += 1;
            TGameBase::GetInstance()->onReceiverBecameImpatient(this);
            SetState(STATE_BECAME_IMPATIENT, 1);
        }
    } else {
        SetState(STATE_BECAME_IMPATIENT, 0);
    }

    if (target && area.GetX() == target->x && area.GetY() == target->y) {
        if (HasState(STATE_MOVING_IN)) {
            FinishMovement();
        } else if (HasState(STATE_MOVING_OUT)) {
            FinishMovement();
            Die();
        }
    }

    // Begins the next round, so impatienceLevel can climb window by window until a sweet sets it
    // back to 0.
    if (impatienceTimer->isExpired())
        impatienceTimer->reset();
}
