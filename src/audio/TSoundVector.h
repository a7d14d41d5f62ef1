#pragma once
// Positions of sound sources are the foundation's 3D vectors.
#if __has_include("base/TVec3D.h")
#include "base/TVec3D.h"
#else
// Until the foundation's geometry is in, a plain value with the same fields.
struct TVec3D {
    TVec3D() = default;
    TVec3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    float x = 0, y = 0, z = 0;
};
#endif
