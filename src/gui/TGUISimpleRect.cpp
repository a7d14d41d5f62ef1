/*
 * Sets up a rectangle that draws nothing in normal use, hands it to the GUI manager and can show
 * its clipped screen area for debugging.
 */
#include "gui/TGUISimpleRect.h"

#include "gui/TGUIManager.h"
#include "platform/draw2d/Max2D.h"

const TTypeInfo& TGUISimpleRect::TypeInfo() {
    static const TTypeInfo info("TGUISimpleRect", &TGUIobject::TypeInfo());
    return info;
}

std::shared_ptr<TGUISimpleRect> TGUISimpleRect::Create(const TVec2D* position, const TVec2D* dimension,
                                                       const std::string& limitState) {
    // Either pointer may be null: a null position becomes (0, 0), and a null dimension leaves the
    // current size alone.
    CreateBase(position, dimension, limitState);
    if (dimension)
        Resize(dimension->x, dimension->y);
    auto self = std::static_pointer_cast<TGUISimpleRect>(Self());
    TGUIManager::GetInstance().Add(self, 0);
    return self;
}

void TGUISimpleRect::DrawDebug() {
    const auto r = GetScreenRect();
    // Null means that the parents clip the area away completely.
    if (!r)
        return;
    const float oldAlpha = max2d::GetAlpha();
    max2d::SetAlpha(0.5f);
    max2d::DrawRect(r->GetX(), r->GetY(), r->GetW(), r->GetH());
    // Put back what was there rather than a fixed 1.0.
    max2d::SetAlpha(oldAlpha);
}
