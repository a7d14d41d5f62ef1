/*
 * Lays out a row of sweet stacks and draws the bag around them. Initialize must run first: it
 * builds the stacks and widens the area as it places them, after which Update, Render and Reset
 * pass through to the stacks, skipping null entries.
 */
#include "game/TSweetBag.h"

#include "game/TAssets.h"
#include "game/TSweetStack.h"
#include "game/TSweetTypes.h"
#include "resources/TSprite.h"

const TTypeInfo& TSweetBag::TypeInfo() {
    static const TTypeInfo info("TSweetBag", &TGameEntity::TypeInfo());
    return info;
}

TSweetBag::TSweetBag() {
    name = "TSweetBag";
}

TSweetBag& TSweetBag::Initialize(const std::vector<int>& sweetIDs) {
    area.SetXY(0, 0);
    area.SetWH(END_WIDTH, HEIGHT);
    RemoveAllSweetStacks();
    slots = static_cast<int>(sweetIDs.size());
    sweetStacks.assign(sweetIDs.size(), nullptr);
    // Null when no shared pointer owns the bag yet, and the stacks would then get no parent;
    // create the bag with make_shared before calling this.
    auto self = std::dynamic_pointer_cast<TSweetBag>(weak_from_this().lock());
    for (size_t i = 0; i < sweetIDs.size(); ++i) {
        auto stack = std::make_shared<TSweetStack>();
        stack->Initialize(TSweetTypes::GetAtIndex(sweetIDs[i]));
        // The width so far doubles as the next x position. With stacks 80 wide the first sits at
        // 30 and the second at 30 + 80 + 20 = 130.
        stack->area.SetXY(area.GetW(), STACK_Y);
        stack->SetParent(self);
        const bool last = i + 1 == sweetIDs.size();
        area.SetW(area.GetW() + stack->area.GetW() + (last ? 0.0f : STACK_SPACING));
        sweetStacks[i] = stack;
    }
    area.SetW(area.GetW() + END_WIDTH);
    return *this;
}

void TSweetBag::Reset() {
    for (const StackPtr& stack : sweetStacks) {
        if (stack)
            stack->Reset();
    }
}

void TSweetBag::RemoveAllSweetStacks() {
    for (StackPtr& stack : sweetStacks)
        stack = nullptr;
}

void TSweetBag::Update() {
    for (const StackPtr& stack : sweetStacks) {
        if (stack)
            stack->Update();
    }
}

void TSweetBag::Render(float, float, const AlignRef&) {
    std::shared_ptr<TAssets> assets = GetAssets();
    // Starting on a whole pixel and adding the pictures' widths makes the pieces meet edge to
    // edge.
    float x = static_cast<float>(static_cast<int>(GetScreenX()));
    const float y = static_cast<float>(static_cast<int>(GetScreenY()));
    if (assets->bagLeft) {
        assets->bagLeft->Draw(x, y, -1, nullptr, 1.0f);
        x += static_cast<float>(assets->bagLeft->GetWidth());
    }
    for (size_t i = 0; i < sweetStacks.size(); ++i) {
        if (!assets->bagCenter)
            break;
        assets->bagCenter->Draw(x, y, -1, nullptr, 1.0f);
        x += static_cast<float>(assets->bagCenter->GetWidth());
    }
    if (assets->bagRight)
        assets->bagRight->Draw(x, y, -1, nullptr, 1.0f);
    // Stacks come last so that they lie on top of the bag.
    for (const StackPtr& stack : sweetStacks) {
        if (stack)
            stack->Render(0, 0);
    }
}
