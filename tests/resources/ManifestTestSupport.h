/*
 * Gives manifest tests a fresh registry, a recorder for loader events and a fake resource type.
 * The fixture's SetUp initialises the modules and loaders, clears the registry and the collection
 * of unloaded resources, then registers a ProbeLoader. For a probe entry, GetConfigFromXML turns
 * the node into a config and LoadFromConfig turns that into a registry value, while an
 * EventRecorder keeps the events the loader sends.
 */
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ModuleInit.h"
#include "base/TData.h"
#include "base/TEventManager.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"

// The result ends in a slash: sub "a" with BK_SOURCE_DIR unset gives
// "./tests/resources/fixtures/a/".
inline std::string FixtureDir(const std::string& sub) {
    const char* src = std::getenv("BK_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/resources/fixtures/" + sub + "/";
}

// Records the loader's events while it lives, through the event manager.
class EventRecorder {
public:
    struct Seen {
        std::string trigger;
        std::shared_ptr<TData> data;
        TObjectPtr sender;
        TObjectPtr receiver;
    };
    std::vector<Seen> events;
    EventRecorder() {
        for (const char* t : {"RegistryLoader.onLoadXmlFromFinished", "RegistryLoader.onLoadResourceFromXML",
                              "RegistryLoader.onBeginLoadResource", "RegistryLoader.onLoadResource"}) {
            const std::string trigger = t;
            // The listener holds this, so the recorder must stay at its address until the
            // destructor unregisters the links; trigger is copied because the loop variable is
            // gone when events arrive.
            _links.push_back(TEventManager::GetInstance().registerListenerFunction(
                trigger, [this, trigger](const TEventPtr& e) {
                    events.push_back({trigger, e->GetData(), e->GetSender(), e->GetReceiver()});
                    return 1;
                }));
        }
    }
    ~EventRecorder() { TEventManager::GetInstance().unregisterListenersByLinks(_links); }
    std::vector<std::string> Names(const std::string& trigger, const std::string& key) const {
        std::vector<std::string> out;
        // Names come in order of arrival; a matching event must carry data, as it is read
        // unchecked.
        for (const auto& e : events)
            if (e.trigger == trigger)
                out.push_back(e.data->GetString(key));
        return out;
    }

private:
    std::vector<TEventLinkPtr> _links;
};

// A loader for the type "probe" that records what it creates and can be told
// to fail a number of times first.
class ProbeLoader : public TRegistryBaseLoader {
public:
    std::vector<std::string> created;
    int failuresLeft = 0;
    void Init() override {
        name = "Probe";
        resourceNames = "probe";
        if (!registered)
            Register();
    }
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader&, xmlNodePtr node) override {
        auto c = TResourceConfig::Create();
        c->AddString("name", TXmlHelper::FindValue(node, "name", ""));
        return c;
    }
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config, const std::string&) override {
        // A failure returns an empty value and touches neither created nor the registry: with
        // failuresLeft = 2, the third call is the first to succeed.
        if (failuresLeft > 0) {
            --failuresLeft;
            return {};
        }
        const std::string n = config->GetString("name");
        created.push_back(n);
        auto value = TRegistryValue::OfString("probe:" + n);
        GetRegistry().Set(n, value);
        return value;
    }
};

class ManifestTest : public ::testing::Test {
protected:
    std::shared_ptr<ProbeLoader> probe;
    void SetUp() override {
        InitializeModules();
        InitializeResourceLoaders();
        GetRegistry().Init();
        TRegistryUnloadedResourceCollection::GetInstance().Reset();
        probe = std::make_shared<ProbeLoader>();
        probe->Init();
        ResLog::TakeRecentLog();
    }
};
