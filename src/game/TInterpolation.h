#pragma once
// Easing curves. Every function takes the start value b, the change c (end
// minus start), the elapsed time t and the duration d (any one unit) and gives
// b at t = 0 and b + c at t = d. "InOut" forms run the "In" curve on the first
// half and the "Out" curve on the second.
class TInterpolation {
public:
    // Overshoot sentinel of the Back curves: -1 stands for 1.70158.
    static constexpr double BACK_DEFAULT = -1.0;

    static double Linear(double b, double c, double t, double d);
    static double RegularIn(double b, double c, double t, double d);
    static double RegularOut(double b, double c, double t, double d);
    static double RegularInOut(double b, double c, double t, double d);
    static double CubicIn(double b, double c, double t, double d);
    static double CubicOut(double b, double c, double t, double d);
    static double CubicInOut(double b, double c, double t, double d);
    static double QuartIn(double b, double c, double t, double d);
    static double QuartOut(double b, double c, double t, double d);
    static double QuartInOut(double b, double c, double t, double d);
    static double StrongIn(double b, double c, double t, double d);
    static double StrongOut(double b, double c, double t, double d);
    static double StrongInOut(double b, double c, double t, double d);
    static double SineIn(double b, double c, double t, double d);
    static double SineOut(double b, double c, double t, double d);
    static double SineInOut(double b, double c, double t, double d);
    static double ExpoIn(double b, double c, double t, double d);
    static double ExpoOut(double b, double c, double t, double d);
    static double ExpoInOut(double b, double c, double t, double d);
    static double CircIn(double b, double c, double t, double d);
    static double CircOut(double b, double c, double t, double d);
    static double CircInOut(double b, double c, double t, double d);
    static double BackIn(double b, double c, double t, double d, double s = BACK_DEFAULT);
    static double BackOut(double b, double c, double t, double d, double s = BACK_DEFAULT);
    static double BackInOut(double b, double c, double t, double d, double s = BACK_DEFAULT);
    static double BounceOut(double b, double c, double t, double d);
    static double BounceIn(double b, double c, double t, double d);
    static double BounceInOut(double b, double c, double t, double d);
    // a: amplitude (0 or below |c|: c); p: period (0: d * 0.3, InOut d * 0.45).
    static double ElasticIn(double b, double c, double t, double d, double a = 0.0, double p = 0.0);
    static double ElasticOut(double b, double c, double t, double d, double a = 0.0, double p = 0.0);
    static double ElasticInOut(double b, double c, double t, double d, double a = 0.0, double p = 0.0);
};
