// Feeds arbitrary bytes to the manifest walker as if they were a manifest
// file: parsing, value lookups, groups, data blocks and includes (which must
// refuse unsafe urls and stop at cycles).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ModuleInit.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"
#include "resources/TXmlHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool initialized = false;
    if (!initialized) {
        InitializeModules();
        InitializeResourceLoaders();
        // Sprites without their picture and unknown sprite scripts end the
        // program by design, and fonts need a display; the walk itself is what
        // is fuzzed here, so those kinds go to a loader that ignores them.
        TRegistryLoader::RegisterResourceLoader(std::make_shared<TRegistryBaseLoader>(),
                                                "sprite|spritepack|image|bitmapfont|bitmapfonts");
        initialized = true;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    TRegistryLoader loader;
    loader.xmlHelper = TXmlHelper::CreateFromString(text);
    if (xmlNodePtr root = loader.xmlHelper->GetRootNode()) {
        loader.LoadResourcesFromXML(root, 1);
        auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
        int guard = 0;
        while (!collection.FinishedLoading() && guard++ < 100000)
            collection.Update();
        TXmlHelper::LoadAllValuesToData(root, TResourceConfig::Create());
        TXmlHelper::FindValue(root, "a|b|url", "", "", {"*"});
    }
    GetRegistry().Init();
    TRegistryUnloadedResourceCollection::GetInstance().Reset();
    return 0;
}
