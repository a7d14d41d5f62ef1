/*
 * Stores and reads the settings of one resource under lower-cased keys. Everything is written
 * through Add, with numbers turned into text first, and the typed getters fetch a value with Get
 * and convert its text on each call. Defaults apply only when Get yields a null value.
 */
#include "resources/TResourceConfig.h"

#include <cstdio>

#include "resources/ResourceText.h"

TResourceConfig& TResourceConfig::Add(const std::string& key, const TRegistryValue& value) {
    const std::string lower = ResText::Lower(key);
    auto it = _entries.find(lower);
    if (it == _entries.end()) {
        _entries.emplace(lower, Entry{key, value});
    } else {
        // Only the value changes, so the spelling of the first key stays: adding "Name" and then
        // "NAME" leaves one entry, still spelled "Name".
        it->second.value = value;
    }
    return *this;
}

TResourceConfig& TResourceConfig::AddString(const std::string& key, const std::string& value) {
    return Add(key, TRegistryValue::OfString(value));
}

TResourceConfig& TResourceConfig::AddNumber(const std::string& key, double value) {
    char buf[64];
    // 17 significant digits are enough for a double to be read back as exactly the same value.
    snprintf(buf, sizeof buf, "%.17g", value);
    return AddString(key, buf);
}

int TResourceConfig::Has(const std::string& key) const {
    return _entries.count(ResText::Lower(key)) ? 1 : 0;
}

TRegistryValue TResourceConfig::Get(const std::string& key) const {
    auto it = _entries.find(ResText::Lower(key));
    return it == _entries.end() ? TRegistryValue() : it->second.value;
}

std::string TResourceConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    TRegistryValue v = Get(key);
    if (v.IsNull())
        return defaultValue;
    // A value that is present but holds some other object gives "" here, not the default.
    return v.AsString();
}

int TResourceConfig::GetInt(const std::string& key, int defaultValue) const {
    TRegistryValue v = Get(key);
    if (v.IsNull())
        return defaultValue;
    return ResText::ToInt(v.AsString());
}

float TResourceConfig::GetFloat(const std::string& key, float defaultValue) const {
    TRegistryValue v = Get(key);
    if (v.IsNull())
        return defaultValue;
    return static_cast<float>(ResText::ToDouble(v.AsString()));
}

int TResourceConfig::GetBool(const std::string& key, int defaultValue) const {
    TRegistryValue v = Get(key);
    if (v.IsNull())
        return defaultValue;
    // Trimmed and lower-cased first, so " Yes " counts as true.
    const std::string s = ResText::Lower(ResText::Trim(v.AsString()));
    if (s == "true" || s == "yes")
        return 1;
    return ResText::ToInt(s) > 0 ? 1 : 0;
}

const TResourceConfig::List* TResourceConfig::GetList(const std::string& key) const {
    auto l = Get(key).As<List>();
    // The list belongs to the stored entry, so the pointer is good only until that entry is
    // replaced or the last owner of the list lets go. It is null for a missing key or a value of
    // another type.
    return l.get();
}

TResourceConfig& TResourceConfig::Append(const TResourceConfig& other) {
    // Passes the key as first written, not the lower-cased one, so that new entries keep their
    // spelling.
    for (const auto& [lower, e] : other._entries)
        Add(e.key, e.value);
    return *this;
}

TResourceConfig::Ptr TResourceConfig::Copy() const {
    auto c = Create();
    // Copies the map but not the objects in it: a child list or parent pack is shared by both
    // configurations.
    c->_entries = _entries;
    return c;
}
