#pragma once
// A plain widget and a recorder of GUI events, for the GUI suites. Kept free
// of the time header, which clashes with the X headers of the real-input suite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TGUIobject.h"

// The smallest concrete GUI object; counts its draws.
class TTestWidget : public TGUIobject {
public:
    static std::shared_ptr<TTestWidget> Make(float x, float y, float w, float h,
                                             const std::string& limit = "", bool managed = true) {
        auto obj = std::make_shared<TTestWidget>();
        const TVec2D pos(x, y), dim(w, h);
        obj->CreateBase(&pos, &dim, limit);
        if (managed)
            TGUIManager::GetInstance().Add(obj, 0);
        return obj;
    }
    void DrawContent() override { ++draws; }
    int draws = 0;
};

struct TRecordedEvent {
    std::string trigger;
    TObjectPtr sender;
    TObjectPtr receiver;
    std::shared_ptr<TData> data;
};

// Listens to the named triggers and keeps what arrives, in order.
class TEventRecorder {
public:
    explicit TEventRecorder(const std::vector<std::string>& triggers) {
        for (const auto& t : triggers)
            links.push_back(
                TEventManager::GetInstance().registerListenerFunction(t, [this](const TEventPtr& e) {
                    events.push_back({e->getTrigger(), e->GetSender(), e->GetReceiver(), e->GetData()});
                    return 1;
                }));
    }
    ~TEventRecorder() { TEventManager::GetInstance().unregisterListenersByLinks(links); }
    // Triggers are stored lower-cased by the event manager.
    int Count(const std::string& trigger, const TObject* sender = nullptr) const {
        int n = 0;
        for (const auto& e : events)
            if (e.trigger == Lower(trigger) && (!sender || e.sender.get() == sender))
                ++n;
        return n;
    }
    const TRecordedEvent* Last(const std::string& trigger) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->trigger == Lower(trigger))
                return &*it;
        return nullptr;
    }
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.trigger);
        return out;
    }
    static std::string Lower(std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    void Clear() { events.clear(); }

    std::vector<TRecordedEvent> events;
    std::vector<TEventLinkPtr> links;
};
