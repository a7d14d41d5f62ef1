#pragma once

#include <memory>
#include <string>

#include "resources/TResourceConfig.h"

// A resource queued for deferred creation.
class TRegistryUnloadedResource {
public:
    TResourceConfig::Ptr config;
    std::string resourceName; // the resource type, lower-cased
    std::string name;
    int id = 0;
    int loadAttempts = 0;

    TRegistryUnloadedResource();
    TRegistryUnloadedResource& Init(const std::string& name, const std::string& resourceType,
                                    const TResourceConfig::Ptr& config);
    // 1 when the resource was created.
    int Load();
    int Compare(const TRegistryUnloadedResource* other) const;

private:
    static int _nextId;
};
