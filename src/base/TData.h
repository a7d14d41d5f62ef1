#pragma once
// The general-purpose record: case-insensitive keys (kept as first written)
// mapping to strings, numbers, nested containers or any other object, read
// through typed getters with defaults.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/TDoubleData.h"
#include "base/TLowerString.h"
#include "base/TObject.h"

class TData : public TObject {
public:
    using Map = std::map<TLowerString, TObjectPtr, TLowerLess>;

    static std::shared_ptr<TData> Create() { return std::make_shared<TData>(); }
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Replaces the contents; a null map changes nothing.
    TData& Init(const std::map<std::string, TObjectPtr>* plain);

    TData& Add(const TLowerString& key, TObjectPtr value);
    TData& Add(const std::string& key, TObjectPtr value) { return Add(TLowerString(key), std::move(value)); }
    TData& AddString(const std::string& key, const std::string& text);
    TData& AddNumber(const std::string& key, double number);
    TData& AddBoolString(const std::string& key, const std::string& text);
    TData& AddBool(const std::string& key, int flag);

    TObjectPtr Remove(const std::string& key);
    int Has(const std::string& key) const;
    // "group::name" looks inside the container stored under "group".
    TObjectPtr Get(const std::string& key, TObjectPtr defaultValue = nullptr) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetBool(const std::string& key, int defaultValue = 0) const;
    double GetDouble(const std::string& key, double defaultValue = 0.0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const;
    std::shared_ptr<TData> GetData(const std::string& key,
                                   std::shared_ptr<TData> defaultValue = nullptr) const;

    std::shared_ptr<TData> Copy() const;
    static int JoinData(const TData* source, TData* target);
    TData& Append(const TData* other);
    int AppendDataSets(const std::vector<std::shared_ptr<TData>>& sets);
    TData& AppendTo(TData* target);
    // What b has that a lacks or holds as a different text.
    static std::shared_ptr<TData> GetDataDifference(const TData* a, const TData* b);
    std::shared_ptr<TData> GetDifferenceTo(const TData* other) const {
        return GetDataDifference(other, this);
    }

    std::string ToString() const override { return ToStringFormat(0); }
    std::string ToStringFormat(int depth) const;

    const Map& Entries() const { return data; }
    size_t Count() const { return data.size(); }

    // The text of a stored value: strings as they are, numbers in their
    // 17-place form, containers as their dump, other objects as their text.
    static std::string ValueText(const TObject* value);

    Map data;

    // Containers nested deeper than this (only reachable through a container
    // that holds itself) are not descended into.
    static constexpr int MAX_NESTING = 64;

private:
    std::shared_ptr<TData> CopyDepth(int depth) const;
    TObjectPtr GetPlain(const std::string& key) const;
    Map::const_iterator FindKey(std::string_view key) const;
    Map::iterator FindKey(std::string_view key);
};

using TDataPtr = std::shared_ptr<TData>;

// The value as a number or as a container; null when it is something else.
const TDoubleData* AsNumber(const TObject* obj);
std::shared_ptr<TData> AsData(const TObjectPtr& obj);
