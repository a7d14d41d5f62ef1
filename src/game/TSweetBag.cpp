#include "game/TSweetBag.h"

#include "game/TSweetStack.h"

const TTypeInfo& TSweetBag::TypeInfo() {
    static const TTypeInfo info("TSweetBag", &TGameEntity::TypeInfo());
    return info;
}

TSweetBag::TSweetBag() {
    name = "TSweetBag";
}

TSweetBag& TSweetBag::Initialize(const std::vector<int>&) {
    return *this;
}
void TSweetBag::Reset() {}
void TSweetBag::RemoveAllSweetStacks() {
    for (auto& s : sweetStacks)
        s = nullptr;
}
void TSweetBag::Update() {}
void TSweetBag::Render(float, float, const AlignRef&) {}
