#pragma once
// A 2D point or vector. Operations change the vector and return it, so calls
// chain; Copy and Get...Vec give new vectors. Angles are in degrees.
#include <memory>
#include <string>

class TVec3D;

class TVec2D {
public:
    float x = 0.0f;
    float y = 0.0f;

    TVec2D() = default;
    TVec2D(float x_, float y_) : x(x_), y(y_) {}
    static std::shared_ptr<TVec2D> Create(float x, float y) { return std::make_shared<TVec2D>(x, y); }

    TVec2D& Init(float x_, float y_);
    std::string ToString() const;
    TVec3D ToVec3D() const;
    std::shared_ptr<TVec2D> Copy() const { return std::make_shared<TVec2D>(x, y); }
    int GetIntX() const;
    int GetIntY() const;
    float GetX() const { return x; }
    float GetY() const { return y; }
    TVec2D& SetX(float v);
    TVec2D& SetY(float v);
    TVec2D& SetXY(float x_, float y_);
    TVec2D& CopyFrom(const TVec2D* v);
    TVec2D& CopyFrom(const TVec2D& v) { return CopyFrom(&v); }
    TVec2D& CopyFromVec3D(const TVec3D* v);
    TVec2D& AddX(float v);
    TVec2D& AddY(float v);
    TVec2D& AddXY(float dx, float dy);
    TVec2D& AddVec(const TVec2D& v);
    TVec2D& SubtractXY(float dx, float dy);
    TVec2D& SubtractVec(const TVec2D& v);
    TVec2D& MultiplyXY(float fx, float fy);
    TVec2D& MultiplyVec(const TVec2D& v);
    // Nothing happens for f = 0.
    TVec2D& Divide(float f);
    float GetDotProductXY(float x_, float y_) const;
    float GetDotProductVec(const TVec2D& v) const;
    float GetAngle() const;
    float GetMagnitude() const;
    // The absolute angle between the two directions, 0 to 180.
    float GetAngleDifference(float x_, float y_) const;
    float GetAngleDifferenceVec(const TVec2D& v) const;
    std::shared_ptr<TVec2D> GetNormalizedVec() const;
    // Nothing happens for a zero vector.
    TVec2D& Normalize();
    TVec2D& Rotate(float deg);
    TVec2D& RotateAroundPoint(const TVec2D& p, float deg);
    // approximate = 0: exact; otherwise both coordinates differ by less than 1.
    int isSame(const TVec2D& v, int approximate = 0) const;
    float DistanceTo(const TVec2D& v) const;
    static void SwitchVecs(TVec2D& a, TVec2D& b);
};
