/*
 * Runs one production slot on the game clock: a sweet waits in nextSweets until its time is up,
 * then moves to the end of availableSweets and the clock restarts. Update drives this through
 * UpdateSweetProduction, which refills nextSweets, tests the progress and calls
 * FinishSweetProduction. Sweets come back through TryDropEntity, which judges them, and
 * DropEntity, which stores them. Initialize has to run before the first Update, as it sets the
 * kind that new sweets copy.
 */
#include "game/TSweetStack.h"

#include <algorithm>
#include <string>

#include "base/TColor.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TSweet.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSprite.h"

namespace {

// Every part of a stack is drawn at its top-left corner, unscaled.
void DrawAt(const std::shared_ptr<TSprite>& sprite, float x, float y) {
    if (sprite)
        sprite->Draw(x, y, -1, nullptr, 1.0f);
}

} // namespace

const TTypeInfo& TSweetStack::TypeInfo() {
    static const TTypeInfo info("TSweetStack", &TGameEntity::TypeInfo());
    return info;
}

TSweetStack::TSweetStack() {
    name = "TSweetStack";
    SetGUID("");
}

std::string TSweetStack::GenerateGUID() const {
    return "sweetstack-" + std::to_string(id);
}

TSweetStack& TSweetStack::Initialize(int id) {
    // The parameter hides the entity's own id, which GenerateGUID uses. The kind must be stored
    // before Reset, because CreateNextSweet copies it into the first sweet.
    sweetID = id;
    area.SetWH(100, 80);
    Reset();
    return *this;
}

// Makes one sweet ready by creating and finishing it without asking the clock. nextSweets is empty
// afterwards until UpdateSweetProduction fills it, and producedSweets ends at 1, so the first
// timed sweet already takes 0.975 of its nominal time.
void TSweetStack::Reset() {
    availableSweets.Reset();
    nextSweets.Reset();
    producedSweets = 0;
    lastSweetProductionTime = 0;
    CreateNextSweet();
    FinishSweetProduction(0);
}

int TSweetStack::ReachedAvailableLimit() const {
    return availableSweets.GetCount() >= maxAvailableAmount ? 1 : 0;
}

int TSweetStack::CanRunProduction() const {
    return ReachedAvailableLimit() ? 0 : 1;
}

// After 4 sweets the factor is 1 - 0.1 = 0.9; from 20 sweets on it stays at 0.5.
float TSweetStack::GetSweetProductionDurationMod() const {
    return 1.0f - std::min(0.5f, static_cast<float>(producedSweets) * 0.025f);
}

float TSweetStack::GetSweetProductionDuration(const TSweet* sweet) const {
    if (!sweet)
        return 0.0f;
    return static_cast<float>(sweet->sweetProductionDuration) * GetSweetProductionDurationMod();
}

float TSweetStack::GetProductionProgress() const {
    std::shared_ptr<TSweet> next = nextSweets.GetFirstSweet();
    if (!next)
        return 0.0f;
    const float duration = GetSweetProductionDuration(next.get());
    // A sweet that takes no time is ready at once (and never 0 / 0).
    if (!(duration > 0.0f))
        return 1.0f;
    // The integer times are subtracted before the conversion to float, so a large clock value
    // costs no precision: 1200 ms into a 4800 ms sweet gives 0.25.
    const float p = static_cast<float>(GameTime::MilliSecs() - lastSweetProductionTime) / duration;
    return std::clamp(p, 0.0f, 1.0f);
}

void TSweetStack::CreateNextSweet() {
    auto sweet = std::make_shared<TSweet>();
    sweet->sweetID = sweetID;
    // Parent for the position only: a sweet is no child the stack updates.
    auto self = std::dynamic_pointer_cast<TSweetStack>(weak_from_this().lock());
    // Without a shared_ptr owning the stack, self is null and the sweet gets no source, so
    // TryDropEntity could not tell it as its own. Initialize therefore belongs after the stack is
    // held by one.
    sweet->SetParent(self);
    sweet->sourceEntity = self;
    nextSweets.AddSweetFirst(sweet);
}

void TSweetStack::UpdateSweetProduction() {
    if (nextSweets.GetCount() == 0)
        CreateNextSweet();
    if (CanRunProduction()) {
        // Comparing with exactly 1.0f works because the clamp returns that very value once the
        // time is up. One call finishes at most one sweet, however long the frame was.
        if (nextSweets.GetFirstSweet() && GetProductionProgress() == 1.0f)
            FinishSweetProduction(0);
    } else {
        // Full: production of the next sweet starts from nothing the moment
        // one is taken.
        lastSweetProductionTime = GameTime::MilliSecs();
    }
}

void TSweetStack::FinishSweetProduction(int createNext) {
    std::shared_ptr<TSweet> sweet = nextSweets.RemoveFirstSweet();
    if (!sweet) {
        if (createNext)
            CreateNextSweet();
        return;
    }
    availableSweets.AddSweetLast(sweet);
    lastSweetProductionTime = GameTime::MilliSecs();
    producedSweets += 1;
}

int TSweetStack::TryDropEntity(TGameEntity* entity) {
    if (!TGameEntity::TryDropEntity(entity))
        return 0;
    auto* sweet = dynamic_cast<TSweet*>(entity);
    if (!sweet)
        return 0;
    // Its own sweet always comes home, even onto a stack that refilled
    // meanwhile.
    if (sweet->GetSourceEntity().get() == this)
        return 1;
    return sweet->sweetID == sweetID && !ReachedAvailableLimit() ? 1 : 0;
}

// Tests neither kind nor limit, which is TryDropEntity's part. The sweet goes to the front, so it
// is the next one drawn and taken. A stack can hold 4 this way, and the >= in
// ReachedAvailableLimit still counts that as full.
int TSweetStack::DropEntity(const TGameEntity::Ptr& entity, int, int) {
    auto sweet = std::dynamic_pointer_cast<TSweet>(entity);
    if (!sweet)
        return 0;
    // Held once only, however often it is handed back.
    if (std::find(availableSweets.sweets.begin(), availableSweets.sweets.end(), sweet) ==
        availableSweets.sweets.end())
        availableSweets.AddSweetFirst(sweet);
    sweet->Revive();
    return 0;
}

std::shared_ptr<TRectangle> TSweetStack::GetDropZone() const {
    std::shared_ptr<TRectangle> zone = GetScreenRect();
    zone->position.x -= 10.0f;
    return zone;
}

void TSweetStack::Update() {
    TGameEntity::Update();
    UpdateSweetProduction();
}

void TSweetStack::Render(float, float, const AlignRef&) {
    std::shared_ptr<TAssets> assets = GetAssets();
    const float sx = GetScreenX();
    const float sy = GetScreenY();
    int r, g, b;
    max2d::GetColor(r, g, b);

    if (_slotColorKind != sweetID) {
        // Desaturates a copy, so the colour held by the assets stays as it is. The starting kind
        // of -1 makes the first frame fill the copy even for kind 0.
        _slotColor = *assets->GetSweetColor(sweetID);
        _slotColor.AdjustSaturation(-0.65f);
        _slotColorKind = sweetID;
    }
    max2d::SetColor(_slotColor.r, _slotColor.g, _slotColor.b);
    DrawAt(assets->bagSlotBG, sx - 2, sy);

    max2d::SetColor(255, 255, 255);
    if (std::shared_ptr<TSweet> first = availableSweets.GetFirstSweet())
        first->Render(0, 0);
    DrawAt(assets->bagSlotBGOverlay, sx - 2, sy);

    const float p = GetProductionProgress();
    DrawAt(assets->bagSlotProgress, sx + 83, sy);
    // The fill grows from the bottom: at p = 0.25 it is 20 high and starts at sy + 60, so its
    // lower edge stays at sy + 80.
    const float filled = 80.0f * p;
    // Nothing of the fill shows at 0; an empty rectangle would mean the whole
    // sprite to the clipped drawing.
    if (assets->bagSlotProgressOverlay && filled > 0.0f) {
        assets->bagSlotProgressOverlay->DrawClipped(TSpriteRect{sx + 83, sy + 80 - filled, -1, filled}, 0,
                                                    80 - filled);
    }

    DrawAt(assets->bagSlotCounter, sx + 76, sy + 53);
    if (TBitmapFont::Ptr font = GetBitmapFont("score", 22)) {
        const TColor white(255, 255, 255);
        font->drawBlock(std::to_string(availableSweets.GetCount()), sx + 74, sy + 56, 30, 30,
                        &ALIGN_CENTER_CENTER, &white);
    }
    max2d::SetColor(r, g, b);
}
