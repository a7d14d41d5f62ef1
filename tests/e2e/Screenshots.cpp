/*
 * Turns regions of a picture into numbers that a test can hold against a limit. Each measurement
 * maps its region to pixels with Scale and splits the colours it reads with Channels.
 * RegionDifference gets there through RegionMean, cell by cell, while RegionDetail counts colours
 * itself. No state is kept between calls.
 */
#include "Screenshots.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/draw2d/Max2D.h"

namespace e2e {

namespace {

struct Box {
    int x0, y0, x1, y1;
};

// Fractions are cut off, and the loops below stop before the end edges: in a 960 x 540 picture, x
// 300 to 600 reads columns 150 to 299. Nothing is clamped to the picture.
Box Scale(const TPixmap& p, float x0, float y0, float x1, float y1) {
    const float sx = p.width / 1920.0f, sy = p.height / 1080.0f;
    return {static_cast<int>(x0 * sx), static_cast<int>(y0 * sy), static_cast<int>(x1 * sx),
            static_cast<int>(y1 * sy)};
}

void Channels(uint32_t argb, int& r, int& g, int& b) {
    r = static_cast<int>((argb >> 16) & 255);
    g = static_cast<int>((argb >> 8) & 255);
    b = static_cast<int>(argb & 255);
}

} // namespace

std::shared_ptr<TPixmap> LoadScreenshot(const std::string& path) {
    return max2d::LoadPixmap(path);
}

Rgb RegionMean(const TPixmap& p, float x0, float y0, float x1, float y1) {
    const Box box = Scale(p, x0, y0, x1, y1);
    Rgb sum;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            int r, g, b;
            Channels(p.ReadPixel(x, y), r, g, b);
            sum.r += r;
            sum.g += g;
            sum.b += b;
            ++n;
        }
    // A region too small to cover a pixel stays black instead of dividing by zero.
    if (n > 0) {
        sum.r /= n;
        sum.g /= n;
        sum.b /= n;
    }
    return sum;
}

double RegionDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1) {
    // Compared on a grid of the designed area, so pictures of two sizes meet.
    double sum = 0;
    int n = 0;
    // A cell of 4 x 4 units is 2 x 2 pixels at 960 x 540.
    for (float y = y0; y < y1; y += 4)
        for (float x = x0; x < x1; x += 4) {
            const Rgb ca = RegionMean(a, x, y, x + 4, y + 4);
            const Rgb cb = RegionMean(b, x, y, x + 4, y + 4);
            sum += (std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

double RegionDetail(const TPixmap& p, float x0, float y0, float x1, float y1, int tolerance) {
    const Box box = Scale(p, x0, y0, x1, y1);
    std::map<uint32_t, int> counts;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            ++counts[p.ReadPixel(x, y) & 0xffffff];
    if (counts.empty())
        return 0;
    uint32_t common = counts.begin()->first;
    // Strictly more is needed to take over, so a tie keeps the lowest colour value.
    for (const auto& [c, n] : counts)
        if (n > counts[common])
            common = c;
    int cr, cg, cb;
    Channels(common, cr, cg, cb);
    int far = 0, total = 0;
    for (const auto& [c, n] : counts) {
        int r, g, b;
        Channels(c, r, g, b);
        // The three channel differences are added up: with a tolerance of 40, a grey shift of 13
        // per channel (39) still counts as the common colour, 14 (42) does not.
        if (std::abs(r - cr) + std::abs(g - cg) + std::abs(b - cb) > tolerance)
            far += n;
        total += n;
    }
    return static_cast<double>(far) / total;
}

} // namespace e2e
