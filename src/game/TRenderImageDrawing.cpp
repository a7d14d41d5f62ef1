/*
 * Saves the global drawing state, points drawing at an image on construction, and undoes both on
 * destruction, so an instance belongs in a tight scope.
 */
#include "game/TRenderImageDrawing.h"

#include "app/TGraphicsManager.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"

TRenderImageDrawing::TRenderImageDrawing(TRenderImage* image) {
    max2d::GetViewport(vx, vy, vw, vh);
    max2d::GetOrigin(ox, oy);
    virtW = max2d::VirtualResolutionWidth();
    virtH = max2d::VirtualResolutionHeight();
    max2d::GetColor(r, g, b);
    alpha = max2d::GetAlpha();
    rotation = max2d::GetRotation();
    TGraphicsManager::GetInstance()->ResetVirtualGraphicsArea();
    SetRenderImage(image);
}

TRenderImageDrawing::~TRenderImageDrawing() {
    // The frame becomes the target first, so the values set below apply to it and not to the
    // image.
    SetRenderImage(nullptr);
    max2d::SetVirtualResolution(virtW, virtH);
    max2d::SetViewport(vx, vy, vw, vh);
    max2d::SetOrigin(ox, oy);
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);
    max2d::SetRotation(rotation);
}
