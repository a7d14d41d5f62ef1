/*
 * Drives the vector and rectangle classes through arithmetic, angles, containment, clipping and
 * text output, with results simple enough to check by hand. Each test builds its own objects and
 * shares nothing, so the order in which tests run doesn't matter. Where a rule depends on its edge
 * values, a local table feeds one loop, and several loops stream the input so that a failure names
 * its row. Mutating methods change the object in place and some return it for chaining, so later
 * expectations in a test depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/TRectangle.h"
#include "base/TVec2D.h"
#include "base/TVec3D.h"

namespace {

TEST(TVec2DTest, Texts) {
    struct TCase {
        float x, y;
        const char* text;
    };
    // One fractional component switches both to nine significant digits, so 2 prints as 2.00000000
    // beside 1.5. Nine digits are enough to tell any two floats apart, which is why 0.1f shows its
    // real value, 0.100000001.
    const TCase cases[] = {
        {3, 4, "3, 4"},
        {1.5f, 2, "1.50000000, 2.00000000"},
        {-7, 0, "-7, 0"},
        {0.1f, 0.25f, "0.100000001, 0.250000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVec2D(c.x, c.y).ToString(), c.text);
    EXPECT_EQ(TVec3D(1, 2, 3).ToString(), "1, 2, 3");
    EXPECT_EQ(TVec3D(1, 2, 3.5f).ToString(), "1.00000000, 2.00000000, 3.50000000");
}

TEST(TVec2DTest, ArithmeticChainsAndGuards) {
    TVec2D v(3, 4);
    // The steps run left to right on v itself: (3, 4) becomes (4, 5), then (8, 15), then (7, 14).
    v.AddXY(1, 1).MultiplyXY(2, 3).SubtractVec(TVec2D(1, 1));
    EXPECT_FLOAT_EQ(v.x, 7);
    EXPECT_FLOAT_EQ(v.y, 14);
    // Dividing by zero leaves the vector as it was instead of filling it with infinities.
    v.Divide(0);
    EXPECT_FLOAT_EQ(v.x, 7);
    TVec2D zero;
    // A zero vector has no direction; it must stay zero, because 0 / 0 would spread NaN into later
    // positions.
    zero.Normalize();
    EXPECT_FLOAT_EQ(zero.x, 0);
    EXPECT_FALSE(std::isnan(zero.y));
    TVec2D n(3, 4);
    auto unit = n.GetNormalizedVec();
    EXPECT_FLOAT_EQ(unit->GetMagnitude(), 1.0f);
    EXPECT_FLOAT_EQ(n.x, 3); // the source is unchanged
    EXPECT_EQ(TVec2D(-2.7f, 2.7f).GetIntX(), -2);
    // Converting NaN or an out-of-range float to int is undefined in C++, so the getters map NaN
    // to 0 and clamp 1e30 to the largest int.
    EXPECT_EQ(TVec2D(NAN, 1e30f).GetIntX(), 0);
    EXPECT_EQ(TVec2D(NAN, 1e30f).GetIntY(), 2147483647);
    v.CopyFrom(nullptr);
    EXPECT_FLOAT_EQ(v.x, 7);
}

TEST(TVec2DTest, Angles) {
    struct TCase {
        float a, b; // directions in degrees
        float diff;
    };
    // The result is the shorter way round and has no sign: 350 and 10 are 20 degrees apart in
    // either order, not 340.
    const TCase cases[] = {{350, 10, 20}, {10, 350, 20},  {0, 180, 180},
                           {90, 90, 0},   {-90, 90, 180}, {45, 135, 90}};
    for (const auto& c : cases) {
        TVec2D u(std::cos(c.a * float(M_PI) / 180), std::sin(c.a * float(M_PI) / 180));
        TVec2D w(std::cos(c.b * float(M_PI) / 180), std::sin(c.b * float(M_PI) / 180));
        EXPECT_NEAR(u.GetAngleDifferenceVec(w), c.diff, 1e-3) << c.a << " " << c.b;
    }
    EXPECT_NEAR(TVec2D(0, 1).GetAngle(), 90, 1e-4);
    TVec2D r(1, 0);
    r.Rotate(90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    TVec2D p(2, 1);
    // Relative to the pivot (1, 1) the point is (1, 0); half a turn makes that (-1, 0), which
    // lands on (0, 1).
    p.RotateAroundPoint(TVec2D(1, 1), 180);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_EQ(TVec2D(1, 1).isSame(TVec2D(1.5f, 1.9f), 1), 1);
    EXPECT_EQ(TVec2D(1, 1).isSame(TVec2D(1.5f, 2.0f), 1), 0);
    EXPECT_EQ(TVec2D(1, 1).isSame(TVec2D(1.5f, 1), 0), 0);
    EXPECT_FLOAT_EQ(TVec2D(0, 0).DistanceTo(TVec2D(3, 4)), 5);
    TVec2D a(1, 2), b(3, 4);
    TVec2D::SwitchVecs(a, b);
    EXPECT_FLOAT_EQ(a.x, 3);
    EXPECT_FLOAT_EQ(b.y, 2);
}

TEST(TVec3DTest, Specifics) {
    auto c = TVec3D(1, 0, 0).CrossProductVec(TVec3D(0, 1, 0));
    EXPECT_FLOAT_EQ(c->z, 1);
    EXPECT_NEAR(TVec3D(1, 1, 0).GetAngle(), 45, 1e-4);
    // The last argument decides whether z counts: 0 gives sqrt(9 + 16) = 5, 1 gives sqrt(9 + 16 +
    // 144) = 13.
    EXPECT_FLOAT_EQ(TVec3D(0, 0, 0).DistanceTo(TVec3D(3, 4, 12), 0), 5);
    EXPECT_FLOAT_EQ(TVec3D(0, 0, 0).DistanceTo(TVec3D(3, 4, 12), 1), 13);
    TVec3D v(1, 0, 5);
    v.Rotate2D(90);
    EXPECT_NEAR(v.y, 1, 1e-6);
    EXPECT_FLOAT_EQ(v.z, 5);
    TVec2D flat(7, 8);
    // Only x and y are taken over; z keeps its 5.
    v.CopyFromVec2D(&flat);
    EXPECT_FLOAT_EQ(v.x, 7);
    EXPECT_FLOAT_EQ(v.z, 5);
    EXPECT_EQ(v.isSame(TVec3D(7, 8, 5)), 1);
}

TEST(TRectangleTest, Containment) {
    TRectangle r(0, 0, 10, 10);
    struct TCase {
        float x, y;
        int inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom edges don't, so
    // adjoining rectangles never both claim a point.
    const TCase cases[] = {{0, 0, 1}, {9.99f, 9.99f, 1}, {10, 5, 0}, {5, 10, 0}, {-0.01f, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(r.ContainsXY(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The single-axis checks do include the far edge, so combining them is not the same as
    // ContainsXY.
    EXPECT_EQ(r.ContainsX(10), 1);
    EXPECT_EQ(r.ContainsY(10), 1);
    EXPECT_EQ(r.ContainsX(10.5f), 0);
    EXPECT_EQ(r.ContainsRect(TRectangle(1, 1, 5, 5)), 1);
    EXPECT_EQ(r.ContainsRect(TRectangle(5, 5, 5, 5)), 0); // reaches the right edge exactly
}

TEST(TRectangleTest, Intersections) {
    TRectangle r(0, 0, 10, 10);
    struct TCase {
        TRectangle other;
        int intersects;
        bool hasOverlap;
        TRectangle overlap;
    };
    // Touching edges don't count as an intersection. The third row spans x from -5 to 2 and y from
    // -5 to 25, which clips to x 0 to 2 and y 0 to 10.
    const TCase cases[] = {
        {TRectangle(10, 0, 5, 5), 0, false, {}},
        {TRectangle(5, 5, 10, 10), 1, true, TRectangle(5, 5, 5, 5)},
        {TRectangle(-5, -5, 7, 30), 1, true, TRectangle(0, 0, 2, 10)},
        {TRectangle(20, 20, 5, 5), 0, false, {}},
        {TRectangle(0, 10, 10, 10), 0, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Intersects(c.other), c.intersects) << c.other.ToString();
        auto o = r.IntersectRect(c.other);
        ASSERT_EQ(o != nullptr, c.hasOverlap) << c.other.ToString();
        if (o) {
            EXPECT_EQ(o->ToString(), c.overlap.ToString());
        }
    }
    TRectangle self(0, 0, 10, 10);
    self.Intersect(TRectangle(20, 0, 5, 5)); // no null check: negative width
    EXPECT_LT(self.GetW(), 0);
}

TEST(TRectangleTest, ShapingAndText) {
    TRectangle r(10, 10, 10, 10);
    // Scaling keeps the centre at (15, 15), so doubling the size moves the corner from 10 to 5.
    r.Scale(2, 2);
    EXPECT_EQ(r.ToString(), "xy=5, 5  wh=20, 20");
    // The arguments push out left, top, right and bottom: x is 5 - 1, y is 5 - 2, width is 20 + 1
    // + 3 and height is 20 + 2 + 4.
    r.Grow(1, 2, 3, 4);
    EXPECT_EQ(r.SerializeTRectangleToString(), "4,3,24,26");
    TRectangle s(1.5f, 2, 3, 4);
    EXPECT_EQ(s.SerializeTRectangleToString(), "1.50000000,2,3,4");
    TRectangle d(9, 9, 9, 9);
    // Fields absent from the text keep their old values, here the width and height of 9.
    d.DeSerializeTRectangleFromString("1,2.5");
    EXPECT_EQ(d.ToString(), "xy=1.00000000, 2.50000000  wh=9, 9");
    // A field that isn't a number reads as 0, and fields after the fourth are ignored.
    d.DeSerializeTRectangleFromString("junk,4,5,6,7,8");
    EXPECT_EQ(d.ToString(), "xy=0, 4  wh=5, 6");
    TRectangle inset;
    inset.setTLBR(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(inset.GetTop(), 1);
    EXPECT_FLOAT_EQ(inset.GetLeft(), 2);
    EXPECT_FLOAT_EQ(inset.GetBottom(), 3);
    EXPECT_FLOAT_EQ(inset.GetRight(), 4);
    EXPECT_FLOAT_EQ(TRectangle(0, 0, 10, 4).GetAbsoluteCenterVec()->y, 2);
    TRectangle big(0, 0, 10, 10), small(0, 0, 2, 2);
    // The larger rectangle compares as less, so an ascending sort puts it first.
    EXPECT_LT(big.Compare(&small), 0);
    EXPECT_GT(small.Compare(&big), 0);
    EXPECT_EQ(big.Compare(&big), 0);
}

} // namespace
