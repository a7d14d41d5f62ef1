#pragma once
// Named events between the parts of the program: listeners per lower-case
// trigger, immediate delivery, and a queue delivered by the main loop's update.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/TEventBase.h"
#include "base/TEventListenerBase.h"

// Identifies exactly one registration of a listener.
class TEventListenerLink {
public:
    std::string trigger;
    uint64_t id = 0;
};

using TEventLinkPtr = std::shared_ptr<TEventListenerLink>;

class TEventManager {
public:
    static TEventManager& GetInstance();

    void Init();
    int isStarted() const { return _ticks >= 0 ? 1 : 0; }
    int isFinished() const { return _events.empty() ? 1 : 0; }
    int getTicks() const { return _ticks; }
    int GetRegisteredListenersCount() const;

    TEventLinkPtr registerListener(const std::string& trigger, TEventListenerPtr listener);
    TEventLinkPtr registerListenerFunction(const std::string& trigger,
                                           TEventListenerRunFunction::Function function,
                                           TObjectPtr limitSender = nullptr,
                                           TObjectPtr limitReceiver = nullptr);
    TEventLinkPtr registerListenerMethod(const std::string& trigger, TObjectPtr objectInstance,
                                         const std::string& methodName, TObjectPtr limitSender = nullptr,
                                         TObjectPtr limitReceiver = nullptr);
    void unregisterListener(const std::string& trigger, const TEventListenerPtr& listener);
    void unregisterListenersByTrigger(const std::string& trigger, const TObjectPtr& limitReceiver = nullptr,
                                      const TObjectPtr& limitSender = nullptr);
    void unregisterListenerByLimit(const TObjectPtr& limitReceiver, const TObjectPtr& limitSender);
    void unregisterListenerByLink(const TEventLinkPtr& link);
    void unregisterListenersByLinks(const std::vector<TEventLinkPtr>& links);
    void unregisterListenersByLinkList(const std::vector<TEventLinkPtr>& links) {
        unregisterListenersByLinks(links);
    }

    void registerEvent(const TEventPtr& event);
    int triggerEvent(const TEventPtr& event);
    void update(int channel = 0);

    // a is an instance and b the limit: identity, equal non-empty texts, or b
    // naming a type of a (or one of a's bases).
    static int ObjectsAreEqual(const TObject* a, const TObject* b);

    // Back to the state of a fresh process (queue, listeners, not started).
    void ResetForTests();

private:
    struct TRegistration {
        uint64_t id;
        TEventListenerPtr listener;
    };
    using List = std::vector<TRegistration>;

    void RemoveByLimit(List& list, const TObjectPtr& limitReceiver, const TObjectPtr& limitSender);

    std::deque<TEventPtr> _events;
    int _ticks = -1;
    std::map<std::string, List> _listeners;
    uint64_t _nextId = 1;
    // Reused for each delivery so that delivering allocates nothing once warm.
    std::vector<std::vector<TEventListenerPtr>> _snapshots;
    size_t _depth = 0;
};
