// Loading the values of a node into a container: the loaders' configurations
// and the program's data containers read alike.
#include "base/TData.h"
#include "resources/ResourceText.h"
#include "resources/TResourceConfig.h"
#include "resources/TXmlHelper.h"
#include "resources/XmlAccess.h"

using namespace XmlAccess;

// Each entry may list alternative spellings separated by '|', and _FindOne searches them. A null
// node or container returns data as it came.
std::shared_ptr<TResourceConfig>
TXmlHelper::LoadValuesToData(xmlNodePtr node, std::shared_ptr<TResourceConfig> data,
                             const std::vector<std::string>& names,
                             const std::vector<std::string>& childNodeNames) {
    if (!node || !data)
        return data;
    for (const std::string& entry : names) {
        std::string value;
        // An entry that is not found adds nothing, so callers see whatever the container already
        // held for that key.
        if (!_FindOne(node, ResText::Lower(entry), entry, childNodeNames, 0, value))
            continue;
        // The first alternative is the key, whichever one matched: "width|w" is stored under
        // "width". Without a '|', find returns npos and substr keeps the whole entry.
        const std::string key = entry.substr(0, entry.find('|'));
        data->AddString(key, value);
    }
    return data;
}

namespace {

// A nested node becomes a container of the same kind as its parent.
void AddNested(TResourceConfig& data, const std::string& key, std::shared_ptr<TResourceConfig> sub) {
    data.AddObject(key, std::move(sub));
}
// Overloading on the container type lets the one LoadAllValues template serve both classes, whose
// insertion methods differ in name.
void AddNested(TData& data, const std::string& key, std::shared_ptr<TData> sub) {
    data.Add(key, std::move(sub));
}

// Reads attributes first, then child elements, into the same container, and calls itself for
// nested elements. The node must be an element, since its properties are read without a type
// check.
template <class Container>
std::shared_ptr<Container> LoadAllValues(xmlNodePtr node, std::shared_ptr<Container> data,
                                         const std::vector<std::string>& ignoreNames, int depth) {
    // Bounds the recursion and so the stack. The caller's node is depth 0; an element at depth 257
    // still gets its container, but an empty one.
    if (!node || !data || depth > 256)
        return data;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        const std::string name = FromXml(a->name);
        // Ignored names match in any case and at every level, while stored keys keep the
        // document's spelling.
        if (InList(ignoreNames, ResText::Lower(name)))
            continue;
        data->AddString(name, AttrValue(node, a));
    }
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (!IsElement(c))
            continue;
        const std::string name = FromXml(c->name);
        const std::string lower = ResText::Lower(name);
        if (InList(ignoreNames, lower))
            continue;
        // <a>5</a> becomes the string "5" under "a". <a id="1">5</a> becomes a container holding
        // only id, as an element's own text is not read here. A "data" element is a container even
        // when empty.
        const bool nested = lower == "data" || c->properties || !TXmlHelper::GetNodeChildElements(c).empty();
        if (nested) {
            auto sub = LoadAllValues(c, Container::Create(), ignoreNames, depth + 1);
            // Any spelling of "data" gets the lower-case key, so lookups need only one form.
            AddNested(*data, lower == "data" ? std::string("data") : name, std::move(sub));
        } else {
            data->AddString(name, TXmlHelper::GetNodeContent(c));
        }
    }
    return data;
}

} // namespace

std::shared_ptr<TResourceConfig>
TXmlHelper::LoadAllValuesToData(xmlNodePtr node, std::shared_ptr<TResourceConfig> data,
                                const std::vector<std::string>& ignoreNames) {
    return LoadAllValues(node, std::move(data), ignoreNames, 0);
}

// Follows the same rules as the TResourceConfig overload: first alternative as key, missing
// entries skipped.
std::shared_ptr<TData> TXmlHelper::LoadValuesToData(xmlNodePtr node, std::shared_ptr<TData> data,
                                                    const std::vector<std::string>& names,
                                                    const std::vector<std::string>& childNodeNames) {
    if (!node || !data)
        return data;
    for (const std::string& entry : names) {
        std::string value;
        if (!_FindOne(node, ResText::Lower(entry), entry, childNodeNames, 0, value))
            continue;
        data->AddString(entry.substr(0, entry.find('|')), value);
    }
    return data;
}

std::shared_ptr<TData> TXmlHelper::LoadAllValuesToData(xmlNodePtr node, std::shared_ptr<TData> data,
                                                       const std::vector<std::string>& ignoreNames) {
    return LoadAllValues(node, std::move(data), ignoreNames, 0);
}
