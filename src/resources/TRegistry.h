#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/TData.h"
#include "resources/TRegistryValue.h"
#include "resources/TResourceConfig.h"

// The named key/value blocks of "data" nodes.
using TRegistryDataBlock = TData;
// Adds the text entries of `values` to `target`, replacing equal keys.
void AppendToDataBlock(TData& target, const TResourceConfig& values);

// The program's single name-to-object store for loaded resources, with one
// fallback object per resource type. Names and type names are matched without
// regard to case (stored upper-cased).
class TRegistry {
public:
    std::map<std::string, TRegistryValue> data;
    std::map<std::string, TRegistryValue> defaults;

    static TRegistry& GetInstance();

    TRegistry& Init();
    void Set(const std::string& name, const TRegistryValue& obj);
    template <class T> void Set(const std::string& name, std::shared_ptr<T> obj) {
        Set(name, TRegistryValue::Of(std::move(obj)));
    }
    // The entry of `name`; when missing: the entry named by `defaultObject`
    // if that is a non-empty string, otherwise `defaultObject` itself; then the
    // default of `defaultType`.
    TRegistryValue Get(const std::string& name, const TRegistryValue& defaultObject = {},
                       const std::string& defaultType = "") const;
    void SetDefault(const std::string& type, const TRegistryValue& obj);
    template <class T> void SetDefault(const std::string& type, std::shared_ptr<T> obj) {
        SetDefault(type, TRegistryValue::Of(std::move(obj)));
    }
    TRegistryValue GetDefault(const std::string& type) const;
    std::string ToString() const;
};

TRegistry& GetRegistry();
std::shared_ptr<TRegistryDataBlock> GetDataFromRegistry(const std::string& name,
                                                        const TRegistryValue& defaultObject = {});
std::string GetStringFromRegistry(const std::string& name, const TRegistryValue& defaultObject = {});
