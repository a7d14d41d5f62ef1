#pragma once
// Numeric helpers. Conversions to integers never overflow: NaN gives 0 and
// values beyond the range are clamped.
#include <cstdint>
#include <string>
#include <vector>

class MathHelper {
public:
    static float Clamp(float value, float min, float max);
    static float Tween(float start, float end, float t);
    // As Tween, but exactly `end` once closer than 0.1 to it.
    static float SteadyTween(float start, float end, float t);
    static int InIntArray(int value, const std::vector<int>& array);
    // Removes and returns the element; -1 for an empty array or an index outside it.
    static int RemoveIntArrayIndex(int index, std::vector<int>& array);
    // Halves away from zero.
    static int RoundInt(float value);
    static int64_t RoundLong(double value);
    static double RoundNumber(double value, int places);
    // Integer part with a thousands separator: -1234.9 gives "-1,234".
    static std::string DottedValue(double value, const std::string& thousandsSeparator = ",",
                                   const std::string& decimalSeparator = ".");
    // The same for a whole 64-bit number, exact beyond the 53 bits of a double.
    static std::string DottedLong(int64_t value, const std::string& thousandsSeparator = ",");

    // Truncation towards zero that is defined for every input.
    static int TruncToInt(double value);
    static int64_t TruncToLong(double value);
    static double Sin(double deg);
    static double Cos(double deg);
    static double ATan2(double y, double x);
};
