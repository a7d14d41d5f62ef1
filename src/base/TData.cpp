/*
 * Stores objects under case-insensitive keys and reads them back converted to the type the caller
 * asks for. Typed getters go through Get, which follows "group::name" paths, and then use a stored
 * number directly or fall back on text. Stored values are shared pointers, so joining containers
 * shares the values, while Copy duplicates nested containers. Walks into nested containers carry a
 * depth, because a container can hold itself.
 */
#include "base/TData.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "base/StringHelper.h"

// The address of this one static object identifies the type; AsNumber compares against it.
const TTypeInfo& TDoubleData::TypeInfo() {
    static const TTypeInfo info("TDoubleData", &TObject::TypeInfo());
    return info;
}

std::string TDoubleData::ToString() const {
    char buf[64];
    // The # flag keeps the decimal point and trailing zeros, so 1 becomes "1.0000000000000000".
    std::snprintf(buf, sizeof buf, "%#.17lg", value);
    return buf;
}

// Accepts exactly TDoubleData, not a type derived from it.
const TDoubleData* AsNumber(const TObject* obj) {
    return (obj && &obj->GetTypeInfo() == &TDoubleData::TypeInfo()) ? static_cast<const TDoubleData*>(obj)
                                                                    : nullptr;
}

std::shared_ptr<TData> AsData(const TObjectPtr& obj) {
    if (!obj || !obj->IsA("TData"))
        return nullptr;
    return std::static_pointer_cast<TData>(obj);
}

const TTypeInfo& TData::TypeInfo() {
    // AsData passes this same name to IsA, so the two strings must stay equal.
    static const TTypeInfo info("TData", &TObject::TypeInfo());
    return info;
}

namespace {

// Saturates instead of casting directly, because converting a NaN or an out-of-range double to an
// integer is undefined in C++. 1e19 gives INT64_MAX, NaN gives 0, and 3.9 is cut to 3.
int64_t DoubleToLong(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547758e18)
        return INT64_MAX;
    if (v <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

int ClampToInt(int64_t v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

std::string TData::ValueText(const TObject* value) {
    if (!value)
        return {};
    return value->ToString();
}

TData::Map::const_iterator TData::FindKey(std::string_view key) const {
    // Work space for lowering the key; both buffers must stay alive until find has finished.
    char16_t buffer[64];
    std::u16string overflow;
    return data.find(TLowerString::LowerInto(key, buffer, 64, overflow));
}

TData::Map::iterator TData::FindKey(std::string_view key) {
    char16_t buffer[64];
    std::u16string overflow;
    return data.find(TLowerString::LowerInto(key, buffer, 64, overflow));
}

TData& TData::Init(const std::map<std::string, TObjectPtr>* plain) {
    if (!plain)
        return *this;
    data.clear();
    // Keys that differ only in case fall together here. With "Name" and "name" in the source,
    // "Name" comes first and gives the spelling, while "name" gives the value.
    for (const auto& [k, v] : *plain)
        Add(k, v);
    return *this;
}

// Inserts or overwrites. A null value is stored like any other: Has then reports the key, but the
// typed getters treat it as missing.
TData& TData::Add(const TLowerString& key, TObjectPtr value) {
    auto it = data.find(key);
    if (it != data.end()) {
        it->second = std::move(value); // the key keeps its first spelling
    } else {
        data.emplace(TLowerString(key.ToString()), std::move(value));
    }
    return *this;
}

TData& TData::AddString(const std::string& key, const std::string& text) {
    return Add(key, TStringObject::Create(text));
}

TData& TData::AddNumber(const std::string& key, double number) {
    return Add(key, TDoubleData::Create(number));
}

TData& TData::AddBoolString(const std::string& key, const std::string& text) {
    const std::string lower = StringHelper::ToLowerUnicode(text);
    // Anything but these three words is stored as FALSE, even "2", which GetBool would count as
    // true if stored as plain text.
    return AddBool(key, (lower == "1" || lower == "true" || lower == "yes") ? 1 : 0);
}

// Stored as text because GetBool recognises only strings as true.
TData& TData::AddBool(const std::string& key, int flag) {
    return AddString(key, flag ? "TRUE" : "FALSE");
}

// Returns the removed value, or null if the key is absent. Like Has, it takes the key literally
// and does not follow "group::name".
TObjectPtr TData::Remove(const std::string& key) {
    auto it = FindKey(key);
    if (it == data.end())
        return nullptr;
    // The value is moved out first, since erase destroys the entry.
    TObjectPtr old = std::move(it->second);
    data.erase(it);
    return old;
}

int TData::Has(const std::string& key) const {
    return FindKey(key) != data.end() ? 1 : 0;
}

TObjectPtr TData::GetPlain(const std::string& key) const {
    auto it = FindKey(key);
    return it == data.end() ? nullptr : it->second;
}

// Splits at the first "::" and recurses, so "a::b::c" walks through two containers. If the part
// before it names no container, the whole text is tried as an ordinary key. A leading "::" is not
// a separator.
TObjectPtr TData::Get(const std::string& key, TObjectPtr defaultValue) const {
    const size_t sep = key.find("::");
    if (sep != std::string::npos && sep > 0) {
        if (auto group = AsData(GetPlain(key.substr(0, sep)))) {
            return group->Get(key.substr(sep + 2), nullptr);
        }
    }
    auto it = FindKey(key);
    if (it == data.end())
        return defaultValue;
    return it->second;
}

std::string TData::GetString(const std::string& key, const std::string& defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    return ValueText(v.get());
}

// The default applies only to a missing or null value; a stored object that is not a string gives
// 0. Text other than "true" or "yes" counts as true when ToLong makes it positive.
int TData::GetBool(const std::string& key, int defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    const std::string* s = AsString(v.get());
    if (!s)
        return 0;
    const std::string lower = StringHelper::ToLowerUnicode(*s);
    if (lower == "true" || lower == "yes")
        return 1;
    return StringHelper::ToLong(lower) > 0 ? 1 : 0;
}

// A stored number is returned unchanged, without passing through text; other values are parsed
// from their text.
double TData::GetDouble(const std::string& key, double defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    if (const TDoubleData* n = AsNumber(v.get()))
        return n->value;
    return StringHelper::ToDouble(ValueText(v.get()));
}

float TData::GetFloat(const std::string& key, float defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    return static_cast<float>(GetDouble(key, defaultValue));
}

int64_t TData::GetLong(const std::string& key, int64_t defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    if (const TDoubleData* n = AsNumber(v.get()))
        return DoubleToLong(n->value);
    return StringHelper::ToLong(ValueText(v.get()));
}

// Reads the value as a 64-bit number first and then limits it, so a stored 3e9 gives INT_MAX
// rather than a wrapped value.
int TData::GetInt(const std::string& key, int defaultValue) const {
    TObjectPtr v = Get(key);
    if (!v)
        return defaultValue;
    return ClampToInt(GetLong(key, defaultValue));
}

// A stored value that is not a container gives null, not the default.
std::shared_ptr<TData> TData::GetData(const std::string& key, std::shared_ptr<TData> defaultValue) const {
    TObjectPtr v = Get(key, defaultValue);
    return AsData(v);
}

std::shared_ptr<TData> TData::Copy() const {
    return CopyDepth(0);
}

// Copies nested containers recursively, while strings, numbers and other objects remain shared
// with the original.
std::shared_ptr<TData> TData::CopyDepth(int depth) const {
    auto copy = Create();
    for (const auto& [k, v] : data) {
        // A container that holds itself is shared below the depth limit
        // instead of being copied forever.
        auto nested = AsData(v);
        if (nested && depth < MAX_NESTING) {
            copy->data.emplace(k, nested->CopyDepth(depth + 1));
        } else {
            copy->data.emplace(k, v);
        }
    }
    return copy;
}

// Overwrites equal keys in target and shares the values instead of copying them. Returns 0 only
// when either side is null; joining a container with itself succeeds without doing anything.
int TData::JoinData(const TData* source, TData* target) {
    if (!source || !target)
        return 0;
    if (source == target)
        return 1;
    for (const auto& [k, v] : source->data)
        target->Add(k, v);
    return 1;
}

TData& TData::Append(const TData* other) {
    JoinData(other, this);
    return *this;
}

// Applies the sets in order, so a later one wins on equal keys; null entries are skipped.
int TData::AppendDataSets(const std::vector<std::shared_ptr<TData>>& sets) {
    for (const auto& s : sets) {
        if (s)
            Append(s.get());
    }
    return 1;
}

TData& TData::AppendTo(TData* target) {
    JoinData(this, target);
    return *this;
}

std::shared_ptr<TData> TData::GetDataDifference(const TData* a, const TData* b) {
    auto result = Create();
    static const TData kEmpty;
    // A null side counts as an empty container, so with a null a the result holds all entries of
    // b.
    if (!a)
        a = &kEmpty;
    if (!b)
        b = &kEmpty;
    for (const auto& [k, vb] : b->data) {
        if (!a->data.count(k))
            result->Add(k, vb);
    }
    for (const auto& [k, va] : a->data) {
        auto it = b->data.find(k);
        // Keys found only in a, and null values in b, add nothing to the result.
        if (it == b->data.end() || !it->second)
            continue;
        const TObjectPtr& vb = it->second;
        // The same object on both sides cannot differ, so its contents are not looked at.
        if (vb == va)
            continue;
        const std::string* ta = AsString(va.get());
        const std::string* tb = AsString(vb.get());
        const std::string textA = ta ? *ta : std::string();
        const std::string textB = tb ? *tb : std::string();
        if (textA == textB)
            continue;
        if (auto nb = AsData(vb)) {
            auto na = AsData(va);
            result->Add(k, GetDataDifference(na.get(), nb.get()));
        } else {
            result->Add(k, vb);
        }
    }
    return result;
}

// Writes one line per entry, indented by one "|  " per level. The depth limit ends the output for
// a container that holds itself.
std::string TData::ToStringFormat(int depth) const {
    if (depth > MAX_NESTING)
        return "TData (nested too deep)\n";
    std::string indent;
    for (int i = 0; i < depth; ++i)
        indent += "|  ";
    std::string out = "TData\n";
    for (const auto& [k, v] : data) {
        out += indent + "|- " + k.ToString() + " = ";
        if (auto nested = AsData(v)) {
            // The nested dump begins with its own "TData" line and ends with a newline, so none is
            // added here.
            out += nested->ToStringFormat(depth + 1);
        } else {
            out += ValueText(v.get()) + "\n";
        }
    }
    out += indent + "'-------\n";
    return out;
}
