/*
 * Passes the start-up call on to the creation of the manifest loaders.
 */
#include "resources/ResourcesModule.h"

#include "resources/TRegistryLoader.h"

void InitializeResourcesModule() {
    InitializeResourceLoaders();
}
