/*
 * Holds the one shared controller in a function-local static and creates a plain TGameBase
 * whenever it is asked for while empty.
 */
#include "game/TGameBase.h"

namespace {
std::shared_ptr<TGameBase>& Instance() {
    static std::shared_ptr<TGameBase> instance;
    return instance;
}
} // namespace

std::shared_ptr<TGameBase> TGameBase::GetInstance() {
    if (!Instance())
        Instance() = std::make_shared<TGameBase>();
    return Instance();
}

void TGameBase::SetInstance(const std::shared_ptr<TGameBase>& game) {
    Instance() = game;
}
