/*
 * Includes another manifest by running a second TRegistryLoader over it with the outer loader's
 * base, at once instead of queued because directLoading is 1.
 */
#include "resources/TRegistryFileLoader.h"

#include "resources/TRegistryLoader.h"

void TRegistryFileLoader::Init() {
    name = "File";
    resourceNames = "file";
    directLoading = 1;
    if (!registered)
        Register();
}

TResourceConfig::Ptr TRegistryFileLoader::GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) {
    const std::string url = TXmlHelper::FindValue(node, "url", "");
    if (url.empty())
        return nullptr;
    // Checked before the base is put in front, since the base may be absolute while the manifest's
    // own url may not.
    if (!TRegistryLoader::IsSafeUrl(url, "TRegistryFileLoader.LoadFromXML"))
        return nullptr;
    auto config = TResourceConfig::Create();
    config->AddString("url", url).AddString("baseURI", loader.baseURI);
    return config;
}

std::string TRegistryFileLoader::GetNameFromConfig(const TResourceConfig& config) {
    const std::string base = config.GetString("baseURI", "");
    const std::string url = config.GetString("url", "");
    return base.empty() ? url : base + "/" + url;
}

TRegistryValue TRegistryFileLoader::LoadFromConfig(const TResourceConfig::Ptr& config, const std::string&) {
    if (!config)
        return {};
    TRegistryLoader inner;
    inner.SetBaseURI(config->GetString("baseURI", ""));
    // Passing 0 leaves the included resources to the queue unless their loader or group loads
    // directly; an outer LoadFromXML called with force drains that queue at its end.
    inner.LoadFromXML(config->GetString("url", ""), 0);
    // The walk goes on whatever became of the included file.
    return TRegistryValue::OfString(GetNameFromConfig(*config));
}
