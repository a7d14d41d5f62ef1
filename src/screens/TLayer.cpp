/*
 * Stores entities under upper-cased names and draws the visible ones; AddEntity and GetEntity
 * share Upper, so "Door" is also found as "DOOR".
 */
#include "screens/TLayer.h"

#include <cctype>

namespace {
std::string Upper(const std::string& text) {
    std::string out = text;
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

void TLayer::AddEntity(const std::shared_ptr<TEntity>& entity) {
    if (!entity)
        return;
    // The key is fixed here; renaming the entity later does not refile it.
    entities[Upper(entity->name)] = entity;
}

std::shared_ptr<TEntity> TLayer::GetEntity(const std::string& entityName) const {
    auto it = entities.find(Upper(entityName));
    return it == entities.end() ? nullptr : it->second;
}

void TLayer::Render(float x, float y) {
    for (auto& [key, entity] : entities) {
        if (entity && entity->IsVisible())
            entity->Render(x, y, nullptr);
    }
}
