/*
 * Implements 2D vector arithmetic on two floats. The arithmetic methods compute their new values
 * first and leave the writing to SetX, SetY or SetXY, and the Vec variants unpack their argument
 * and forward to the ones taking separate floats.
 */
#include "base/TVec2D.h"

#include <cmath>
#include <utility>

#include "base/GeometryText.h"
#include "base/MathHelper.h"
#include "base/TVec3D.h"

TVec2D& TVec2D::Init(float x_, float y_) {
    return SetXY(x_, y_);
}

std::string TVec2D::ToString() const {
    const double v[2] = {x, y};
    return geometry_text::Join(v, 2, ", ");
}

TVec3D TVec2D::ToVec3D() const {
    return TVec3D(x, y, 0.0f);
}
int TVec2D::GetIntX() const {
    return MathHelper::TruncToInt(x);
}
int TVec2D::GetIntY() const {
    return MathHelper::TruncToInt(y);
}

TVec2D& TVec2D::SetX(float v) {
    x = v;
    return *this;
}
TVec2D& TVec2D::SetY(float v) {
    y = v;
    return *this;
}
TVec2D& TVec2D::SetXY(float x_, float y_) {
    x = x_;
    y = y_;
    return *this;
}

// A null source leaves the vector as it is.
TVec2D& TVec2D::CopyFrom(const TVec2D* v) {
    if (v)
        SetXY(v->x, v->y);
    return *this;
}

TVec2D& TVec2D::CopyFromVec3D(const TVec3D* v) {
    if (v)
        SetXY(v->x, v->y);
    return *this;
}

TVec2D& TVec2D::AddX(float v) {
    return SetX(x + v);
}
TVec2D& TVec2D::AddY(float v) {
    return SetY(y + v);
}
TVec2D& TVec2D::AddXY(float dx, float dy) {
    return SetXY(x + dx, y + dy);
}
TVec2D& TVec2D::AddVec(const TVec2D& v) {
    return AddXY(v.x, v.y);
}
TVec2D& TVec2D::SubtractXY(float dx, float dy) {
    return SetXY(x - dx, y - dy);
}
TVec2D& TVec2D::SubtractVec(const TVec2D& v) {
    return SubtractXY(v.x, v.y);
}
TVec2D& TVec2D::MultiplyXY(float fx, float fy) {
    return SetXY(x * fx, y * fy);
}
TVec2D& TVec2D::MultiplyVec(const TVec2D& v) {
    return MultiplyXY(v.x, v.y);
}

TVec2D& TVec2D::Divide(float f) {
    if (f == 0.0f)
        return *this;
    return SetXY(x / f, y / f);
}

float TVec2D::GetDotProductXY(float x_, float y_) const {
    return x * x_ + y * y_;
}
float TVec2D::GetDotProductVec(const TVec2D& v) const {
    return GetDotProductXY(v.x, v.y);
}
float TVec2D::GetAngle() const {
    return static_cast<float>(MathHelper::ATan2(y, x));
}
float TVec2D::GetMagnitude() const {
    return std::sqrt(x * x + y * y);
}

// Shifting by 180 before the modulo and back afterwards folds the difference into 0 to 180 across
// the wrap-around. For directions of 170 and -170 degrees, 170 + 180 + 170 = 520 leaves 160, and
// |160 - 180| is 20.
float TVec2D::GetAngleDifference(float x_, float y_) const {
    double a = std::fmod(static_cast<double>(GetAngle()) + 180.0 - MathHelper::ATan2(y_, x_), 360.0);
    // fmod keeps the sign of its first operand: with the two directions swapped it gives -160,
    // which becomes 200 and again ends at 20.
    if (a < 0)
        a += 360.0;
    return static_cast<float>(std::fabs(a - 180.0));
}

float TVec2D::GetAngleDifferenceVec(const TVec2D& v) const {
    return GetAngleDifference(v.x, v.y);
}

std::shared_ptr<TVec2D> TVec2D::GetNormalizedVec() const {
    // Works on a copy, so this vector keeps its length.
    auto v = Copy();
    v->Normalize();
    return v;
}

TVec2D& TVec2D::Normalize() {
    // (3, 4) has magnitude 5 and becomes (0.6, 0.8).
    return Divide(GetMagnitude());
}

TVec2D& TVec2D::Rotate(float deg) {
    const double c = MathHelper::Cos(deg), s = MathHelper::Sin(deg);
    // Both results are computed from the old x and y before SetXY stores them; writing x first
    // would spoil y.
    return SetXY(static_cast<float>(x * c - y * s), static_cast<float>(y * c + x * s));
}

TVec2D& TVec2D::RotateAroundPoint(const TVec2D& p, float deg) {
    // Rotate turns about the origin, so p is moved there first and the shift is undone afterwards.
    SubtractVec(p);
    Rotate(deg);
    return AddVec(p);
}

int TVec2D::isSame(const TVec2D& v, int approximate) const {
    if (!approximate)
        return (x == v.x && y == v.y) ? 1 : 0;
    // The limit is strict: 1.0 and 1.9 match, 1.0 and 2.0 do not.
    return (std::fabs(x - v.x) < 1.0f && std::fabs(y - v.y) < 1.0f) ? 1 : 0;
}

float TVec2D::DistanceTo(const TVec2D& v) const {
    const float dx = x - v.x, dy = y - v.y;
    return std::sqrt(dx * dx + dy * dy);
}

void TVec2D::SwitchVecs(TVec2D& a, TVec2D& b) {
    std::swap(a, b);
}
