// Conversions between RGB and the HSL and HSV colour spaces.
#include <algorithm>
#include <cmath>

#include "base/MathHelper.h"
#include "base/TColor.h"

namespace {

// Limits the value before the conversion to int, which absorbs small rounding errors just below 0
// or above 255.
int ClampChannel(double v) {
    return MathHelper::TruncToInt(std::min(255.0, std::max(0.0, v)));
}

// Gives one channel for hue t in turns, with p as its lowest and q as its highest value: it rises
// over the first sixth, holds q up to 1/2, falls until 2/3 and then stays at p. A single wrap is
// enough because FromHSL shifts a hue in 0..1 by only a third.
double HueToChannel(double p, double q, double t) {
    if (t < 0) {
        t += 1;
    } else if (t > 1) {
        t -= 1;
    }
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t >= 2.0 / 3)
        return p;
    return p + (q - p) * (2.0 / 3 - t) * 6;
}

} // namespace

// All three results lie in 0..1 for channels in 0..255; hue is a fraction of a turn, not degrees
// as in ToHSV.
void TColor::ToHSL(float& h, float& s, float& l) const {
    const double rr = r / 255.0, gg = g / 255.0, bb = b / 255.0;
    const double mx = std::max({rr, gg, bb}), mn = std::min({rr, gg, bb});
    const double ll = (mx + mn) / 2;
    l = static_cast<float>(ll);
    // Greys leave here, since d would be 0 and is a divisor below.
    if (mx == mn) {
        h = s = 0;
        return;
    }
    const double d = mx - mn;
    s = static_cast<float>(ll > 0.5 ? d / (2 - mx - mn) : d / (mx + mn));
    double hh;
    if (mx == rr) {
        // Adding 6 keeps the hue positive between magenta and red: 255, 0, 128 gives about -0.5 +
        // 6 = 5.5, so h is about 0.92.
        hh = (gg - bb) / d + (g < b ? 6 : 0);
    } else if (mx == gg) {
        hh = (bb - rr) / d + 2;
    } else {
        hh = (rr - gg) / d + 4;
    }
    h = static_cast<float>(hh / 6);
}

TColor& TColor::FromHSL(float h, float s, float l) {
    if (std::fabs(s) < 0.0001f) {
        r = g = b = ClampChannel(l * 255.0);
        return *this;
    }
    // For l = 0.5 and s = 1 this gives q = 1 and p = 0, the full channel range.
    const double q = l >= 0.5 ? l + s - l * s : l * (1.0 + s);
    const double p = 2.0 * l - q;
    r = ClampChannel(255.0 * HueToChannel(p, q, h + 1.0 / 3));
    g = ClampChannel(255.0 * HueToChannel(p, q, h));
    b = ClampChannel(255.0 * HueToChannel(p, q, h - 1.0 / 3));
    return *this;
}

void TColor::ToHSV(float& h, float& s, float& v) const {
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx / 255.0f;
    // Grey (and black) have no hue; black has no saturation either.
    if (mx == mn) {
        h = 0;
        s = 0;
        return;
    }
    s = static_cast<float>(mx - mn) / static_cast<float>(mx);
    const double range = (mx - mn) / 255.0;
    double f, e;
    if (mx == r) {
        f = 0, e = (g - b) / 255.0;
    } else if (mx == g) {
        f = 120, e = (b - r) / 255.0;
    } else {
        f = 240, e = (r - g) / 255.0;
    }
    // Each primary sits at a multiple of 120 degrees, and e / range moves the hue up to 60 degrees
    // to either side.
    h = static_cast<float>(f + 60 * e / range);
}

TColor& TColor::FromHSV(float h, float s, float v, float a_) {
    a = a_;
    const double hh = h / 60.0;
    // Hues past a full circle wrap: 420 gives hh = 7 and sector 1, the same as 60.
    const int sector = MathHelper::TruncToInt(hh) % 6;
    if (sector < 0)
        return *this;
    const double f = hh - std::floor(hh);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double rr = 0, gg = 0, bb = 0;
    switch (sector) {
    case 0:
        rr = v, gg = t, bb = p;
        break;
    case 1:
        rr = q, gg = v, bb = p;
        break;
    case 2:
        rr = p, gg = v, bb = t;
        break;
    case 3:
        rr = p, gg = q, bb = v;
        break;
    case 4:
        rr = t, gg = p, bb = v;
        break;
    default:
        rr = v, gg = p, bb = q;
        break;
    }
    r = MathHelper::TruncToInt(rr);
    g = MathHelper::TruncToInt(gg);
    b = MathHelper::TruncToInt(bb);
    return *this;
}
