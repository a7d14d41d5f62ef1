/*
 * Stores a rectangle as two TVec2D values and offers two readings of the same four floats: an area
 * with x, y, width and height, or a set of insets. The insets have no storage of their own, so a
 * write through one reading shows up in the other. Editing calls return a TRectangle reference and
 * can be chained, while Create, Copy and IntersectRect hand out shared_ptr objects.
 */
#pragma once
// A position (top-left corner) and a dimension (width, height). Read as
// insets the same numbers are top (x), left (y), bottom (w) and right (h).
#include <memory>
#include <string>

#include "base/TVec2D.h"

class TRectangle {
public:
    TVec2D position;
    TVec2D dimension;

    TRectangle() = default;
    TRectangle(float x, float y, float w, float h) : position(x, y), dimension(w, h) {}
    static std::shared_ptr<TRectangle> Create(float x, float y, float w, float h) {
        return std::make_shared<TRectangle>(x, y, w, h);
    }

    TRectangle& Init(float x, float y, float w, float h) { return setXYWH(x, y, w, h); }
    TRectangle& setXYWH(float x, float y, float w, float h);
    std::string ToString() const;
    std::string SerializeTRectangleToString() const;
    TRectangle& DeSerializeTRectangleFromString(const std::string& text);
    // Goes through the copy constructor, so the new rectangle has its own position and dimension
    // and later edits to one do not reach the other.
    std::shared_ptr<TRectangle> Copy() const { return std::make_shared<TRectangle>(*this); }
    TRectangle& CopyFrom(const TRectangle* r);
    TRectangle& CopyFrom(const TRectangle& r) { return CopyFrom(&r); }

    int Intersects(const TRectangle& r) const;
    // Null when the overlap has no area.
    std::shared_ptr<TRectangle> IntersectRect(const TRectangle& r) const;
    TRectangle& Intersect(const TRectangle& r);
    int ContainsXY(float px, float py) const;
    int ContainsVec(const TVec2D& v) const { return ContainsXY(v.x, v.y); }
    int ContainsRect(const TRectangle& r) const;
    int ContainsX(float px) const;
    int ContainsY(float py) const;

    // Takes left before top, whereas setTLBR takes top before left.
    TRectangle& Grow(float l, float t, float r, float b);
    TRectangle& Scale(float sx, float sy);
    TRectangle& MoveXY(float dx, float dy);

    float GetX() const { return position.x; }
    float GetY() const { return position.y; }
    float GetW() const { return dimension.x; }
    float GetH() const { return dimension.y; }
    float GetXCenter() const { return position.x + 0.5f * dimension.x; }
    float GetYCenter() const { return position.y + 0.5f * dimension.y; }
    // The far edges are derived on each call: x = 10 and w = 20 give 30 here and 20 from
    // GetXCenter.
    float GetX2() const { return position.x + dimension.x; }
    float GetY2() const { return position.y + dimension.y; }
    int GetIntX() const;
    int GetIntY() const;
    int GetIntW() const;
    int GetIntH() const;

    // The order matters: top is passed on as x and left as y, the reverse of what screen axes
    // suggest.
    TRectangle& setTLBR(float top, float left, float bottom, float right) {
        return setXYWH(top, left, bottom, right);
    }
    TRectangle& SetPosition(const TVec2D& v);
    TRectangle& SetDimension(const TVec2D& v);
    TRectangle& SetTop(float v);
    TRectangle& SetLeft(float v);
    TRectangle& SetBottom(float v);
    TRectangle& SetRight(float v);
    float GetTop() const { return position.x; }
    float GetLeft() const { return position.y; }
    float GetBottom() const { return dimension.x; }
    // This is the inset held in dimension.y, not the right edge of the area; GetX2 gives that
    // edge.
    float GetRight() const { return dimension.y; }
    TRectangle& SetX(float v);
    TRectangle& SetY(float v);
    TRectangle& SetXY(float x, float y);
    TRectangle& SetW(float v);
    TRectangle& SetH(float v);
    TRectangle& SetWH(float w, float h);
    std::shared_ptr<TVec2D> GetAbsoluteCenterVec() const {
        return TVec2D::Create(GetXCenter(), GetYCenter());
    }

    // Larger area first; equal areas by identity.
    int Compare(const TRectangle* other) const;
};
