/*
 * Checks the easing curves of TInterpolation as pure functions of start, change, time and
 * duration, in that order. A table of function pointers puts the curves through one test of their
 * end points, while a second table compares single results with values worked out by hand. Two
 * more tests look at properties: the bounce has no jumps at its breakpoints, and In and Out forms
 * mirror each other. Curves that take extra arguments go through small wrappers, so that they fit
 * the common pointer type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/TInterpolation.h"

namespace {

using Ease = double (*)(double, double, double, double);

// BackIn can take a fifth argument, and a function pointer carries no default arguments. The
// wrapper makes the four-argument call and so has the signature of Ease.
double BackInDefault(double b, double c, double t, double d) {
    return TInterpolation::BackIn(b, c, t, d);
}
double BackOutDefault(double b, double c, double t, double d) {
    return TInterpolation::BackOut(b, c, t, d);
}
double BackInOutDefault(double b, double c, double t, double d) {
    return TInterpolation::BackInOut(b, c, t, d);
}
// The two extra arguments are amplitude and period, and 0 asks for the default of each. For the
// Back curves 0 is a real value, and -1 is what selects the default there.
double ElasticInDefault(double b, double c, double t, double d) {
    return TInterpolation::ElasticIn(b, c, t, d, 0, 0);
}
double ElasticOutDefault(double b, double c, double t, double d) {
    return TInterpolation::ElasticOut(b, c, t, d, 0, 0);
}
double ElasticInOutDefault(double b, double c, double t, double d) {
    return TInterpolation::ElasticInOut(b, c, t, d, 0, 0);
}

struct Curve {
    const char* name;
    Ease f;
};

// A curve is covered by the end point test only if it has a row here. The Back and Elastic rows
// point to the wrappers above, the others straight to the functions.
const Curve kCurves[] = {
    {"Linear", TInterpolation::Linear},
    {"RegularIn", TInterpolation::RegularIn},
    {"RegularOut", TInterpolation::RegularOut},
    {"RegularInOut", TInterpolation::RegularInOut},
    {"CubicIn", TInterpolation::CubicIn},
    {"CubicOut", TInterpolation::CubicOut},
    {"CubicInOut", TInterpolation::CubicInOut},
    {"QuartIn", TInterpolation::QuartIn},
    {"QuartOut", TInterpolation::QuartOut},
    {"QuartInOut", TInterpolation::QuartInOut},
    {"StrongIn", TInterpolation::StrongIn},
    {"StrongOut", TInterpolation::StrongOut},
    {"StrongInOut", TInterpolation::StrongInOut},
    {"SineIn", TInterpolation::SineIn},
    {"SineOut", TInterpolation::SineOut},
    {"SineInOut", TInterpolation::SineInOut},
    {"ExpoIn", TInterpolation::ExpoIn},
    {"ExpoOut", TInterpolation::ExpoOut},
    {"ExpoInOut", TInterpolation::ExpoInOut},
    {"CircIn", TInterpolation::CircIn},
    {"CircOut", TInterpolation::CircOut},
    {"CircInOut", TInterpolation::CircInOut},
    {"BackIn", BackInDefault},
    {"BackOut", BackOutDefault},
    {"BackInOut", BackInOutDefault},
    {"BounceIn", TInterpolation::BounceIn},
    {"BounceOut", TInterpolation::BounceOut},
    {"BounceInOut", TInterpolation::BounceInOut},
    {"ElasticIn", ElasticInDefault},
    {"ElasticOut", ElasticOutDefault},
    {"ElasticInOut", ElasticInOutDefault},
};

} // namespace

// Every curve starts at b and ends at b + c, whatever the unit of time.
TEST(TInterpolationTest, EveryCurveRunsFromStartToEnd) {
    // The first pair of checks rises from 10 to 40 over 500 units, the second falls from -5 to -25
    // over 2. A curve that mishandles a negative change, or treats its time as a fraction already,
    // fails one of them.
    for (const auto& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        // ExpoIn only approaches its start (2^-10 of the change at t = 0+).
        EXPECT_NEAR(curve.f(10.0, 30.0, 0.0, 500.0), 10.0, 1e-4);
        EXPECT_NEAR(curve.f(10.0, 30.0, 500.0, 500.0), 40.0, 1e-4);
        EXPECT_NEAR(curve.f(-5.0, -20.0, 0.0, 2.0), -5.0, 1e-4);
        EXPECT_NEAR(curve.f(-5.0, -20.0, 2.0, 2.0), -25.0, 1e-4);
        // A zero duration is at its end, not NaN.
        const double z = curve.f(1.0, 2.0, 0.0, 0.0);
        // Dividing t by d would be 0/0 here, which is NaN in floating point. isfinite turns down
        // infinities as well; the value itself is not compared.
        EXPECT_TRUE(std::isfinite(z)) << z;
    }
}

// Known values (b = 0, c = 1, d = 1).
TEST(TInterpolationTest, KnownValues) {
    // The expected values follow from the formulas. StrongInOut at 0.25 is 16 x 0.25^5 = 0.015625,
    // and QuartInOut at 0.75 is 1 - 8 x 0.25^4 = 0.96875. BackIn with s = 0 loses its overshoot
    // and becomes t^3, so 0.125 at the half, while its default dips below the start to about
    // -0.088.
    struct Case {
        const char* name;
        // A tolerance of 0 demands the exact value. For ExpoIn at 0 that rules out the bare power,
        // which would give 2^-10, about 0.001, so the curve has to return its start itself. The
        // same holds for the ends of the ElasticOut curve, where a rest of the swing would show.
        double value, expected, tolerance;
    } cases[] = {
        {"Linear 0.25", TInterpolation::Linear(0, 1, 0.25, 1), 0.25, 1e-12},
        {"RegularIn 0.5", TInterpolation::RegularIn(0, 1, 0.5, 1), 0.25, 1e-12},
        {"RegularOut 0.5", TInterpolation::RegularOut(0, 1, 0.5, 1), 0.75, 1e-12},
        {"RegularInOut 0.25", TInterpolation::RegularInOut(0, 1, 0.25, 1), 0.125, 1e-12},
        {"RegularInOut 0.75", TInterpolation::RegularInOut(0, 1, 0.75, 1), 0.875, 1e-12},
        {"CubicIn 0.5", TInterpolation::CubicIn(0, 1, 0.5, 1), 0.125, 1e-12},
        {"CubicOut 0.5", TInterpolation::CubicOut(0, 1, 0.5, 1), 0.875, 1e-12},
        {"CubicInOut 0.5", TInterpolation::CubicInOut(0, 1, 0.5, 1), 0.5, 1e-12},
        {"QuartIn 0.5", TInterpolation::QuartIn(0, 1, 0.5, 1), 0.0625, 1e-12},
        {"QuartOut 0.5", TInterpolation::QuartOut(0, 1, 0.5, 1), 0.9375, 1e-12},
        {"QuartInOut 0.75", TInterpolation::QuartInOut(0, 1, 0.75, 1), 0.96875, 1e-12},
        {"StrongIn 0.5", TInterpolation::StrongIn(0, 1, 0.5, 1), 0.03125, 1e-12},
        {"StrongOut 0.5", TInterpolation::StrongOut(0, 1, 0.5, 1), 0.96875, 1e-12},
        {"StrongInOut 0.25", TInterpolation::StrongInOut(0, 1, 0.25, 1), 0.015625, 1e-12},
        {"SineIn 0.5", TInterpolation::SineIn(0, 1, 0.5, 1), 1 - std::sqrt(0.5), 1e-12},
        {"SineOut 0.5", TInterpolation::SineOut(0, 1, 0.5, 1), std::sqrt(0.5), 1e-12},
        {"SineInOut 0.5", TInterpolation::SineInOut(0, 1, 0.5, 1), 0.5, 1e-12},
        {"ExpoIn 0", TInterpolation::ExpoIn(0, 1, 0, 1), 0.0, 0.0},
        {"ExpoIn 0.5", TInterpolation::ExpoIn(0, 1, 0.5, 1), 1.0 / 32.0, 1e-12},
        {"ExpoOut 1", TInterpolation::ExpoOut(0, 1, 1, 1), 1.0, 0.0},
        {"ExpoOut 0.5", TInterpolation::ExpoOut(0, 1, 0.5, 1), 1 - 1.0 / 32.0, 1e-12},
        {"ExpoInOut 0.25", TInterpolation::ExpoInOut(0, 1, 0.25, 1), 1.0 / 64.0, 1e-12},
        {"CircIn 0.5", TInterpolation::CircIn(0, 1, 0.5, 1), 1 - std::sqrt(0.75), 1e-12},
        {"CircOut 0.5", TInterpolation::CircOut(0, 1, 0.5, 1), std::sqrt(0.75), 1e-12},
        {"CircInOut 0.25", TInterpolation::CircInOut(0, 1, 0.25, 1), (1 - std::sqrt(0.75)) / 2, 1e-12},
        {"BackIn default", TInterpolation::BackIn(0, 1, 0.5, 1, -1), -0.0876975, 1e-6},
        {"BackIn s=0", TInterpolation::BackIn(0, 1, 0.5, 1, 0), 0.125, 1e-12},
        {"BackOut s=0", TInterpolation::BackOut(0, 1, 0.5, 1, 0), 0.875, 1e-12},
        {"BackInOut half", TInterpolation::BackInOut(0, 1, 0.5, 1, -1), 0.5, 1e-12},
        {"BounceOut 1", TInterpolation::BounceOut(0, 1, 1, 1), 1.0, 1e-7},
        {"BounceOut 0.2", TInterpolation::BounceOut(0, 1, 0.2, 1), 7.5625 * 0.04, 1e-7},
        {"BounceIn 0", TInterpolation::BounceIn(0, 1, 0, 1), 0.0, 1e-7},
        {"BounceInOut 0.5", TInterpolation::BounceInOut(0, 1, 0.5, 1), 0.5, 1e-7},
        {"ElasticOut 0", TInterpolation::ElasticOut(0, 1, 0, 1, 0, 0), 0.0, 0.0},
        {"ElasticOut 1", TInterpolation::ElasticOut(0, 1, 1, 1, 0, 0), 1.0, 0.0},
        // The default period p is 0.3 of d and s = p/4: the spring crosses its
        // end at t = s and overshoots most a quarter period later, by 2^-1.5.
        {"ElasticOut at s", TInterpolation::ElasticOut(0, 1, 0.075, 1, 0, 0), 1.0, 1e-6},
        {"ElasticOut at s + p/4", TInterpolation::ElasticOut(0, 1, 0.15, 1, 0, 0), 1.3535534, 1e-6},
        {"ElasticIn 1", TInterpolation::ElasticIn(0, 1, 1, 1, 0, 0), 1.0, 0.0},
        {"ElasticInOut 1", TInterpolation::ElasticInOut(0, 1, 1, 1, 0, 0), 1.0, 0.0},
        // An amplitude of 2 for a change of 1: s = p/(2 pi) asin(1/2) = p/12,
        // and a quarter period later the curve stands at 1 + 2 x 2^-1.
        {"ElasticOut a=2 at s", TInterpolation::ElasticOut(0, 1, 0.025, 1, 2, 0), 1.0, 1e-6},
        {"ElasticOut a=2 at s + p/4", TInterpolation::ElasticOut(0, 1, 0.1, 1, 2, 0), 2.0, 1e-6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.name;
}

// The bounces meet at their breakpoints; wrong constants leave a step there.
TEST(TInterpolationTest, BounceIsContinuousAtItsBreakpoints) {
    // The function changes from one parabola to the next at these times. Just around them the
    // slope is only a few units, so 1e-9 of time moves the value by less than 1e-7, and a
    // difference above 1e-6 means a real step.
    for (float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // Widened before the subtraction: near 0.36 neighbouring floats lie about 3e-8 apart, so
        // taking 1e-9 off a float would change nothing and both calls would get the same time.
        const double e = static_cast<double>(edge);
        EXPECT_NEAR(TInterpolation::BounceOut(0, 1, e - 1e-9, 1), TInterpolation::BounceOut(0, 1, e, 1), 1e-6)
            << edge;
    }
    // Touching the ground between the bounces.
    EXPECT_NEAR(TInterpolation::BounceOut(0, 1, static_cast<double>(1.0f / 2.75f), 1), 1.0, 1e-6);
    // The lowest point of the second arc, midway between 1/2.75 and 2/2.75. From there to either
    // edge the curve gains 7.5625 x (0.5/2.75)^2 = 0.25, which brings it back to 1.
    EXPECT_NEAR(TInterpolation::BounceOut(0, 1, static_cast<double>(1.5f / 2.75f), 1), 0.75, 1e-7);
    // The same for the third arc, between 2/2.75 and 2.5/2.75: it dips by 7.5625 x (0.25/2.75)^2 =
    // 0.0625.
    EXPECT_NEAR(TInterpolation::BounceOut(0, 1, static_cast<double>(2.25f / 2.75f), 1), 0.9375, 1e-7);
}

// The In and Out forms mirror each other: In(t) = c - Out(d - t).
TEST(TInterpolationTest, InAndOutMirror) {
    // Each row holds the In form first and its Out form second. Both Back curves use the wrappers,
    // because the mirror holds only when the two sides have the same overshoot.
    const Curve pairs[][2] = {
        {{"RegularIn", TInterpolation::RegularIn}, {"RegularOut", TInterpolation::RegularOut}},
        {{"CubicIn", TInterpolation::CubicIn}, {"CubicOut", TInterpolation::CubicOut}},
        {{"QuartIn", TInterpolation::QuartIn}, {"QuartOut", TInterpolation::QuartOut}},
        {{"StrongIn", TInterpolation::StrongIn}, {"StrongOut", TInterpolation::StrongOut}},
        {{"SineIn", TInterpolation::SineIn}, {"SineOut", TInterpolation::SineOut}},
        {{"CircIn", TInterpolation::CircIn}, {"CircOut", TInterpolation::CircOut}},
        {{"BackIn", BackInDefault}, {"BackOut", BackOutDefault}},
        {{"BounceIn", TInterpolation::BounceIn}, {"BounceOut", TInterpolation::BounceOut}},
    };
    for (const auto& p : pairs) {
        // Fractions of the duration, scaled by 2 in the call. Change 4 and duration 2 are used and
        // not 1, so that a missing scale factor shows.
        for (double t : {0.1, 0.35, 0.5, 0.8}) {
            // For RegularIn at t = 0.1 the left side is 4 x 0.1^2 = 0.04. RegularOut at time 1.8
            // of 2 gives 4 x (1 - 0.1^2) = 3.96, and 4 - 3.96 is 0.04 again.
            EXPECT_NEAR(p[0].f(0, 4, t * 2, 2), 4 - p[1].f(0, 4, 2 - t * 2, 2), 1e-9)
                << p[0].name << " " << t;
        }
    }
}
