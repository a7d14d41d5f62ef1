/*
 * Carries an event from creation to delivery. TEventSimple::Create stores the lower-cased trigger,
 * payload and parties and stamps the start time; the event then goes to the listeners at once
 * through Trigger or waits in the TEventManager queue through Register. Along the way the status
 * bits carry the listeners' answer, and a veto ends the delivery.
 */
#include "base/TEventBase.h"

#include "base/StringHelper.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"

const TTypeInfo& TEventBase::TypeInfo() {
    static const TTypeInfo info("TEventBase", &TObject::TypeInfo());
    return info;
}

TEventBase& TEventBase::setStartTime(int ms) {
    _startTime = ms;
    return *this;
}

TEventBase& TEventBase::delayStart(int ms) {
    _startTime += ms;
    return *this;
}

// Touches only the given bits: with status 3, setStatus(1, 0) leaves 2, so lifting a veto keeps
// the accepted mark.
void TEventBase::setStatus(int bits, int enable) {
    if (enable) {
        _status |= bits;
    } else {
        _status &= ~bits;
    }
}

std::shared_ptr<TData> TEventBase::GetData() const {
    if (!_data || !_data->IsA("TData"))
        return nullptr;
    return std::static_pointer_cast<TData>(_data);
}

int TEventBase::isTrigger(const std::string& name) const {
    return StringHelper::ToLowerUnicode(name) == _trigger ? 1 : 0;
}

void TEventBase::SetTriggerName(const std::string& name) {
    _trigger = StringHelper::ToLowerUnicode(name);
}

std::shared_ptr<TEventBase> TEventBase::Trigger() {
    // Needs an event already owned by a shared_ptr, so this cannot run from a constructor.
    auto self = std::static_pointer_cast<TEventBase>(shared_from_this());
    TEventManager::GetInstance().triggerEvent(self);
    return self;
}

std::shared_ptr<TEventBase> TEventBase::Register() {
    auto self = std::static_pointer_cast<TEventBase>(shared_from_this());
    TEventManager::GetInstance().registerEvent(self);
    return self;
}

const TTypeInfo& TEventSimple::TypeInfo() {
    static const TTypeInfo info("TEventSimple", &TEventBase::TypeInfo());
    return info;
}

std::shared_ptr<TEventSimple> TEventSimple::Create(const std::string& trigger, std::shared_ptr<TData> data,
                                                   TObjectPtr sender, TObjectPtr receiver, int channel) {
    auto ev = std::make_shared<TEventSimple>();
    ev->SetTriggerName(trigger);
    ev->_data = data ? std::move(data) : TData::Create();
    ev->_sender = std::move(sender);
    ev->_receiver = std::move(receiver);
    ev->_channel = channel;
    // Ticks are -1 until the manager starts, so an event made before that is due on the first
    // update.
    ev->_startTime = TEventManager::GetInstance().getTicks();
    return ev;
}
