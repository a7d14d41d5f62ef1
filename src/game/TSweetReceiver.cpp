#include "game/TSweetReceiver.h"

#include "app/TGraphicsManager.h"
#include "game/TGameTimeIntervalTimer.h"

const TTypeInfo& TSweetReceiver::TypeInfo() {
    static const TTypeInfo info("TSweetReceiver", &TGameEntity::TypeInfo());
    return info;
}

TSweetReceiver::TSweetReceiver() {
    name = "TSweetReceiver";
    Reset();
}

float TSweetReceiver::GetDesignedHeight() {
    TGraphicsManager* graphics = TGraphicsManager::GetInstance();
    return graphics ? static_cast<float>(graphics->GetHeight()) : 1080.0f;
}

float TSweetReceiver::GetDoorLineY() {
    return GetDesignedHeight() - DOOR_LINE_OFFSET;
}

TSweetReceiver& TSweetReceiver::Init(const std::shared_ptr<TSprite>& newSprite) {
    sprite = newSprite;
    area.SetWH(DEFAULT_SIZE, DEFAULT_SIZE);
    return *this;
}

void TSweetReceiver::Reset() {
    impatienceTimer = TGameTimeIntervalTimer::Create(5000, 500, 0, 2500);
    SetState(STATE_WAITING, 1);
}

void TSweetReceiver::ReceiveSweet(int) {}
int TSweetReceiver::IsWaiting() const {
    return HasState(STATE_WAITING);
}
int TSweetReceiver::IsImpatient() {
    return 0;
}
int TSweetReceiver::IsCompleted() const {
    return neededSweetIDs.empty() ? 1 : 0;
}
TSweetReceiver& TSweetReceiver::SetTarget(float x, float y) {
    if (!target)
        target = std::make_shared<TVec2D>();
    target->x = x;
    target->y = y;
    return *this;
}
void TSweetReceiver::MoveIn() {}
void TSweetReceiver::MoveOut() {}
void TSweetReceiver::FinishMovement() {}
int TSweetReceiver::AddNeededSweet(int sweetID, int amount, int) {
    for (int i = 0; i < amount; ++i)
        neededSweetIDs.push_back(sweetID);
    return 1;
}
int TSweetReceiver::GetNeededSweetsCount() const {
    return static_cast<int>(neededSweetIDs.size());
}
int TSweetReceiver::HasNeededSweetBySweetID(int sweetID) const {
    return GetNeededSweetIndexBySweetID(sweetID) >= 0;
}
int TSweetReceiver::GetNeededSweetIndexBySweetID(int) const {
    return -1;
}
int TSweetReceiver::RemoveFirstNeededSweetBySweetID(int) {
    return 0;
}
int TSweetReceiver::RemoveNeededSweet(int) {
    return 0;
}
TSweetReceiver& TSweetReceiver::AddNeededSweets(const std::vector<int>&, const std::vector<int>&) {
    return *this;
}
void TSweetReceiver::_DrawNeededSweet(int, float, float) {}
void TSweetReceiver::CreateNeededSweetsGraphic() {}
void TSweetReceiver::Die() {
    alive = 0;
}
void TSweetReceiver::Finish() {}
int TSweetReceiver::Start() {
    return 0;
}
int TSweetReceiver::DropEntity(const TGameEntity::Ptr&, int, int) {
    return 0;
}
int TSweetReceiver::TryDropEntity(TGameEntity*) {
    return 0;
}
void TSweetReceiver::Update() {}
void TSweetReceiver::Render(float, float, const AlignRef&) {}
TVec2D TSweetReceiver::GetVelocity() {
    return velocity;
}
void TSweetReceiver::Move() {}
std::shared_ptr<TSweetReceiver> TSweetReceiver::_Self() {
    return std::dynamic_pointer_cast<TSweetReceiver>(weak_from_this().lock());
}
