#include "resources/ResourceText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ResText {

std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through as
        // they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

std::string Upper(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string::npos) {
            // The rest is added even when empty: "a,b," split at commas gives "a", "b" and "".
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

int ToInt(const std::string& s) {
    const char* b = s.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(b, &end, 10);
    if (end == b) {
        // "12.7" style numbers: read as a float and truncate.
        double d = ToDouble(s);
        // Converting a double outside the int range is undefined, so the limits are tested before
        // the cast.
        if (d >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (d <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(d);
    }
    // strtoll stops at the point or exponent: "12.7" is read again and gives 12, "1e3" gives 1000
    // instead of 1.
    if (*end == '.' || *end == 'e' || *end == 'E') {
        double d = ToDouble(s);
        if (d >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (d <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(d);
    }
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double ToDouble(const std::string& s) {
    const char* b = s.c_str();
    char* end = nullptr;
    double d = std::strtod(b, &end);
    // NaN would slip through both range tests in ToInt, so it becomes 0 here.
    if (end == b || std::isnan(d))
        return 0.0;
    if (std::isinf(d))
        return d > 0 ? 1e300 : -1e300;
    return d;
}

} // namespace ResText
