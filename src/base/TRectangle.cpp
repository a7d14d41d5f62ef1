/*
 * Does rectangle arithmetic on a position and a dimension, with the far edges taken from GetX2 and
 * GetY2. The changing methods work in place and return the rectangle for chaining; IntersectRect
 * is the one that hands out a new object. Edge rules differ between the tests, so check whether a
 * border counts before swapping one for another.
 */
#include "base/TRectangle.h"

#include <algorithm>

#include "base/GeometryText.h"
#include "base/MathHelper.h"
#include "base/StringHelper.h"

TRectangle& TRectangle::setXYWH(float x, float y, float w, float h) {
    position.SetXY(x, y);
    dimension.SetXY(w, h);
    return *this;
}

std::string TRectangle::ToString() const {
    return "xy=" + position.ToString() + "  wh=" + dimension.ToString();
}

std::string TRectangle::SerializeTRectangleToString() const {
    using geometry_text::Number;
    return Number(GetX()) + "," + Number(GetY()) + "," + Number(GetW()) + "," + Number(GetH());
}

TRectangle& TRectangle::DeSerializeTRectangleFromString(const std::string& text) {
    float* targets[4] = {&position.x, &position.y, &dimension.x, &dimension.y};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // Without a further comma the length passed to substr runs past the end and is cut to the
        // rest of the text. The loop then stops, so "5,6" sets x and y and leaves width and height
        // as they were.
        const size_t end = text.find(',', start);
        *targets[i] = static_cast<float>(StringHelper::ToDouble(text.substr(start, end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return *this;
}

TRectangle& TRectangle::CopyFrom(const TRectangle* r) {
    // Null leaves the rectangle unchanged.
    if (r && r != this)
        *this = *r;
    return *this;
}

int TRectangle::Intersects(const TRectangle& r) const {
    // Strict comparisons: rectangles that only touch, such as 0..10 and 10..20, do not intersect.
    return (r.GetX2() > GetX() && r.GetY2() > GetY() && r.GetX() < GetX2() && r.GetY() < GetY2()) ? 1 : 0;
}

std::shared_ptr<TRectangle> TRectangle::IntersectRect(const TRectangle& r) const {
    TRectangle overlap = *this;
    overlap.Intersect(r);
    // Works on a copy, so this rectangle keeps its values; touching or separate rectangles give
    // null.
    if (overlap.GetW() <= 0 || overlap.GetH() <= 0)
        return nullptr;
    return std::make_shared<TRectangle>(overlap);
}

TRectangle& TRectangle::Intersect(const TRectangle& r) {
    // All four edges are read before anything is written. Separate rectangles leave a negative
    // size: 0..10 with 20..30 gives left 20 and width -10, which IntersectRect relies on.
    const float left = std::max(GetX(), r.GetX());
    const float top = std::max(GetY(), r.GetY());
    const float right = std::min(GetX2(), r.GetX2());
    const float bottom = std::min(GetY2(), r.GetY2());
    return setXYWH(left, top, right - left, bottom - top);
}

int TRectangle::ContainsXY(float px, float py) const {
    // The right and bottom edges are outside, so a point on the border of two adjacent rectangles
    // belongs to just one.
    return (GetX() <= px && px < GetX2() && GetY() <= py && py < GetY2()) ? 1 : 0;
}

int TRectangle::ContainsRect(const TRectangle& r) const {
    return (ContainsXY(r.GetX(), r.GetY()) && ContainsXY(r.GetX2(), r.GetY2())) ? 1 : 0;
}

int TRectangle::ContainsX(float px) const {
    // Here and in ContainsY the far edge counts as inside, unlike in ContainsXY.
    return (GetX() <= px && px <= GetX2()) ? 1 : 0;
}
int TRectangle::ContainsY(float py) const {
    return (GetY() <= py && py <= GetY2()) ? 1 : 0;
}

TRectangle& TRectangle::Grow(float l, float t, float r, float b) {
    // The size takes both sides because the origin moves too: x 10, w 20 grown by 2 left and 3
    // right becomes x 8, w 25, so the right edge goes from 30 to 33.
    position.SubtractXY(l, t);
    dimension.AddXY(l + r, t + b);
    return *this;
}

TRectangle& TRectangle::Scale(float sx, float sy) {
    const float w = GetW(), h = GetH();
    // Half the growth goes to each side, which keeps the centre: x 10, w 20 scaled by 1.5 becomes
    // x 5, w 30, still centred on 20.
    position.AddXY(-(sx - 1.0f) * w / 2.0f, -(sy - 1.0f) * h / 2.0f);
    dimension.SetXY(w * sx, h * sy);
    return *this;
}

TRectangle& TRectangle::MoveXY(float dx, float dy) {
    position.AddXY(dx, dy);
    return *this;
}

int TRectangle::GetIntX() const {
    return MathHelper::TruncToInt(GetX());
}
int TRectangle::GetIntY() const {
    return MathHelper::TruncToInt(GetY());
}
int TRectangle::GetIntW() const {
    return MathHelper::TruncToInt(GetW());
}
int TRectangle::GetIntH() const {
    return MathHelper::TruncToInt(GetH());
}

TRectangle& TRectangle::SetPosition(const TVec2D& v) {
    position.CopyFrom(v);
    return *this;
}
TRectangle& TRectangle::SetDimension(const TVec2D& v) {
    dimension.CopyFrom(v);
    return *this;
}
TRectangle& TRectangle::SetTop(float v) {
    return SetX(v);
}
TRectangle& TRectangle::SetLeft(float v) {
    return SetY(v);
}
TRectangle& TRectangle::SetBottom(float v) {
    return SetW(v);
}
TRectangle& TRectangle::SetRight(float v) {
    return SetH(v);
}
TRectangle& TRectangle::SetX(float v) {
    position.x = v;
    return *this;
}
TRectangle& TRectangle::SetY(float v) {
    position.y = v;
    return *this;
}
TRectangle& TRectangle::SetXY(float x, float y) {
    position.SetXY(x, y);
    return *this;
}
TRectangle& TRectangle::SetW(float v) {
    dimension.x = v;
    return *this;
}
TRectangle& TRectangle::SetH(float v) {
    dimension.y = v;
    return *this;
}
TRectangle& TRectangle::SetWH(float w, float h) {
    dimension.SetXY(w, h);
    return *this;
}

int TRectangle::Compare(const TRectangle* other) const {
    if (!other || other == this)
        return other == this ? 0 : (this < other ? -1 : 1);
    // The larger area sorts first: 20 by 10 against 10 by 10 gives -1. Equal areas fall back to
    // the addresses, so 0 comes only for the same object, even if all values match.
    const float a = GetW() * GetH();
    const float b = other->GetW() * other->GetH();
    if (a > b)
        return -1;
    if (a < b)
        return 1;
    return this < other ? -1 : 1;
}
