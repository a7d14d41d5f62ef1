#pragma once

#include "resources/TRegistryBaseLoader.h"

// "file" nodes: include another manifest, walked where the node stands.
class TRegistryFileLoader : public TRegistryBaseLoader {
public:
    void Init() override;
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) override;
    std::string GetNameFromConfig(const TResourceConfig& config) override;
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                  const std::string& resourceType) override;
};
