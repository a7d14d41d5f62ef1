/*
 * Routes events to listeners kept in registration order under a lower-case trigger. triggerEvent
 * delivers at once, while registerEvent queues an event until update finds it at the front with
 * its start time reached. The first update starts the manager through Init, which sorts what was
 * queued before; from then on _ticks holds the clock reading taken at the end of the previous
 * update. Registering returns a link whose id later removes just that registration.
 */
#include "base/TEventManager.h"

#include <algorithm>

#include "base/StringHelper.h"
#include "core/TLogger.h"
#include "core/Time.h"

TEventManager& TEventManager::GetInstance() {
    static TEventManager instance;
    return instance;
}

void TEventManager::Init() {
    if (_ticks != -1)
        return;
    // Being stable, the sort keeps events with equal start times in the order they were queued.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const TEventPtr& a, const TEventPtr& b) { return a->Compare(*b) < 0; });
    _ticks = static_cast<int>(Time::GetTimeGone());
    TLogger::Log("TEventManager.Init()", "OK", LOG_LOAD);
}

int TEventManager::GetRegisteredListenersCount() const {
    size_t n = 0;
    for (const auto& [trigger, list] : _listeners)
        n += list.size();
    return static_cast<int>(n);
}

TEventLinkPtr TEventManager::registerListener(const std::string& trigger, TEventListenerPtr listener) {
    if (!listener)
        return nullptr;
    auto link = std::make_shared<TEventListenerLink>();
    link->trigger = StringHelper::ToLowerUnicode(trigger);
    // Ids are not reused, not even after ResetForTests, so an old link cannot remove a newer
    // registration.
    link->id = _nextId++;
    _listeners[link->trigger].push_back({link->id, std::move(listener)});
    return link;
}

TEventLinkPtr TEventManager::registerListenerFunction(const std::string& trigger,
                                                      TEventListenerRunFunction::Function function,
                                                      TObjectPtr limitSender, TObjectPtr limitReceiver) {
    return registerListener(trigger,
                            TEventListenerRunFunction::Create(std::move(function), std::move(limitSender),
                                                              std::move(limitReceiver)));
}

TEventLinkPtr TEventManager::registerListenerMethod(const std::string& trigger, TObjectPtr objectInstance,
                                                    const std::string& methodName, TObjectPtr limitSender,
                                                    TObjectPtr limitReceiver) {
    return registerListener(trigger, TEventListenerRunMethod::Create(std::move(objectInstance), methodName,
                                                                     std::move(limitSender),
                                                                     std::move(limitReceiver)));
}

void TEventManager::unregisterListener(const std::string& trigger, const TEventListenerPtr& listener) {
    auto it = _listeners.find(StringHelper::ToLowerUnicode(trigger));
    if (it == _listeners.end())
        return;
    auto& list = it->second;
    // Only the first match goes: a listener registered twice under this trigger stays registered
    // once.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const TRegistration& r) { return r.listener == listener; });
    if (pos != list.end())
        list.erase(pos);
}

void TEventManager::RemoveByLimit(List& list, const TObjectPtr& limitReceiver,
                                  const TObjectPtr& limitSender) {
    // One matching limit is enough. A null argument matches nothing, and a listener without limits
    // stays, since ObjectsAreEqual gives 0 for null on either side.
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const TRegistration& r) {
                           return ObjectsAreEqual(r.listener->_limitToSender.get(), limitSender.get()) ||
                                  ObjectsAreEqual(r.listener->_limitToReceiver.get(), limitReceiver.get());
                       }),
        list.end());
}

void TEventManager::unregisterListenersByTrigger(const std::string& trigger, const TObjectPtr& limitReceiver,
                                                 const TObjectPtr& limitSender) {
    auto it = _listeners.find(StringHelper::ToLowerUnicode(trigger));
    if (it == _listeners.end())
        return;
    // Needs its own branch because RemoveByLimit would remove nothing when both limits are null.
    if (!limitReceiver && !limitSender) {
        it->second.clear();
        return;
    }
    RemoveByLimit(it->second, limitReceiver, limitSender);
}

void TEventManager::unregisterListenerByLimit(const TObjectPtr& limitReceiver,
                                              const TObjectPtr& limitSender) {
    for (auto& [trigger, list] : _listeners)
        RemoveByLimit(list, limitReceiver, limitSender);
}

void TEventManager::unregisterListenerByLink(const TEventLinkPtr& link) {
    if (!link)
        return;
    auto it = _listeners.find(link->trigger);
    if (it == _listeners.end())
        return;
    auto& list = it->second;
    auto pos =
        std::find_if(list.begin(), list.end(), [&](const TRegistration& r) { return r.id == link->id; });
    if (pos != list.end())
        list.erase(pos);
}

void TEventManager::unregisterListenersByLinks(const std::vector<TEventLinkPtr>& links) {
    for (const auto& l : links)
        unregisterListenerByLink(l);
}

void TEventManager::registerEvent(const TEventPtr& event) {
    // Appends without sorting, and update looks only at the front, so after Init the order of
    // registration decides.
    if (event)
        _events.push_back(event);
}

int TEventManager::triggerEvent(const TEventPtr& event) {
    if (!event)
        return 0;
    int count = 0;
    auto it = _listeners.find(event->getTrigger());
    if (it != _listeners.end() && !it->second.empty()) {
        // Deliver to a snapshot: listeners added or removed meanwhile do not
        // change this delivery. One reusable snapshot per nesting level.
        if (_snapshots.size() <= _depth)
            _snapshots.emplace_back();
        // Moved into a local because a nested triggerEvent may grow _snapshots and relocate its
        // elements during the loop.
        std::vector<TEventListenerPtr> snapshot = std::move(_snapshots[_depth]);
        snapshot.clear();
        for (const auto& r : it->second)
            snapshot.push_back(r.listener);
        // Counts the listeners found, not those reached: if the second of three vetoes, the result
        // is still 3, the third hears nothing and onEvent is skipped.
        count = static_cast<int>(snapshot.size());
        ++_depth;
        for (const auto& l : snapshot) {
            l->OnEvent(event);
            if (event->isVeto())
                break;
        }
        --_depth;
        // Drops the listener references but keeps the capacity for the next delivery at this
        // level.
        snapshot.clear();
        _snapshots[_depth] = std::move(snapshot);
    }
    if (!event->isVeto())
        event->onEvent();
    return count;
}

void TEventManager::update(int /*channel*/) {
    if (!isStarted())
        Init();
    while (!_events.empty()) {
        TEventPtr head = _events.front();
        if (head->getStartTime() > _ticks)
            break;
        // Taken off before delivery, so an update called by a listener cannot deliver the same
        // event again.
        _events.pop_front();
        if (!head->getTrigger().empty())
            triggerEvent(head);
    }
    // The new time counts from the next call on: with _ticks at 100, an event due at 110 waits
    // even if the clock already shows 115, and can go out in the following update.
    _ticks = static_cast<int>(Time::GetTimeGone());
}

int TEventManager::ObjectsAreEqual(const TObject* a, const TObject* b) {
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    const std::string* sa = AsString(a);
    const std::string* sb = AsString(b);
    // Two non-empty texts are settled by content alone, without trying a type name.
    if (sa && sb && !sa->empty() && !sb->empty())
        return *sa == *sb ? 1 : 0;
    if (!sb || sb->empty())
        return 0;
    // One-sided: a TData against the text "TData" gives 1, the swapped pair gives 0.
    return a->IsA(*sb) ? 1 : 0;
}

void TEventManager::ResetForTests() {
    _events.clear();
    _listeners.clear();
    _ticks = -1;
}
