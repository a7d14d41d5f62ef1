/*
 * Stores resources and per-type fallbacks in two maps whose keys are upper-cased on both writing
 * and reading. Get walks the fallback chain, and the free functions apply it to the shared
 * instance with a fixed type name. Nothing here locks the maps, so access from several threads
 * must be coordinated by the callers.
 */
#include "resources/TRegistry.h"

#include "base/TData.h"
#include "resources/ResourceText.h"

TRegistry& TRegistry::GetInstance() {
    static TRegistry instance;
    return instance;
}

TRegistry& TRegistry::Init() {
    // Only the entries go; the defaults per type survive a new Init.
    data.clear();
    return *this;
}

void TRegistry::Set(const std::string& name, const TRegistryValue& obj) {
    // "Hero" and "HERO" share one key, so the later Set replaces the earlier value.
    data[ResText::Upper(name)] = obj;
}

TRegistryValue TRegistry::Get(const std::string& name, const TRegistryValue& defaultObject,
                              const std::string& defaultType) const {
    TRegistryValue r;
    auto it = data.find(ResText::Upper(name));
    if (it != data.end())
        r = it->second;
    // An entry that holds a null value counts as missing.
    if (r.IsNull()) {
        const std::string other = defaultObject.AsString();
        // A non-empty string is a name to look up, never the result itself. If it names no entry,
        // r stays null and the type's default is tried.
        if (defaultObject.Is<std::string>() && !other.empty()) {
            auto o = data.find(ResText::Upper(other));
            if (o != data.end())
                r = o->second;
        } else {
            r = defaultObject;
        }
    }
    if (r.IsNull() && !defaultType.empty())
        r = GetDefault(defaultType);
    return r;
}

void TRegistry::SetDefault(const std::string& type, const TRegistryValue& obj) {
    defaults[ResText::Upper(type)] = obj;
}

TRegistryValue TRegistry::GetDefault(const std::string& type) const {
    auto it = defaults.find(ResText::Upper(type));
    return it == defaults.end() ? TRegistryValue() : it->second;
}

std::string TRegistry::ToString() const {
    return "TRegistry: " + std::to_string(data.size()) + " data elements.";
}

TRegistry& GetRegistry() {
    return TRegistry::GetInstance();
}

std::shared_ptr<TRegistryDataBlock> GetDataFromRegistry(const std::string& name,
                                                        const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "data").As<TRegistryDataBlock>();
}

// To fall back to literal text, register it as an entry or as the default of "string": passing
// "Untitled" as defaultObject looks up the entry UNTITLED.
std::string GetStringFromRegistry(const std::string& name, const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "string").AsString();
}

void AppendToDataBlock(TData& target, const TResourceConfig& values) {
    // Entries go in under entry.key rather than the map's own key; those that are neither text nor
    // a nested block are skipped.
    for (const auto& [lower, entry] : values.Entries()) {
        if (entry.value.Is<std::string>()) {
            target.AddString(entry.key, entry.value.AsString());
        } else if (auto nested = entry.value.As<TData>()) {
            target.Add(entry.key, nested);
        }
    }
}
