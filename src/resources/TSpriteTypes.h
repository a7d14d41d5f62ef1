#pragma once

// Rectangles and border boxes of sprites. A border box holds four border
// sizes; the rectangle is position and size in pixels.
struct TSpriteRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct TSpriteBorder {
    float top = 0, left = 0, bottom = 0, right = 0;
    float GetTop() const { return top; }
    float GetLeft() const { return left; }
    float GetBottom() const { return bottom; }
    float GetRight() const { return right; }
    bool IsZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// Fractions of the drawn size placed at the drawing position.
struct TSpriteAlign {
    float x = 0, y = 0;
};

constexpr TSpriteAlign ALIGN_LEFT_TOP{0.0f, 0.0f};
constexpr TSpriteAlign ALIGN_CENTER_TOP{0.5f, 0.0f};
constexpr TSpriteAlign ALIGN_RIGHT_TOP{1.0f, 0.0f};
constexpr TSpriteAlign ALIGN_LEFT_CENTER{0.0f, 0.5f};
constexpr TSpriteAlign ALIGN_CENTER_CENTER{0.5f, 0.5f};
constexpr TSpriteAlign ALIGN_RIGHT_CENTER{1.0f, 0.5f};
constexpr TSpriteAlign ALIGN_LEFT_BOTTOM{0.0f, 1.0f};
constexpr TSpriteAlign ALIGN_CENTER_BOTTOM{0.5f, 1.0f};
constexpr TSpriteAlign ALIGN_RIGHT_BOTTOM{1.0f, 1.0f};
