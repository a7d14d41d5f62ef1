#pragma once

#include <map>
#include <memory>
#include <string>

#include "screens/TEntity.h"

// A named, z-ordered group of entities a screen draws behind (negative zIndex)
// or in front of its own content.
class TLayer {
public:
    TLayer() = default;
    TLayer(const std::string& layerName, int z) : name(layerName), zIndex(z) {}

    // Filed by upper-cased name; a later entity of the same name replaces it.
    void AddEntity(const std::shared_ptr<TEntity>& entity);
    std::shared_ptr<TEntity> GetEntity(const std::string& entityName) const;
    // Visible entities, in the order of their upper-cased names.
    void Render(float x, float y);

    bool operator<(const TLayer& other) const { return zIndex < other.zIndex; }

    std::string name;
    int zIndex = 0;
    std::map<std::string, std::shared_ptr<TEntity>> entities;
};
