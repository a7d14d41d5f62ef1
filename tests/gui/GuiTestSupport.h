#pragma once
// Shared pieces of the GUI suites: a plain widget, a recorder of GUI events,
// and a fixture that drives whole frames with scripted mouse input and a
// clock that only moves when told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ModuleInit.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "base/TMouseManager.h"
#include "base/TScriptedInput.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TGUIobject.h"
#include "gui/TTooltipBase.h"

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

class GuiFixture : public ::testing::Test, public TInputFixtureBase {
protected:
    void SetUp() override {
        InitializeModules();
        mouse = TMouseManager::GetInstance();
        mouse->ResetAll();
        gui().Reset();
        gui().Init();
        TTooltipBase::ResetTypeState();
    }
    void TearDown() override { gui().Reset(); }

    static TGUIManager& gui() { return TGUIManager::GetInstance(); }

    // One update step: input, then the GUI frame for `state`.
    void Frame(int ms = 33, const std::string& state = "test") {
        clock.Advance(ms);
        mouse->Update();
        gui().StartUpdates();
        gui().Update(state);
        gui().EndUpdates();
    }
    void MoveTo(float x, float y) {
        input->x = x;
        input->y = y;
    }
    // Press and release at the pointer; the third frame completes the click.
    void Click(int button = 1) {
        input->Press(button);
        input->Release(button);
        Frame();
        Frame();
        Frame();
    }
    // Frames until the open click series of button 1 has closed.
    void Settle() {
        for (int i = 0; i < 12; ++i)
            Frame();
    }

    TMouseManager* mouse = nullptr;
};
