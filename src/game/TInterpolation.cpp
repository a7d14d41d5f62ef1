/*
 * Computes easing curves as pure functions with no shared state. Most of them first turn time into
 * a fraction, shape it so that it runs from 0 to 1, then scale by c and add b. "In" forms use the
 * fraction u directly, "Out" forms often use w = u - 1, which climbs from -1 to 0, and "InOut"
 * forms mostly use v from 0 to 2 with the halves meeting at 1. Time is not clamped, so callers
 * should keep t between 0 and d.
 */
#include "game/TInterpolation.h"

#include <cmath>
#include <numbers>

namespace {

// The curves' constants are single-precision values; widening them keeps the
// results the stored animations were tuned with.
constexpr double F(float v) {
    return static_cast<double>(v);
}

constexpr double PI = std::numbers::pi;

// A duration of 0 would divide by zero: such a curve is already at its end.
double Frac(double t, double d) {
    return d == 0.0 ? 1.0 : t / d;
}

// Time in half durations: t = 25 of d = 100 gives 0.5. The 2 for a zero duration sends the power
// curves into their second half with w = 0, which is b + c.
double Half(double t, double d) {
    return d == 0.0 ? 2.0 : t / (d / 2.0);
}

// Only exactly -1 is replaced. An s of 0 is kept and removes the overshoot, leaving BackIn a plain
// cubic.
double BackS(double s) {
    return s == TInterpolation::BACK_DEFAULT ? F(1.70158f) : s;
}

} // namespace

double TInterpolation::Linear(double b, double c, double t, double d) {
    return c * Frac(t, d) + b;
}

double TInterpolation::RegularIn(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return c * u * u + b;
}

// The parabola u * (2 - u) is steep first and flat at the end: halfway it has covered 0.75 of c.
double TInterpolation::RegularOut(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return -c * u * (u - 2.0) + b;
}

// Both branches give c / 2 at v = 1, so there is no jump. A quarter of the way gives 0.125 of c,
// three quarters 0.875.
double TInterpolation::RegularInOut(double b, double c, double t, double d) {
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * v * v + b;
    return -c / 2.0 * ((v - 1.0) * (v - 3.0) - 1.0) + b;
}

double TInterpolation::CubicIn(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return c * u * u * u + b;
}

// w is negative and so is its cube, hence the + 1: halfway, -0.125 + 1 gives 0.875 of c.
double TInterpolation::CubicOut(double b, double c, double t, double d) {
    const double w = Frac(t, d) - 1.0;
    return c * (w * w * w + 1.0) + b;
}

double TInterpolation::CubicInOut(double b, double c, double t, double d) {
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * v * v * v + b;
    const double w = v - 2.0;
    return c / 2.0 * (w * w * w + 2.0) + b;
}

double TInterpolation::QuartIn(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return c * u * u * u * u + b;
}

// An even power loses the sign of w, so this form is negated where the cubic is not: halfway, 1 -
// 0.0625 gives 0.9375 of c.
double TInterpolation::QuartOut(double b, double c, double t, double d) {
    const double w = Frac(t, d) - 1.0;
    return -c * (w * w * w * w - 1.0) + b;
}

double TInterpolation::QuartInOut(double b, double c, double t, double d) {
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * v * v * v * v + b;
    const double w = v - 2.0;
    return -c / 2.0 * (w * w * w * w - 2.0) + b;
}

// Strong is the fifth power, an odd one again, so StrongOut and StrongInOut carry the same signs
// as the cubic forms.
double TInterpolation::StrongIn(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return c * u * u * u * u * u + b;
}

double TInterpolation::StrongOut(double b, double c, double t, double d) {
    const double w = Frac(t, d) - 1.0;
    return c * (w * w * w * w * w + 1.0) + b;
}

double TInterpolation::StrongInOut(double b, double c, double t, double d) {
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * v * v * v * v * v + b;
    const double w = v - 2.0;
    return c / 2.0 * (w * w * w * w * w + 2.0) + b;
}

// The cosine falls from 1 to 0 over a quarter wave, so the added c cancels at the start and
// remains in full at the end.
double TInterpolation::SineIn(double b, double c, double t, double d) {
    return -c * std::cos(Frac(t, d) * (PI / 2.0)) + c + b;
}

double TInterpolation::SineOut(double b, double c, double t, double d) {
    return c * std::sin(Frac(t, d) * (PI / 2.0)) + b;
}

double TInterpolation::SineInOut(double b, double c, double t, double d) {
    return -c / 2.0 * (std::cos(PI * Frac(t, d)) - 1.0) + b;
}

double TInterpolation::ExpoIn(double b, double c, double t, double d) {
    // The power at t = 0 is 2^-10, not 0, so without this return the curve would start c / 1024
    // off.
    if (t == 0.0)
        return b;
    return c * std::pow(2.0, 10.0 * (Frac(t, d) - 1.0)) + b;
}

double TInterpolation::ExpoOut(double b, double c, double t, double d) {
    // The mirrored case: the formula alone would stop c / 1024 short of the end.
    if (t == d)
        return b + c;
    return c * (1.0 - std::pow(2.0, -10.0 * Frac(t, d))) + b;
}

double TInterpolation::ExpoInOut(double b, double c, double t, double d) {
    if (t == 0.0)
        return b;
    if (t == d)
        return b + c;
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * std::pow(2.0, 10.0 * (v - 1.0)) + b;
    return c / 2.0 * (2.0 - std::pow(2.0, -10.0 * (v - 1.0))) + b;
}

// Follows a quarter circle: u = 0.6 gives 1 - 0.8 = 0.2 of c. A t beyond d makes the root negative
// and the result NaN.
double TInterpolation::CircIn(double b, double c, double t, double d) {
    const double u = Frac(t, d);
    return -c * (std::sqrt(1.0 - u * u) - 1.0) + b;
}

double TInterpolation::CircOut(double b, double c, double t, double d) {
    const double w = Frac(t, d) - 1.0;
    return c * std::sqrt(1.0 - w * w) + b;
}

double TInterpolation::CircInOut(double b, double c, double t, double d) {
    const double v = Half(t, d);
    if (v < 1.0)
        return -c / 2.0 * (std::sqrt(1.0 - v * v) - 1.0) + b;
    const double w = v - 2.0;
    return c / 2.0 * (std::sqrt(1.0 - w * w) + 1.0) + b;
}

// The bracket is negative until u = s / (s + 1), about 0.63 by default, so the value first moves
// backwards past b before heading for the end.
double TInterpolation::BackIn(double b, double c, double t, double d, double s) {
    s = BackS(s);
    const double u = Frac(t, d);
    return c * u * u * ((s + 1.0) * u - s) + b;
}

// Runs past b + c and comes back: at u = 0.7 the default gives about 1.08 of c.
double TInterpolation::BackOut(double b, double c, double t, double d, double s) {
    s = BackS(s);
    const double w = Frac(t, d) - 1.0;
    return c * (w * w * ((s + 1.0) * w + s) + 1.0) + b;
}

double TInterpolation::BackInOut(double b, double c, double t, double d, double s) {
    // The sentinel has to be resolved before scaling, or -1 would become -1.525 and count as a
    // real overshoot. The default ends up near 2.595.
    s = BackS(s) * F(1.525f);
    const double v = Half(t, d);
    if (v < 1.0)
        return c / 2.0 * (v * v * ((s + 1.0) * v - s)) + b;
    const double w = v - 2.0;
    return c / 2.0 * (w * w * ((s + 1.0) * w + s) + 2.0) + b;
}

double TInterpolation::BounceOut(double b, double c, double t, double d) {
    double u = Frac(t, d);
    if (u < F(1.0f / 2.75f))
        return c * (F(7.5625f) * u * u) + b;
    if (u < F(2.0f / 2.75f)) {
        u -= F(1.5f / 2.75f);
        return c * (F(7.5625f) * u * u + 0.75) + b;
    }
    if (u < F(2.5f / 2.75f)) {
        u -= F(2.25f / 2.75f);
        return c * (F(7.5625f) * u * u + 0.9375) + b;
    }
    u -= F(2.625f / 2.75f);
    return c * (F(7.5625f) * u * u + 0.984375) + b;
}

double TInterpolation::BounceIn(double b, double c, double t, double d) {
    // BounceOut run backwards and turned upside down: at t = 0 it yields the full c, which cancels
    // and leaves b.
    return c - BounceOut(0.0, c, d - t, d) + b;
}

double TInterpolation::BounceInOut(double b, double c, double t, double d) {
    // Each half runs a full curve at double speed and half height, so t = 75 of 100 asks BounceOut
    // for 50. b is added outside, or it would be halved too.
    if (t < d / 2.0)
        return BounceIn(0.0, c, t * 2.0, d) * 0.5 + b;
    return BounceOut(0.0, c, t * 2.0 - d, d) * 0.5 + c * 0.5 + b;
}

namespace {

// Resolves the amplitude and the phase shift; the period is already set.
void ElasticShape(double c, double& a, double p, double& s) {
    // The phase is chosen so that a * sin(2 * PI * s / p) equals c, which makes the wave fit the
    // end values. An amplitude below |c| could not reach c and would leave asin's range, so c
    // replaces it with a quarter period. With c = 100 and a = 200, asin(0.5) gives s = p / 12.
    if (a == 0.0 || a < std::fabs(c)) {
        a = c;
        s = p / 4.0;
    } else {
        s = p / (2.0 * PI) * std::asin(c / a);
    }
}

} // namespace

// The swing grows from 1/1024 of the amplitude to all of it as w climbs from -1 to 0. The exact
// ends are returned early because the formula does not quite reach b at the start.
double TInterpolation::ElasticIn(double b, double c, double t, double d, double a, double p) {
    if (t == 0.0)
        return b;
    const double u = Frac(t, d);
    if (u == 1.0)
        return b + c;
    if (p == 0.0)
        p = d * F(0.3f);
    if (p == 0.0)
        return b + c;
    double s = 0.0;
    ElasticShape(c, a, p, s);
    const double w = u - 1.0;
    return -(a * std::pow(2.0, 10.0 * w) * std::sin((w * d - s) * (2.0 * PI) / p)) + b;
}

double TInterpolation::ElasticOut(double b, double c, double t, double d, double a, double p) {
    if (t == 0.0)
        return b;
    const double u = Frac(t, d);
    if (u == 1.0)
        return b + c;
    if (p == 0.0)
        p = d * F(0.3f);
    // The sine's argument is divided by p, so a period that is still 0 must not get any further.
    if (p == 0.0)
        return b + c;
    double s = 0.0;
    ElasticShape(c, a, p, s);
    // The mirror of ElasticIn: the swing is largest at the start and dies away around b + c.
    return a * std::pow(2.0, -10.0 * u) * std::sin((u * d - s) * (2.0 * PI) / p) + c + b;
}

double TInterpolation::ElasticInOut(double b, double c, double t, double d, double a, double p) {
    if (t == 0.0)
        return b;
    const double v = Half(t, d);
    if (v == 2.0)
        return b + c;
    if (p == 0.0)
        p = d * F(0.45f);
    if (p == 0.0)
        return b + c;
    double s = 0.0;
    ElasticShape(c, a, p, s);
    const double w = v - 1.0;
    // Both branches give c / 2 at w = 0, the first as half of c and the second as c less half of
    // c, so the growing and the fading wave join without a jump.
    if (w < 0.0)
        return -0.5 * (a * std::pow(2.0, 10.0 * w) * std::sin((w * d - s) * (2.0 * PI) / p)) + b;
    return a * std::pow(2.0, -10.0 * w) * std::sin((w * d - s) * (2.0 * PI) / p) * 0.5 + c + b;
}
