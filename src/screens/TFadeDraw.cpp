/*
 * Draws black rectangles at a given alpha, setting colour and alpha once for the whole batch.
 */
#include "screens/TFadeDraw.h"

#include "platform/draw2d/Max2D.h"

void TFadeDraw::FillBlackRects(const Rect* rects, int count, float alpha) {
    // Read before anything is changed, since these values are put back after the loop.
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float oldAlpha = max2d::GetAlpha();
    max2d::SetAlpha(alpha);
    max2d::SetColor(0, 0, 0);
    for (int i = 0; i < count; ++i)
        max2d::DrawRect(rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(oldAlpha);
}

void TFadeDraw::FillBlack(float x, float y, float w, float h, float alpha) {
    const Rect rect{x, y, w, h};
    FillBlackRects(&rect, 1, alpha);
}
