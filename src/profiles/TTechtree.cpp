/*
 * Maps the upgrade values to flat number keys and back, one key for the shared value and one for
 * each table entry.
 */
#include "profiles/TTechtree.h"

#include <string>

TTechtree& TTechtree::Initialize() {
    sweetProductionTimes.assign(KIND_COUNT, 0);
    sweetProductionTimesAll = 0;
    return *this;
}

TDataPtr TTechtree::ToData() const {
    auto data = TData::Create();
    data->AddNumber("sweetProductionTimesAll", sweetProductionTimesAll);
    // A table that was never filled writes no entry keys, and FromData reads those back as 0.
    for (size_t i = 0; i < sweetProductionTimes.size(); ++i)
        data->AddNumber("sweetProductionTimes_" + std::to_string(i), sweetProductionTimes[i]);
    return data;
}

TTechtree& TTechtree::FromData(const TDataPtr& data) {
    const TData empty;
    const TData& source = data ? *data : empty;
    sweetProductionTimesAll = source.GetInt("sweetProductionTimesAll", 0);
    sweetProductionTimes.assign(KIND_COUNT, 0);
    for (int i = 0; i < KIND_COUNT; ++i)
        sweetProductionTimes[i] = source.GetInt("sweetProductionTimes_" + std::to_string(i), 0);
    return *this;
}
