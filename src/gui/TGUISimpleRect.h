#pragma once
// An invisible rectangle that groups children.
#include <memory>
#include <string>

#include "gui/TGUIobject.h"

class TGUISimpleRect : public TGUIobject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    virtual std::shared_ptr<TGUISimpleRect> Create(const TVec2D* position, const TVec2D* dimension,
                                                   const std::string& limitState = "");
    // Shows the area half-transparent, for layout work.
    virtual void DrawDebug();
    void DrawContent() override {}
};
