#pragma once

#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/TObject.h"
#include "resources/TRegistryBaseLoader.h"
#include "resources/TResourceConfig.h"
#include "resources/TXmlHelper.h"

// A manifest node handed along in event payloads. Listeners may keep the
// event past the walk: the object then holds the document the node lives in,
// so `node` stays valid as long as the object does. Without a `document` the
// node is only lent for the delivery, and the loader clears it afterwards.
class TXmlNodeObject : public TObject {
public:
    explicit TXmlNodeObject(xmlNodePtr n, std::shared_ptr<const TXmlHelper> owner = nullptr)
        : node(n), document(std::move(owner)) {}
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    xmlNodePtr node = nullptr;
    std::shared_ptr<const TXmlHelper> document;
};

// Walks a resource manifest and hands each node to the loader registered for
// its resource type; groups nest, includes are walked where they stand, and
// resources are either created at once or queued for deferred loading.
class TRegistryLoader : public TObject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Includes nest at most this deep; an include of a manifest that is being
    // walked already is skipped.
    static constexpr int MAX_INCLUDE_DEPTH = 16;

    std::string baseURI;
    std::shared_ptr<TXmlHelper> xmlHelper;

    TRegistryLoader();

    static void RegisterResourceLoader(const std::shared_ptr<TRegistryBaseLoader>& loader,
                                       const std::string& resourceNames = "");
    static std::shared_ptr<TRegistryBaseLoader> GetResourceLoader(const std::string& resourceType);
    static std::map<std::string, std::shared_ptr<TRegistryBaseLoader>>& ResourceLoaders();
    static void CreateRegistryDefaults();

    TRegistryLoader& SetBaseURI(const std::string& uri);
    std::string GetUri(const std::string& uri) const;

    int LoadFromXML(const std::string& file, int forceDirectLoad = 0);
    void LoadResourcesFromXML(xmlNodePtr node, int forceDirectLoad);
    void LoadSingleResourceFromXML(xmlNodePtr node, int forceDirectLoad,
                                   const TResourceConfig* extraConfig = nullptr);
    static void AddLazyLoadedResource(const std::string& name, const std::string& resourceType,
                                      const TResourceConfig::Ptr& config);

    // A url taken from a manifest must name a file below the folder the game
    // runs in: relative, without ".." segments, without a scheme, no
    // backslashes or control characters. Logs and returns 0 otherwise.
    static int IsSafeUrl(const std::string& url, const std::string& source);

private:
    int _groupDepth = 0;
};

// Creates and registers the program's loaders once, in their fixed order.
void InitializeResourceLoaders();
