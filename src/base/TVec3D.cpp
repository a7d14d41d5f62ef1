/*
 * Implements the 3D counterpart of the TVec2D arithmetic. New coordinates are computed from the
 * old ones and then stored through the setters, and the Vec variants forward to those taking
 * separate floats. Not everything here uses z: SetXY, AddXY, CopyFromVec2D and Rotate2D leave it
 * alone, and DistanceTo includes it only on request.
 */
#include "base/TVec3D.h"

#include <cmath>
#include <utility>

#include "base/GeometryText.h"
#include "base/MathHelper.h"
#include "base/TVec2D.h"

TVec3D& TVec3D::Init(float x_, float y_, float z_) {
    return SetXYZ(x_, y_, z_);
}

std::string TVec3D::ToString() const {
    const double v[3] = {x, y, z};
    return geometry_text::Join(v, 3, ", ");
}

TVec2D TVec3D::ToVec2D() const {
    return TVec2D(x, y);
}
int TVec3D::GetIntX() const {
    return MathHelper::TruncToInt(x);
}
int TVec3D::GetIntY() const {
    return MathHelper::TruncToInt(y);
}
int TVec3D::GetIntZ() const {
    return MathHelper::TruncToInt(z);
}

TVec3D& TVec3D::SetX(float v) {
    x = v;
    return *this;
}
TVec3D& TVec3D::SetY(float v) {
    y = v;
    return *this;
}
TVec3D& TVec3D::SetZ(float v) {
    z = v;
    return *this;
}
TVec3D& TVec3D::SetXY(float x_, float y_) {
    x = x_;
    y = y_;
    return *this;
}
TVec3D& TVec3D::SetXYZ(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

// Null is accepted and changes nothing.
TVec3D& TVec3D::CopyFrom(const TVec3D* v) {
    if (v)
        SetXYZ(v->x, v->y, v->z);
    return *this;
}

TVec3D& TVec3D::CopyFromVec2D(const TVec2D* v) {
    if (v)
        SetXY(v->x, v->y);
    return *this;
}

TVec3D& TVec3D::AddX(float v) {
    return SetX(x + v);
}
TVec3D& TVec3D::AddY(float v) {
    return SetY(y + v);
}
TVec3D& TVec3D::AddZ(float v) {
    return SetZ(z + v);
}
TVec3D& TVec3D::AddXY(float dx, float dy) {
    return SetXY(x + dx, y + dy);
}
TVec3D& TVec3D::AddXYZ(float dx, float dy, float dz) {
    return SetXYZ(x + dx, y + dy, z + dz);
}
TVec3D& TVec3D::AddVec(const TVec3D& v) {
    return AddXYZ(v.x, v.y, v.z);
}
TVec3D& TVec3D::SubtractXYZ(float dx, float dy, float dz) {
    return SetXYZ(x - dx, y - dy, z - dz);
}
TVec3D& TVec3D::SubtractVec(const TVec3D& v) {
    return SubtractXYZ(v.x, v.y, v.z);
}
TVec3D& TVec3D::MultiplyXYZ(float fx, float fy, float fz) {
    return SetXYZ(x * fx, y * fy, z * fz);
}
TVec3D& TVec3D::MultiplyVec(const TVec3D& v) {
    return MultiplyXYZ(v.x, v.y, v.z);
}

TVec3D& TVec3D::Divide(float f) {
    if (f == 0.0f)
        return *this;
    return SetXYZ(x / f, y / f, z / f);
}

float TVec3D::GetDotProductXYZ(float x_, float y_, float z_) const {
    return x * x_ + y * y_ + z * z_;
}
float TVec3D::GetDotProductVec(const TVec3D& v) const {
    return GetDotProductXYZ(v.x, v.y, v.z);
}

// The result is perpendicular to both inputs, and their order decides its sign: (1, 0, 0) with (0,
// 1, 0) gives (0, 0, 1), the other way round (0, 0, -1).
std::shared_ptr<TVec3D> TVec3D::CrossProductXYZ(float x_, float y_, float z_) const {
    return Create(y * z_ - z * y_, z * x_ - x * z_, x * y_ - y * x_);
}

std::shared_ptr<TVec3D> TVec3D::CrossProductVec(const TVec3D& v) const {
    return CrossProductXYZ(v.x, v.y, v.z);
}

float TVec3D::GetAngle() const {
    // The root is the length in the x-z plane and is not negative, so the sign of the angle
    // follows y: (3, 5, 4) has a root of 5 and therefore an angle of 45 degrees.
    return static_cast<float>(MathHelper::ATan2(y, std::sqrt(x * x + z * z)));
}
float TVec3D::GetMagnitude() const {
    return std::sqrt(x * x + y * y + z * z);
}

std::shared_ptr<TVec3D> TVec3D::GetNormalizedVec() const {
    auto v = Copy();
    v->Normalize();
    return v;
}

TVec3D& TVec3D::Normalize() {
    // Divide ignores a divisor of 0, so a zero vector stays zero instead of turning into NaN.
    return Divide(GetMagnitude());
}

TVec3D& TVec3D::Rotate2D(float deg) {
    const double c = MathHelper::Cos(deg), s = MathHelper::Sin(deg);
    // Needs the old x and y for both products, hence one SetXY call rather than two separate
    // writes.
    return SetXY(static_cast<float>(x * c - y * s), static_cast<float>(y * c + x * s));
}

int TVec3D::isSame(const TVec3D& v, int approximate) const {
    if (!approximate)
        return (x == v.x && y == v.y && z == v.z) ? 1 : 0;
    return (std::fabs(x - v.x) < 1.0f && std::fabs(y - v.y) < 1.0f && std::fabs(z - v.z) < 1.0f) ? 1 : 0;
}

float TVec3D::DistanceTo(const TVec3D& v, int withZ) const {
    const float dx = x - v.x, dy = y - v.y, dz = z - v.z;
    // From (0, 0, 0) to (3, 4, 12) the result is 5 without z and 13 with it. When dz is 0 both
    // formulas agree.
    if (withZ && dz != 0.0f)
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::sqrt(dx * dx + dy * dy);
}

void TVec3D::SwitchVecs(TVec3D& a, TVec3D& b) {
    // Exchanges the coordinates, so pointers to a and b stay valid but see the other's values.
    std::swap(a, b);
}
