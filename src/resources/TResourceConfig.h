#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/TRegistryValue.h"

// The configuration a loader builds from one manifest node: keys matched
// without regard to case (kept as first written), values being texts or any
// shared object (a parent pack, arrays of child configurations).
class TResourceConfig {
public:
    using Ptr = std::shared_ptr<TResourceConfig>;
    using List = std::vector<Ptr>;

    static Ptr Create() { return std::make_shared<TResourceConfig>(); }

    TResourceConfig& Add(const std::string& key, const TRegistryValue& value);
    TResourceConfig& AddString(const std::string& key, const std::string& value);
    TResourceConfig& AddNumber(const std::string& key, double value);
    template <class T> TResourceConfig& AddObject(const std::string& key, std::shared_ptr<T> obj) {
        return Add(key, TRegistryValue::Of(std::move(obj)));
    }

    int Has(const std::string& key) const;
    TRegistryValue Get(const std::string& key) const;
    template <class T> std::shared_ptr<T> GetObject(const std::string& key) const { return Get(key).As<T>(); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // "true", "yes" or an integer above 0 are true.
    int GetBool(const std::string& key, int defaultValue = 0) const;
    const List* GetList(const std::string& key) const;

    // Adds every entry of `other`, replacing equal keys.
    TResourceConfig& Append(const TResourceConfig& other);
    Ptr Copy() const;

    struct Entry {
        std::string key;
        TRegistryValue value;
    };
    // Entries in the order of their lower-cased keys.
    const std::map<std::string, Entry>& Entries() const { return _entries; }

private:
    std::map<std::string, Entry> _entries;
};
