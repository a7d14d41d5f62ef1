#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "resources/TRegistryValue.h"
#include "resources/TResourceConfig.h"

class TRegistryLoader;

// The base of all resource loaders: it turns one manifest node into a
// configuration and a configuration into a resource.
class TRegistryBaseLoader : public std::enable_shared_from_this<TRegistryBaseLoader> {
public:
    std::string name = "Base";
    std::string resourceNames = "nothing";
    int registered = 0;
    int directLoading = 0;
    int id = 0;

    TRegistryBaseLoader();
    virtual ~TRegistryBaseLoader() = default;

    virtual void Init() {}
    virtual TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node);
    virtual std::string GetNameFromConfig(const TResourceConfig& config);
    virtual TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                          const std::string& resourceType);
    virtual void CreateDefaultResource() {}
    virtual void Register();

    // Orders loaders by creation: -1, 0 or 1.
    int Compare(const TRegistryBaseLoader* other) const;
    std::string ToString() const;

private:
    static int _nextId;
};
