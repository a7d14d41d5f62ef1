/*
 * Turns doubles into text, as plain integers where the value is whole and with nine significant
 * digits otherwise.
 */
#include "base/GeometryText.h"

#include <cmath>
#include <cstdio>

namespace geometry_text {

bool IsWhole(double v) {
    // Below 1e15 the value fits a long long, so the casts in Number and Join are defined.
    return std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15;
}

std::string Float9(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.9g", v);
    return buf;
}

std::string Number(double v) {
    if (IsWhole(v))
        return std::to_string(static_cast<long long>(v));
    return Float9(v);
}

std::string Join(const double* values, int count, const char* separator) {
    bool allWhole = true;
    for (int i = 0; i < count; ++i)
        allWhole = allWhole && IsWhole(values[i]);
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += separator;
        // One fraction changes the whole list: 1 and 2.5 give "1.00000000" and "2.50000000".
        out += allWhole ? std::to_string(static_cast<long long>(values[i])) : Float9(values[i]);
    }
    return out;
}

} // namespace geometry_text
