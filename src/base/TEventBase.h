#pragma once
// An event: a lower-case trigger name, a payload, a sender and a receiver.
// Delivered at once (Trigger) or queued until its start time (Register).
#include <memory>
#include <string>

#include "base/TData.h"
#include "base/TObject.h"

class TEventBase : public TObject {
public:
    static constexpr int STATUS_VETO = 1;
    static constexpr int STATUS_ACCEPTED = 2;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    int getStartTime() const { return _startTime; }
    TEventBase& setStartTime(int ms);
    TEventBase& delayStart(int ms);
    void setStatus(int bits, int enable);
    void setVeto(int enable = 1) { setStatus(STATUS_VETO, enable); }
    int isVeto() const { return (_status & STATUS_VETO) ? 1 : 0; }
    void setAccepted(int enable = 1) { setStatus(STATUS_ACCEPTED, enable); }
    int isAccepted() const { return (_status & STATUS_ACCEPTED) ? 1 : 0; }
    // The event's own follow-up action, run after delivery unless vetoed.
    virtual void onEvent() {}
    const TObjectPtr& GetReceiver() const { return _receiver; }
    const TObjectPtr& GetSender() const { return _sender; }
    // The payload as a container, null when it is not one.
    std::shared_ptr<TData> GetData() const;
    const std::string& getTrigger() const { return _trigger; }
    int isTrigger(const std::string& name) const;
    std::shared_ptr<TEventBase> Trigger();
    std::shared_ptr<TEventBase> Register();
    // Orders by start time.
    int Compare(const TEventBase& other) const {
        return _startTime < other._startTime ? -1 : (_startTime > other._startTime ? 1 : 0);
    }

    int _startTime = 0;
    std::string _trigger;
    TObjectPtr _sender;
    TObjectPtr _receiver;
    TObjectPtr _data;
    int _status = 0;
    int _channel = 0;

protected:
    void SetTriggerName(const std::string& name);
};

using TEventPtr = std::shared_ptr<TEventBase>;
