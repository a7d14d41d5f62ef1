/*
 * Walks a manifest and hands each node to the loader registered for its type, which makes a
 * configuration and then, for direct loading, the resource. What is not loaded directly, or comes
 * back null, goes to the shared queue of unloaded resources. The loader table, the defaults flag
 * and the stack of open manifests are shared by all instances, so included manifests see the same
 * state. Each node is also announced by an event, whether or not a loader took it.
 */
#include "resources/TRegistryLoader.h"

#include <algorithm>
#include <filesystem>

#include "base/TData.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistryUnloadedResourceCollection.h"

namespace {

bool& DefaultsCreated() {
    static bool created = false;
    return created;
}

// The manifests being walked right now, outermost first.
std::vector<std::string>& WalkStack() {
    // Shared rather than kept per instance, because an include can be walked by a loader of its
    // own and a cycle would then go unnoticed.
    static std::vector<std::string> stack;
    return stack;
}

// Gives different spellings of one file the same key, so "a/../m.xml" and "m.xml" compare equal
// when both resolve. If the file system reports an error, the path is only tidied as text.
std::string NormalizedPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    if (ec)
        return std::filesystem::path(path).lexically_normal().string();
    return p.string();
}

} // namespace

const TTypeInfo& TRegistryLoader::TypeInfo() {
    static const TTypeInfo info("TRegistryLoader", &TObject::TypeInfo());
    return info;
}

const TTypeInfo& TXmlNodeObject::TypeInfo() {
    static const TTypeInfo info("TXmlNodeObject", &TObject::TypeInfo());
    return info;
}

TRegistryLoader::TRegistryLoader() {
    // Must come first: CreateRegistryDefaults asks only the loaders that are already in the table.
    InitializeResourceLoaders();
    if (!DefaultsCreated()) {
        // Set before the call, so that a TRegistryLoader constructed while the defaults are being
        // made does not start the work again.
        DefaultsCreated() = true;
        CreateRegistryDefaults();
    }
}

std::map<std::string, std::shared_ptr<TRegistryBaseLoader>>& TRegistryLoader::ResourceLoaders() {
    static std::map<std::string, std::shared_ptr<TRegistryBaseLoader>> loaders;
    return loaders;
}

// Enters one loader under several upper-cased names: "image|pixmap" gives the keys IMAGE and
// PIXMAP. A name that is already taken goes to the newer loader.
void TRegistryLoader::RegisterResourceLoader(const std::shared_ptr<TRegistryBaseLoader>& loader,
                                             const std::string& resourceNames) {
    if (!loader)
        return;
    const std::string names = resourceNames.empty() ? loader->resourceNames : resourceNames;
    for (const std::string& part : ResText::Split(names, '|')) {
        if (!part.empty())
            ResourceLoaders()[ResText::Upper(part)] = loader;
    }
}

std::shared_ptr<TRegistryBaseLoader> TRegistryLoader::GetResourceLoader(const std::string& resourceType) {
    auto& loaders = ResourceLoaders();
    auto it = loaders.find(ResText::Upper(resourceType));
    return it == loaders.end() ? nullptr : it->second;
}

void TRegistryLoader::CreateRegistryDefaults() {
    std::vector<std::shared_ptr<TRegistryBaseLoader>> all;
    for (auto& [type, loader] : ResourceLoaders())
        all.push_back(loader);
    // The table is ordered by name; sorting by id restores the order of creation. A loader with
    // several names occurs several times here, so its CreateDefaultResource has to cope with
    // repeated calls.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (auto& loader : all)
        loader->CreateDefaultResource();
}

TRegistryLoader& TRegistryLoader::SetBaseURI(const std::string& uri) {
    baseURI = uri;
    return *this;
}

// Plain joining with no separator added: the base "gfx" and "a.png" give "gfxa.png", so a folder
// needs its trailing slash.
std::string TRegistryLoader::GetUri(const std::string& uri) const {
    return baseURI + uri;
}

// Accepts only relative paths that do not climb upwards, and logs the reason for each refusal. It
// judges the text alone and does not look for the file.
int TRegistryLoader::IsSafeUrl(const std::string& url, const std::string& source) {
    auto refuse = [&](const char* why) {
        ResLog::Log(source, "Url \"" + url + "\" refused: " + why + ".", ResLog::WRN);
        return 0;
    };
    if (url.empty())
        return refuse("empty");
    if (url[0] == '/' || url[0] == '~')
        return refuse("absolute path");
    // Read as unsigned so that the bytes of UTF-8 names, 0x80 and above, do not turn negative and
    // count as control characters.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F)
            return refuse("control character");
        if (c == '\\')
            return refuse("backslash");
    }
    const size_t colon = url.find(':');
    if (colon != std::string::npos)
        return refuse("scheme or drive prefix");
    // Whole segments are compared: "a/../b.png" is refused, while "a..b.png" passes.
    for (const std::string& seg : ResText::Split(url, '/')) {
        if (seg == "..")
            return refuse("parent folder");
    }
    return 1;
}

int TRegistryLoader::LoadFromXML(const std::string& file, int forceDirectLoad) {
    const std::string url = GetUri(file);
    auto& stack = WalkStack();
    const std::string key = NormalizedPath(url);
    if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
        ResLog::Log("TRegistryLoader.LoadFromXML", "file '" + url + "' includes itself. Skipped.",
                    ResLog::WRN);
        return 0;
    }
    if (static_cast<int>(stack.size()) >= MAX_INCLUDE_DEPTH) {
        ResLog::Log("TRegistryLoader.LoadFromXML", "file '" + url + "' is nested too deeply. Skipped.",
                    ResLog::WRN);
        return 0;
    }
    xmlHelper = std::make_shared<TXmlHelper>();
    xmlHelper->allowRecovery = 1;
    xmlHelper->LoadDocument(url, "", 0);
    if (!xmlHelper->xmlDoc) {
        std::string line = "file '" + url + "' not found or invalid.";
        if (!xmlHelper->readError.empty())
            line = "file '" + url + "' cannot be read: " + xmlHelper->readError + ".";
        ResLog::Log("TRegistryLoader.LoadFromXML", line, ResLog::LOAD);
        return 0;
    }
    if (xmlHelper->damaged) {
        ResLog::Log("TRegistryLoader.LoadFromXML",
                    "file '" + url + "' is damaged; loading what could be read.", ResLog::WRN);
    }
    // All early returns lie above this line, so each push is matched by the pop after the walk.
    stack.push_back(key);
    LoadResourcesFromXML(xmlHelper->GetRootNode(), forceDirectLoad);
    stack.pop_back();
    // Drives the whole shared queue until it is finished, including entries that were waiting
    // before this manifest was read.
    if (forceDirectLoad) {
        auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
        while (!collection.FinishedLoading())
            collection.Update();
    }
    auto data = TData::Create();
    data->AddString("uri", url);
    ResLog::Emit("RegistryLoader.onLoadXmlFromFinished", data);
    return 1;
}

void TRegistryLoader::LoadResourcesFromXML(xmlNodePtr node, int forceDirectLoad) {
    for (xmlNodePtr child : TXmlHelper::GetNodeChildElements(node)) {
        LoadSingleResourceFromXML(child, forceDirectLoad, nullptr);
    }
}

// An explicit type outranks the element name. Groups are walked recursively, and the event at the
// end is sent for them too, after their children's events.
void TRegistryLoader::LoadSingleResourceFromXML(xmlNodePtr node, int forceDirectLoad,
                                                const TResourceConfig* extraConfig) {
    if (!node)
        return;
    const std::string elementName = TXmlHelper::GetNodeName(node);
    const std::string type = TXmlHelper::FindValue(node, "type", elementName);
    if (ResText::Upper(type) == "RESOURCES") {
        // libxml2 bounds the nesting of elements, so groups cannot recurse
        // beyond what the parser accepted.
        const int direct = static_cast<int>(TXmlHelper::FindValueBool(node, "directload", forceDirectLoad));
        LoadResourcesFromXML(node, direct);
    } else if (auto loader = GetResourceLoader(type)) {
        TResourceConfig::Ptr config = loader->GetConfigFromXML(*this, node);
        // A null configuration means the loader refused the node or dealt with it already, as
        // bitmap font groups do.
        if (config) {
            // Added before the split below, so a direct load and a queued one work from the same
            // values.
            if (extraConfig)
                config->Append(*extraConfig);
            const bool direct = loader->directLoading || forceDirectLoad;
            TRegistryValue resource;
            if (direct)
                resource = loader->LoadFromConfig(config, type);
            // A direct load that gave nothing is queued as well. Its name comes from the
            // configuration or else from the loader's own fallback.
            if (!direct || resource.IsNull()) {
                std::string name = config->GetString("name", "");
                if (name.empty())
                    name = loader->GetNameFromConfig(*config);
                AddLazyLoadedResource(name, type, config);
            }
        }
    }
    // The document being walked is freed when loading ends (or with an
    // include's own loader); the payload shares it, so a listener that keeps
    // the event never reads freed memory. A node of some other document is
    // lent for the delivery only.
    std::shared_ptr<const TXmlHelper> owner;
    if (xmlHelper && xmlHelper->xmlDoc && node->doc == xmlHelper->xmlDoc)
        owner = xmlHelper;
    auto nodeObject = std::make_shared<TXmlNodeObject>(node, owner);
    auto data = TData::Create();
    data->AddString("resourceName", type);
    data->Add("xmlNode", nodeObject);
    // Locking the weak pointer gives null for a loader not held by a shared_ptr, where
    // shared_from_this would throw.
    ResLog::Emit("RegistryLoader.onLoadResourceFromXML", data, weak_from_this().lock(),
                 TStringObject::Create(ResText::Upper(type)));
    if (!owner)
        nodeObject->node = nullptr;
}

// Static, so that a resource loader can queue the members of a group without holding a
// TRegistryLoader.
void TRegistryLoader::AddLazyLoadedResource(const std::string& name, const std::string& resourceType,
                                            const TResourceConfig::Ptr& config) {
    auto r = std::make_shared<TRegistryUnloadedResource>();
    r->Init(name, resourceType, config);
    TRegistryUnloadedResourceCollection::GetInstance().Add(r);
}
