/*
 * Supplies the neutral behaviour that concrete loaders override: no configuration, an empty
 * resource, and the name read from "name". Register hands the loader to TRegistryLoader under its
 * resourceNames, so a subclass must set those first.
 */
#include "resources/TRegistryBaseLoader.h"

#include "resources/ResourceText.h"
#include "resources/TRegistryLoader.h"

int TRegistryBaseLoader::_nextId = 0;

// Ids start at 1 and rise with each construction, which gives Compare its order.
TRegistryBaseLoader::TRegistryBaseLoader() : id(++_nextId) {}

TResourceConfig::Ptr TRegistryBaseLoader::GetConfigFromXML(TRegistryLoader&, xmlNodePtr) {
    return nullptr;
}

std::string TRegistryBaseLoader::GetNameFromConfig(const TResourceConfig& config) {
    return config.GetString("name", "");
}

TRegistryValue TRegistryBaseLoader::LoadFromConfig(const TResourceConfig::Ptr&, const std::string&) {
    return {};
}

void TRegistryBaseLoader::Register() {
    // shared_from_this needs a shared_ptr that already owns the loader, so this cannot run from a
    // constructor.
    TRegistryLoader::RegisterResourceLoader(shared_from_this(), resourceNames);
    registered = 1;
}

int TRegistryBaseLoader::Compare(const TRegistryBaseLoader* other) const {
    if (!other || other == this)
        return 0;
    if (id < other->id)
        return -1;
    if (id > other->id)
        return 1;
    return 0;
}

std::string TRegistryBaseLoader::ToString() const {
    return "TRegistry" + ResText::Upper(name) + "Loader";
}
