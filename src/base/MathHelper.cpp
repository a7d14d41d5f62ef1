/*
 * Stateless helpers for clamping, tweening, rounding, number texts and angles in degrees. The
 * rounding functions add half away from zero and then truncate through TruncToInt or TruncToLong.
 * Those two hold the range checks, so a double reaches an integer cast only after NaN and values
 * out of range are dealt with.
 */
#include "base/MathHelper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

float MathHelper::Clamp(float value, float min, float max) {
    // The upper bound is applied last, so max wins if min is the greater one.
    return std::min(std::max(value, min), max);
}

float MathHelper::Tween(float start, float end, float t) {
    return start + Clamp(t, 0.0f, 1.0f) * (end - start);
}

float MathHelper::SteadyTween(float start, float end, float t) {
    const float r = Tween(start, end, t);
    // From 0 to 10 with t = 0.995 the tween gives 9.95, which becomes 10.
    return std::fabs(r - end) < 0.1f ? end : r;
}

int MathHelper::InIntArray(int value, const std::vector<int>& array) {
    return std::find(array.begin(), array.end(), value) != array.end() ? 1 : 0;
}

int MathHelper::RemoveIntArrayIndex(int index, std::vector<int>& array) {
    // An element that is itself -1 gives the same result as a bad index; only the array's size
    // tells them apart.
    if (array.empty() || index < 0 || static_cast<size_t>(index) >= array.size())
        return -1;
    const int v = array[static_cast<size_t>(index)];
    array.erase(array.begin() + index);
    return v;
}

int MathHelper::TruncToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

int64_t MathHelper::TruncToLong(double value) {
    if (std::isnan(value))
        return 0;
    // INT64_MAX has no exact double. This literal is 2^63, the first value that no longer fits.
    if (value >= 9.2233720368547758e18)
        return INT64_MAX;
    if (value <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

int MathHelper::RoundInt(float value) {
    // In float, 0.49999997 + 0.5 would round up to 1; in double the sum stays below 1 and
    // truncates to 0.
    const double v = value;
    return TruncToInt(v + (v > 0 ? 0.5 : (v < 0 ? -0.5 : 0.0)));
}

int64_t MathHelper::RoundLong(double value) {
    return TruncToLong(value + (value > 0 ? 0.5 : (value < 0 ? -0.5 : 0.0)));
}

double MathHelper::RoundNumber(double value, int places) {
    if (value == 0)
        return 0;
    const double f = std::pow(10.0, places);
    // 2.375 to two places becomes 237.5, then 238, then 2.38. The scaled value must fit 64 bits,
    // or RoundLong clamps it.
    return static_cast<double>(RoundLong(value * f)) / f;
}

std::string MathHelper::DottedValue(double value, const std::string& thousandsSeparator,
                                    const std::string& /*decimalSeparator*/) {
    // Truncating comes before the sign is looked at, so -0.5 gives "0" and not "-0".
    return DottedLong(TruncToLong(value), thousandsSeparator);
}

std::string MathHelper::DottedLong(int64_t whole, const std::string& thousandsSeparator) {
    // The magnitude in unsigned arithmetic, so INT64_MIN has one too.
    const uint64_t magnitude =
        whole < 0 ? uint64_t(0) - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: 1234567 gets
        // one before index 1 and index 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += thousandsSeparator;
        out += digits[i];
    }
    return whole < 0 ? "-" + out : out;
}

double MathHelper::Sin(double deg) {
    return std::sin(deg * std::numbers::pi / 180.0);
}
double MathHelper::Cos(double deg) {
    return std::cos(deg * std::numbers::pi / 180.0);
}
double MathHelper::ATan2(double y, double x) {
    return std::atan2(y, x) * 180.0 / std::numbers::pi;
}
