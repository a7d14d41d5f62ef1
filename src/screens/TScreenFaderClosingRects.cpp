/*
 * Draws the fade as four black corner rectangles sized by the current coverage.
 */
#include "screens/TScreenFaderClosingRects.h"

#include "screens/TFadeDraw.h"

void TScreenFaderClosingRects::Render() {
    if (!active)
        return;
    const float p = GetCoverage();
    auto area = GetArea();
    const float x = area->position.x, y = area->position.y;
    const float W = area->dimension.x, H = area->dimension.y;
    // For an 800 by 600 area, coverage 0.5 gives 200 by 150 per corner; coverage 1 gives 400 by
    // 300, which closes the gap.
    const float w = W / 2 * p;
    const float h = H / 2 * p;
    const TFadeDraw::Rect rects[4] = {
        {x, y, w, h}, {x, y + H - h, w, h}, {x + W - w, y, w, h}, {x + W - w, y + H - h, w, h}};
    TFadeDraw::FillBlackRects(rects, 4, p);
}
