/*
 * Looks tooltips up by name, giving null for an unknown one, and walks the map in key order,
 * skipping null entries.
 */
#include "gui/TTooltipBaseGroup.h"

TTooltipPtr TTooltipBaseGroup::Get(const TLowerString& key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : it->second;
}

void TTooltipBaseGroup::Update() {
    for (const auto& [key, tip] : entries)
        if (tip)
            tip->Update();
}

void TTooltipBaseGroup::Render(int x, int y) {
    for (const auto& [key, tip] : entries)
        if (tip)
            tip->Render(x, y);
}
