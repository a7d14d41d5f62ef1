#include "game/TSweetStack.h"

#include "game/TSweet.h"

const TTypeInfo& TSweetStack::TypeInfo() {
    static const TTypeInfo info("TSweetStack", &TGameEntity::TypeInfo());
    return info;
}

TSweetStack::TSweetStack() {
    name = "TSweetStack";
    SetGUID("");
}

TSweetStack& TSweetStack::Initialize(int id) {
    sweetID = id;
    area.SetWH(100, 80);
    return *this;
}

void TSweetStack::Reset() {}
int TSweetStack::ReachedAvailableLimit() const {
    return availableSweets.GetCount() >= maxAvailableAmount ? 1 : 0;
}
int TSweetStack::CanRunProduction() const {
    return ReachedAvailableLimit() ? 0 : 1;
}
float TSweetStack::GetSweetProductionDurationMod() const {
    return 1.0f;
}
float TSweetStack::GetSweetProductionDuration(const TSweet*) const {
    return 0.0f;
}
float TSweetStack::GetProductionProgress() const {
    return 0.0f;
}
void TSweetStack::CreateNextSweet() {}
void TSweetStack::UpdateSweetProduction() {}
void TSweetStack::FinishSweetProduction(int) {}

std::string TSweetStack::GenerateGUID() const {
    return "sweetstack-" + std::to_string(id);
}
int TSweetStack::TryDropEntity(TGameEntity*) {
    return 0;
}
int TSweetStack::DropEntity(const TGameEntity::Ptr&, int, int) {
    return 0;
}
std::shared_ptr<TRectangle> TSweetStack::GetDropZone() const {
    return TGameEntity::GetDropZone();
}
void TSweetStack::Update() {
    TGameEntity::Update();
}
void TSweetStack::Render(float, float, const AlignRef&) {}
