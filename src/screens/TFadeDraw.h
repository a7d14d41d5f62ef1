#pragma once

// Black overlays of the faders, drawn in designed coordinates; the drawing
// colour and alpha are restored afterwards.
namespace TFadeDraw {

struct Rect {
    float x, y, w, h;
};

void FillBlack(float x, float y, float w, float h, float alpha);
void FillBlackRects(const Rect* rects, int count, float alpha);

} // namespace TFadeDraw
