#pragma once
// A number stored in a TData. Its text has 17 significant places and always a
// decimal point, so values survive a round trip through text.
#include <memory>

#include "base/TObject.h"

class TDoubleData : public TObject {
public:
    explicit TDoubleData(double v = 0.0) : value(v) {}
    static std::shared_ptr<TDoubleData> Create(double v) { return std::make_shared<TDoubleData>(v); }

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    std::string ToString() const override;

    double value;
};
