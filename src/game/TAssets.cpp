#include "game/TAssets.h"

#include "audio/TSimpleSoundSource.h"
#include "base/TColor.h"
#include "resources/TSprite.h"

TAssets::TAssets() : SimpleSoundSource(TSimpleSoundSource::Create()) {}

TAssets::Ptr TAssets::GetInstance() {
    static Ptr instance;
    if (!instance) {
        instance = std::make_shared<TAssets>();
        instance->Initialize();
    }
    return instance;
}

std::shared_ptr<TAssets> GetAssets() {
    return TAssets::GetInstance();
}

TAssets& TAssets::Initialize() {
    return *this;
}

std::shared_ptr<TColor> TAssets::GetSweetColor(int) const {
    return TColor::Create(255, 255, 255);
}

TAssets::SpritePtr TAssets::GetSweetSprite(int) const {
    return nullptr;
}
