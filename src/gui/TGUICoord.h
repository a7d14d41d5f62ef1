#pragma once
// A position carried in event data ("coord"): the data container holds
// objects, and plain vectors are not objects.
#include <memory>

#include "base/TData.h"
#include "base/TObject.h"
#include "base/TVec2D.h"

class TGUICoord : public TObject {
public:
    TGUICoord() = default;
    explicit TGUICoord(const TVec2D& v) : vec(v) {}
    static std::shared_ptr<TGUICoord> Create(const TVec2D& v) { return std::make_shared<TGUICoord>(v); }
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    std::string ToString() const override { return vec.ToString(); }

    // The "coord" of an event payload, null when missing or of another kind.
    static const TVec2D* FromData(const TData* data, const std::string& key = "coord");

    TVec2D vec;
};
