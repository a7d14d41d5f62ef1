#pragma once
// Tooltips kept under names, updated and drawn together.
#include <map>
#include <memory>
#include <string>

#include "base/TLowerString.h"
#include "gui/TTooltipBase.h"

class TTooltipBaseGroup {
public:
    void Add(const TLowerString& key, const TTooltipPtr& tooltip) { entries[key] = tooltip; }
    void Add(const std::string& key, const TTooltipPtr& tooltip) { Add(TLowerString(key), tooltip); }
    TTooltipPtr Get(const TLowerString& key) const;
    // Texts are wrapped the same way Add wraps them, so they find their entry.
    TTooltipPtr Get(const std::string& key) const { return Get(TLowerString(key)); }
    void Update();
    void Render(int x, int y);

    std::map<TLowerString, TTooltipPtr, TLowerLess> entries;
};
