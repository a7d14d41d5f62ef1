#pragma once

#include "resources/TRegistryBaseLoader.h"

// "bitmapfont" nodes and "bitmapfonts" groups. Fonts live in the font
// manager, not in the registry.
class TRegistryBitmapFontLoader : public TRegistryBaseLoader {
public:
    void Init() override;
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) override;
    std::string GetNameFromConfig(const TResourceConfig& config) override;
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                  const std::string& resourceType) override;
};
