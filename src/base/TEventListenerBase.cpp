/*
 * Decides whether a listener wants an event and hands it to a stored function or to a method found
 * by name. Both OnEvent versions pass the same gate first: a null event gives 0, one refused by
 * ignoreEvent gives 1, and only then is the target called. Limits are compared by
 * TEventManager::ObjectsAreEqual, and the manager's delivery loop does not read the results.
 */
#include "base/TEventListenerBase.h"

#include "base/TEventManager.h"
#include "core/TLogger.h"

const TTypeInfo& TEventListenerBase::TypeInfo() {
    static const TTypeInfo info("TEventListenerBase", &TObject::TypeInfo());
    return info;
}

int TEventListenerBase::ignoreEvent(const TEventPtr& event) const {
    if (!event)
        return 1;
    // A set limit also refuses events that have no sender. The event's object goes first and the
    // limit second because the comparison is one-sided: a text limit may name a type of the
    // object, not the reverse.
    if (_limitToSender && (!event->GetSender() ||
                           !TEventManager::ObjectsAreEqual(event->GetSender().get(), _limitToSender.get()))) {
        return 1;
    }
    if (_limitToReceiver &&
        (!event->GetReceiver() ||
         !TEventManager::ObjectsAreEqual(event->GetReceiver().get(), _limitToReceiver.get()))) {
        return 1;
    }
    return 0;
}

const TTypeInfo& TEventListenerRunFunction::TypeInfo() {
    static const TTypeInfo info("TEventListenerRunFunction", &TEventListenerBase::TypeInfo());
    return info;
}

std::shared_ptr<TEventListenerRunFunction>
TEventListenerRunFunction::Create(Function function, TObjectPtr limitSender, TObjectPtr limitReceiver) {
    auto l = std::make_shared<TEventListenerRunFunction>();
    l->_function = std::move(function);
    l->_limitToSender = std::move(limitSender);
    l->_limitToReceiver = std::move(limitReceiver);
    return l;
}

int TEventListenerRunFunction::OnEvent(const TEventPtr& event) {
    if (!event)
        return 0;
    if (ignoreEvent(event))
        return 1;
    // Calling an empty std::function would throw, so it yields 0 instead.
    return _function ? _function(event) : 0;
}

const TTypeInfo& TEventListenerRunMethod::TypeInfo() {
    static const TTypeInfo info("TEventListenerRunMethod", &TEventListenerBase::TypeInfo());
    return info;
}

std::shared_ptr<TEventListenerRunMethod> TEventListenerRunMethod::Create(TObjectPtr objectInstance,
                                                                         const std::string& methodName,
                                                                         TObjectPtr limitSender,
                                                                         TObjectPtr limitReceiver) {
    auto l = std::make_shared<TEventListenerRunMethod>();
    l->_objectInstance = std::move(objectInstance);
    l->_methodName = methodName;
    l->_limitToSender = std::move(limitSender);
    l->_limitToReceiver = std::move(limitReceiver);
    return l;
}

int TEventListenerRunMethod::OnEvent(const TEventPtr& event) {
    if (!event)
        return 0;
    if (ignoreEvent(event))
        return 1;
    // The name is looked up anew on each delivery in the object's own type info; a null object
    // ends in the same logged branch as an unknown name.
    const TTypeInfo::TMethodEntry* method =
        _objectInstance ? _objectInstance->GetTypeInfo().FindMethod(_methodName) : nullptr;
    if (!method) {
        TLogger::Log("TEventListener.OnEvent", "Tried to call non-existing method \"" + _methodName + "\".",
                     LOG_DBG | LOG_WRN);
        return 0;
    }
    // Keep the object alive even if the method unregisters this listener.
    TObjectPtr keep = _objectInstance;
    method->call(*keep, event);
    return 1;
}
