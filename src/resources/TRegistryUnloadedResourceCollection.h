#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "resources/TRegistryUnloadedResource.h"

// The queue of deferred resources. A round of loading ends when the queue is
// empty and no previously failed resource came through in that round, so
// driving it always ends.
class TRegistryUnloadedResourceCollection {
public:
    using Ptr = std::shared_ptr<TRegistryUnloadedResource>;

    int toLoadCount = 0;
    int loadedCount = 0;
    std::vector<std::string> loadedLog;
    std::vector<std::string> failedLog;
    std::deque<Ptr> unloadedResources;
    std::deque<Ptr> failedResources;
    int failedResourceLoaded = 0;
    int _finishedLoading = 1;

    static TRegistryUnloadedResourceCollection& GetInstance();

    void Add(const Ptr& resource);
    void AddFailed(const Ptr& resource);
    int GetUnloadedCount() const { return static_cast<int>(unloadedResources.size()); }
    int GetFailedCount() const { return static_cast<int>(failedResources.size()); }
    Ptr PopFirstUnloadedResource();
    void AddToLoadedLog(const std::string& name);
    int FinishedLoading();
    int Update();
    int LoadNext();
    // Forgets everything queued and logged (tests and tools start clean).
    void Reset();
};
