#pragma once
// Something that wants events of a trigger, optionally only those from one
// sender and/or to one receiver. A limit is an object (identity), a text
// (equal text senders) or a type name (senders of that type or derived ones).
#include <functional>
#include <memory>
#include <string>

#include "base/TEventBase.h"
#include "base/TObject.h"

class TEventListenerBase : public TObject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    virtual int OnEvent(const TEventPtr& event) = 0;
    virtual int ignoreEvent(const TEventPtr& event) const;

    TObjectPtr _limitToSender;
    TObjectPtr _limitToReceiver;
};

using TEventListenerPtr = std::shared_ptr<TEventListenerBase>;

class TEventListenerRunFunction : public TEventListenerBase {
public:
    using Function = std::function<int(const TEventPtr&)>;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static std::shared_ptr<TEventListenerRunFunction>
    Create(Function function, TObjectPtr limitSender = nullptr, TObjectPtr limitReceiver = nullptr);
    int OnEvent(const TEventPtr& event) override;

    Function _function;
};

class TEventListenerRunMethod : public TEventListenerBase {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static std::shared_ptr<TEventListenerRunMethod> Create(TObjectPtr objectInstance,
                                                           const std::string& methodName,
                                                           TObjectPtr limitSender = nullptr,
                                                           TObjectPtr limitReceiver = nullptr);
    int OnEvent(const TEventPtr& event) override;

    std::string _methodName;
    TObjectPtr _objectInstance;
};
