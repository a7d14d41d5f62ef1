#include <memory>

#include "resources/TRegistryBitmapFontLoader.h"
#include "resources/TRegistryDataLoader.h"
#include "resources/TRegistryFileLoader.h"
#include "resources/TRegistryImageLoader.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistrySpriteLoader.h"

// The loaders exist once for the whole run, created in this order (which fixes
// their ids and so the order in which they create the registry defaults).
void InitializeResourceLoaders() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto init = [](std::shared_ptr<TRegistryBaseLoader> loader) { loader->Init(); };
    init(std::make_shared<TRegistryFileLoader>());
    init(std::make_shared<TRegistryDataLoader>());
    init(std::make_shared<TRegistryImageLoader>());
    init(std::make_shared<TRegistrySpriteLoader>());
    init(std::make_shared<TRegistryBitmapFontLoader>());
}
