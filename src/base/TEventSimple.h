#pragma once
#include "base/TEventBase.h"

class TEventSimple : public TEventBase {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // A null payload becomes an empty container; the start time is the event
    // manager's current ticks.
    static std::shared_ptr<TEventSimple> Create(const std::string& trigger,
                                                std::shared_ptr<TData> data = nullptr,
                                                TObjectPtr sender = nullptr, TObjectPtr receiver = nullptr,
                                                int channel = 0);
};
