#pragma once

#include "resources/TRegistryBaseLoader.h"

// "data" nodes: named blocks of key/value pairs, merged into an existing
// block of the same name unless the node says merge="0".
class TRegistryDataLoader : public TRegistryBaseLoader {
public:
    void Init() override;
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) override;
    std::string GetNameFromConfig(const TResourceConfig& config) override;
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                  const std::string& resourceType) override;
};
