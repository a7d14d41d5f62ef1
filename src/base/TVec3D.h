/*
 * Holds three public floats and the operations on them. Methods returning TVec3D& change the
 * object and can be chained; those returning a shared_ptr allocate a new vector and leave this one
 * as it was.
 */
#pragma once
// A 3D point or vector; the same conventions as TVec2D.
#include <memory>
#include <string>

class TVec2D;

class TVec3D {
public:
    // Can be written directly: no magnitude or angle is cached that would have to be kept in step.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    TVec3D() = default;
    TVec3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static std::shared_ptr<TVec3D> Create(float x, float y, float z) {
        return std::make_shared<TVec3D>(x, y, z);
    }

    TVec3D& Init(float x_, float y_, float z_);
    std::string ToString() const;
    TVec2D ToVec2D() const;
    std::shared_ptr<TVec3D> Copy() const { return std::make_shared<TVec3D>(x, y, z); }
    int GetIntX() const;
    int GetIntY() const;
    int GetIntZ() const;
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }
    TVec3D& SetX(float v);
    TVec3D& SetY(float v);
    TVec3D& SetZ(float v);
    TVec3D& SetXY(float x_, float y_);
    TVec3D& SetXYZ(float x_, float y_, float z_);
    TVec3D& CopyFrom(const TVec3D* v);
    TVec3D& CopyFrom(const TVec3D& v) { return CopyFrom(&v); }
    // x and y only.
    TVec3D& CopyFromVec2D(const TVec2D* v);
    TVec3D& AddX(float v);
    TVec3D& AddY(float v);
    TVec3D& AddZ(float v);
    TVec3D& AddXY(float dx, float dy);
    TVec3D& AddXYZ(float dx, float dy, float dz);
    TVec3D& AddVec(const TVec3D& v);
    TVec3D& SubtractXYZ(float dx, float dy, float dz);
    TVec3D& SubtractVec(const TVec3D& v);
    TVec3D& MultiplyXYZ(float fx, float fy, float fz);
    TVec3D& MultiplyVec(const TVec3D& v);
    // A divisor of 0 leaves the vector unchanged.
    TVec3D& Divide(float f);
    float GetDotProductXYZ(float x_, float y_, float z_) const;
    float GetDotProductVec(const TVec3D& v) const;
    std::shared_ptr<TVec3D> CrossProductVec(const TVec3D& v) const;
    std::shared_ptr<TVec3D> CrossProductXYZ(float x_, float y_, float z_) const;
    // The elevation: atan2(y, sqrt(x² + z²)).
    float GetAngle() const;
    float GetMagnitude() const;
    std::shared_ptr<TVec3D> GetNormalizedVec() const;
    TVec3D& Normalize();
    TVec3D& Rotate2D(float deg);
    // Returns 1 or 0. With approximate set, each coordinate may differ by less than 1.
    int isSame(const TVec3D& v, int approximate = 0) const;
    // Distance in x and y; z counts only when withZ is set and z differs.
    float DistanceTo(const TVec3D& v, int withZ = 0) const;
    static void SwitchVecs(TVec3D& a, TVec3D& b);
};
