/*
 * Turns a manifest node into a named block of string pairs in the registry. GetConfigFromXML reads
 * the block name, the merge flag and a nested "values" config; LoadFromConfig copies those pairs
 * into a TRegistryDataBlock and stores it under the name. Since directLoading is 0, a block is
 * queued unless the walk forces direct loading.
 */
#include "resources/TRegistryDataLoader.h"

#include "base/TData.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"

void TRegistryDataLoader::Init() {
    name = "Data";
    resourceNames = "data";
    directLoading = 0;
    if (!registered)
        Register();
}

TResourceConfig::Ptr TRegistryDataLoader::GetConfigFromXML(TRegistryLoader&, xmlNodePtr node) {
    const std::string elementName = TXmlHelper::GetNodeName(node);
    const std::string blockName = TXmlHelper::FindValue(node, "name", elementName);
    // Without a name attribute the element's own tag serves as name, so a "colors" element of type
    // "data" becomes block "colors", while a plain "data" element has no usable name and is
    // refused.
    if (blockName.empty() || ResText::Upper(blockName) == "DATA") {
        ResLog::Log("TRegistryDataLoader.LoadFromXML",
                    "Node \"<" + elementName + ">\" contained no or invalid name field. Skipped.",
                    ResLog::WRN);
        return nullptr;
    }
    auto values = TResourceConfig::Create();
    for (xmlNodePtr child : TXmlHelper::GetNodeChildElements(node)) {
        const std::string key = TXmlHelper::FindValue(child, "name", TXmlHelper::GetNodeName(child));
        if (key.empty())
            continue;
        values->AddString(key, TXmlHelper::FindValue(child, "value", TXmlHelper::GetNodeContent(child)));
    }
    auto config = TResourceConfig::Create();
    config->AddString("name", blockName);
    config->AddNumber("merge", TXmlHelper::FindValueBool(node, "merge", 1));
    config->AddObject("values", values);
    return config;
}

std::string TRegistryDataLoader::GetNameFromConfig(const TResourceConfig& config) {
    return config.GetString("name", "unknown data block");
}

TRegistryValue TRegistryDataLoader::LoadFromConfig(const TResourceConfig::Ptr& config, const std::string&) {
    if (!config)
        return {};
    const std::string blockName = GetNameFromConfig(*config);
    std::shared_ptr<TRegistryDataBlock> target;
    // A config that lacks "merge" starts a fresh block, although GetConfigFromXML writes 1 when
    // the node is silent. When merging, the registered block itself is extended; an entry of
    // another type yields null here and is replaced.
    if (config->GetInt("merge", 0) != 0) {
        target = GetRegistry().Get(blockName).As<TRegistryDataBlock>();
    }
    if (!target)
        target = std::make_shared<TRegistryDataBlock>();
    if (auto values = config->GetObject<TResourceConfig>("values"))
        AppendToDataBlock(*target, *values);
    GetRegistry().Set(blockName, target);
    return TRegistryValue::Of(target);
}
