// Feeds arbitrary bytes to the manifest walker as a manifest file, through the
// path the game takes: reading the file, the limits check, parsing with
// recovery for damaged files, value lookups, groups, data blocks and includes
// (which must refuse unsafe urls and stop at cycles).
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "FuzzInputFile.h"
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
        // Every refused document says so on standard output; at thousands
        // of runs a second that is noise.
        std::cout.setstate(std::ios_base::badbit);
        initialized = true;
    }
    static FuzzInputFile input("fuzz_manifest_input");
    const std::string& path = input.Hold(data, size);
    if (path.empty())
        return 0;
    auto loader = std::make_shared<TRegistryLoader>();
    if (loader->LoadFromXML(path, 1)) {
        xmlNodePtr root = loader->xmlHelper->GetRootNode();
        TXmlHelper::LoadAllValuesToData(root, TResourceConfig::Create());
        TXmlHelper::FindValue(root, "a|b|url", "", "", {"*"});
    }
    auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
    int guard = 0;
    while (!collection.FinishedLoading() && guard++ < 100000)
        collection.Update();
    GetRegistry().Init();
    TRegistryUnloadedResourceCollection::GetInstance().Reset();
    return 0;
}
