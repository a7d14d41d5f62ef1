#pragma once

#include "base/TRectangle.h"
#include "base/TVec2D.h"

// Rectangles and border boxes of sprites. A border box holds four border
// sizes; the rectangle is position and size in pixels. Both convert from the
// program's TRectangle (read as insets for a border box: top, left, bottom,
// right in x, y, w, h).
struct TSpriteRect {
    float x = 0, y = 0, w = 0, h = 0;
    TSpriteRect() = default;
    TSpriteRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    TSpriteRect(const TRectangle& r) : x(r.GetX()), y(r.GetY()), w(r.GetW()), h(r.GetH()) {}
    TRectangle ToRectangle() const { return TRectangle(x, y, w, h); }
};

struct TSpriteBorder {
    float top = 0, left = 0, bottom = 0, right = 0;
    TSpriteBorder() = default;
    TSpriteBorder(float t, float l, float b, float r) : top(t), left(l), bottom(b), right(r) {}
    TSpriteBorder(const TRectangle& r)
        : top(r.GetTop()), left(r.GetLeft()), bottom(r.GetBottom()), right(r.GetRight()) {}
    TRectangle ToRectangle() const { return TRectangle(top, left, bottom, right); }
    float GetTop() const { return top; }
    float GetLeft() const { return left; }
    float GetBottom() const { return bottom; }
    float GetRight() const { return right; }
    bool IsZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// Fractions of the drawn size placed at the drawing position.
using TSpriteAlign = TVec2D;

inline const TVec2D ALIGN_LEFT_TOP{0.0f, 0.0f};
inline const TVec2D ALIGN_CENTER_TOP{0.5f, 0.0f};
inline const TVec2D ALIGN_RIGHT_TOP{1.0f, 0.0f};
inline const TVec2D ALIGN_LEFT_CENTER{0.0f, 0.5f};
inline const TVec2D ALIGN_CENTER_CENTER{0.5f, 0.5f};
inline const TVec2D ALIGN_RIGHT_CENTER{1.0f, 0.5f};
inline const TVec2D ALIGN_LEFT_BOTTOM{0.0f, 1.0f};
inline const TVec2D ALIGN_CENTER_BOTTOM{0.5f, 1.0f};
inline const TVec2D ALIGN_RIGHT_BOTTOM{1.0f, 1.0f};
