#pragma once
// Production-time upgrades of a player: one value for all kinds of sweet and
// one per kind. Stored and loaded with every profile; play does not read it.
#include <memory>
#include <vector>

#include "base/TData.h"

class TTechtree {
public:
    virtual ~TTechtree() = default;

    int sweetProductionTimesAll = 0;
    // Empty until Initialize or FromData, then one entry per kind (9).
    std::vector<int> sweetProductionTimes;

    // Entries per kind, NONE included.
    static constexpr int KIND_COUNT = 9;

    // All values 0, one entry per kind.
    virtual TTechtree& Initialize();
    // "sweetProductionTimesAll" and "sweetProductionTimes_<i>" as numbers.
    virtual TDataPtr ToData() const;
    // A null container counts as empty; absent keys read 0.
    virtual TTechtree& FromData(const TDataPtr& data);
};

using TTechtreePtr = std::shared_ptr<TTechtree>;
