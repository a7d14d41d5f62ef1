/*
 * Creates queued resources one at a time, so that their loading can be spread over many calls. Add
 * puts a resource in the queue and reopens loading; Update then takes one entry per call through
 * LoadNext, which asks the resource to load itself with the loader registered for its type.
 * Successes go to the loaded log, failures to a separate failed queue that LoadNext draws on once
 * the main queue is empty. The single collection from GetInstance holds this state.
 */
#include "resources/TRegistryUnloadedResource.h"

#include "base/TData.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"

// Incremented before use, so the first resource gets id 1 and later ones count up in order of
// construction.
int TRegistryUnloadedResource::_nextId = 0;

TRegistryUnloadedResource::TRegistryUnloadedResource() : id(++_nextId) {}

TRegistryUnloadedResource& TRegistryUnloadedResource::Init(const std::string& n, const std::string& type,
                                                           const TResourceConfig::Ptr& c) {
    name = n;
    // Load passes this lower-cased text both to the loader lookup and to the loader itself.
    resourceName = ResText::Lower(type);
    config = c;
    return *this;
}

int TRegistryUnloadedResource::Load() {
    auto begin = TData::Create();
    begin->AddString("name", name).AddString("resourceName", resourceName);
    // Sent before the loader is even looked up, so a listener can see a begin event with no
    // matching onLoadResource; that one follows a success only.
    ResLog::Emit("RegistryLoader.onBeginLoadResource", begin);
    auto loader = TRegistryLoader::GetResourceLoader(resourceName);
    if (!loader || !config)
        return 0;
    if (loader->LoadFromConfig(config, resourceName).IsNull())
        return 0;
    auto done = TData::Create();
    done->AddString("name", name).AddString("resourceName", resourceName);
    ResLog::Emit("RegistryLoader.onLoadResource", done);
    return 1;
}

int TRegistryUnloadedResource::Compare(const TRegistryUnloadedResource* other) const {
    if (!other || other == this)
        return 0;
    // Orders by id, which means by age: the resource constructed first sorts first.
    return id < other->id ? -1 : (id > other->id ? 1 : 0);
}

TRegistryUnloadedResourceCollection& TRegistryUnloadedResourceCollection::GetInstance() {
    static TRegistryUnloadedResourceCollection instance;
    return instance;
}

void TRegistryUnloadedResourceCollection::Add(const Ptr& r) {
    if (!r)
        return;
    unloadedResources.push_back(r);
    ++toLoadCount;
    // Update returns at once while this flag is set, so a resource added after loading has ended
    // would stay queued without this line.
    _finishedLoading = 0;
}

void TRegistryUnloadedResourceCollection::AddFailed(const Ptr& r) {
    if (!r)
        return;
    failedResources.push_back(r);
    failedLog.push_back(r->name);
}

TRegistryUnloadedResourceCollection::Ptr TRegistryUnloadedResourceCollection::PopFirstUnloadedResource() {
    if (unloadedResources.empty())
        return nullptr;
    Ptr r = unloadedResources.front();
    unloadedResources.pop_front();
    return r;
}

void TRegistryUnloadedResourceCollection::AddToLoadedLog(const std::string& name) {
    loadedLog.push_back(name);
    ++loadedCount;
}

int TRegistryUnloadedResourceCollection::LoadNext() {
    if (unloadedResources.empty()) {
        if (failedResources.empty())
            return 1;
        // Reached only with an empty main queue, so the swap moves the failures over in their old
        // order and leaves the failed queue empty.
        unloadedResources.swap(failedResources);
        failedResources.clear();
        failedResourceLoaded = 0;
    }
    Ptr r = PopFirstUnloadedResource();
    if (!r)
        return 1;
    if (r->Load()) {
        AddToLoadedLog(r->name);
        // loadAttempts counts failures only, so a value above 0 here means the resource came
        // through on a retry.
        if (r->loadAttempts > 0)
            failedResourceLoaded = 1;
        return 1;
    }
    // Raised on the shared object, so the count goes with the resource into the failed queue and
    // is still there when it is tried again.
    ++r->loadAttempts;
    AddFailed(r);
    return 0;
}

int TRegistryUnloadedResourceCollection::FinishedLoading() {
    if (_finishedLoading)
        return 1;
    _finishedLoading = (unloadedResources.empty() && failedResourceLoaded == 0) ? 1 : 0;
    return _finishedLoading;
}

int TRegistryUnloadedResourceCollection::Update() {
    if (FinishedLoading())
        return 1;
    LoadNext();
    return 0;
}

void TRegistryUnloadedResourceCollection::Reset() {
    toLoadCount = loadedCount = 0;
    loadedLog.clear();
    failedLog.clear();
    unloadedResources.clear();
    failedResources.clear();
    failedResourceLoaded = 0;
    // An empty collection counts as finished, which matches the initial value of the field; the
    // next Add clears it.
    _finishedLoading = 1;
}
