/*
 * Loads or captures pictures of the game and reduces regions of them to numbers: a mean colour, a
 * difference between two pictures, or the share of pixels that stand out. Regions in designed
 * coordinates go through Scale, which uses the letterbox of the picture's own size, while
 * PixelMean takes raw pixels. Results are averaged over the samples, so regions of different sizes
 * can be judged by the same limits.
 */
#include "harness/Screenshots.h"

#include <X11/Xutil.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "harness/GameWindow.h"
#include "harness/Letterbox.h"
#include "platform/draw2d/Max2D.h"

namespace harness {

namespace {

// The loops leave out x1 and y1, so neighbouring boxes share no pixels.
struct Box {
    int x0, y0, x1, y1;
};

Box Scale(const TPixmap& p, float x0, float y0, float x1, float y1) {
    // In a 960 x 1080 picture the scale is 0.5 and the top bar 270, so designed y 200 is pixel row
    // 370.
    const Letterbox fit = Letterbox::Of(p.width, p.height);
    return {fit.X(x0), fit.Y(y0), fit.X(x1), fit.Y(y1)};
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

std::shared_ptr<TPixmap> CaptureWindow(GameWindow& window) {
    // Null when the server refuses, for instance because the window has gone; GameWindow's error
    // handler keeps that from ending the test.
    XImage* image =
        XGetImage(window.display, window.window, 0, 0, window.Width(), window.Height(), AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    auto picture = TPixmap::Create(image->width, image->height, TPixmap::PF_RGB888);
    // Alpha is set to opaque, and the low 24 bits are taken as red, green and blue of 8 bits each.
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            picture->WritePixel(x, y, 0xff000000u | static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return picture;
}

Rgb RegionMean(const TPixmap& p, float x0, float y0, float x1, float y1) {
    const Box box = Scale(p, x0, y0, x1, y1);
    return PixelMean(p, box.x0, box.y0, box.x1, box.y1);
}

Rgb PixelMean(const TPixmap& p, int x0, int y0, int x1, int y1) {
    Rgb sum;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int r, g, b;
            Channels(p.ReadPixel(x, y), r, g, b);
            sum.r += r;
            sum.g += g;
            sum.b += b;
            ++n;
        }
    // An empty box has no pixels to divide by.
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
    for (float y = y0; y < y1; y += 4)
        for (float x = x0; x < x1; x += 4) {
            // Each cell of 4 x 4 designed units is averaged in both pictures before comparing; at
            // half size it covers about 2 x 2 pixels. A region of 100 x 40 gives 250 cells.
            const Rgb ca = RegionMean(a, x, y, x + 4, y + 4);
            const Rgb cb = RegionMean(b, x, y, x + 4, y + 4);
            sum += (std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

double SameSizeDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1) {
    // The box is worked out from `a` and used on both, so `b` must have the same size.
    const Box box = Scale(a, x0, y0, x1, y1);
    double sum = 0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            int ar, ag, ab, br, bg, bb;
            Channels(a.ReadPixel(x, y), ar, ag, ab);
            Channels(b.ReadPixel(x, y), br, bg, bb);
            sum += std::abs(ar - br) + std::abs(ag - bg) + std::abs(ab - bb);
            // Three samples per pixel make this a mean per channel: a region that differs by 30 in
            // red alone gives 10.
            n += 3;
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
    // The commonest colour stands for the background. On a tie the lowest colour value wins,
    // because the map is ordered and only a larger count replaces it.
    uint32_t common = counts.begin()->first;
    for (const auto& [c, n] : counts)
        if (n > counts[common])
            common = c;
    int cr, cg, cb;
    Channels(common, cr, cg, cb);
    int far = 0, total = 0;
    for (const auto& [c, n] : counts) {
        int r, g, b;
        Channels(c, r, g, b);
        // The tolerance applies to the sum of the three channels: at 30, a shift of (10, 10, 10)
        // still counts as background and (11, 10, 10) does not.
        if (std::abs(r - cr) + std::abs(g - cg) + std::abs(b - cb) > tolerance)
            far += n;
        total += n;
    }
    // 0 for a flat region, rising towards 1 as more pixels differ from the commonest colour.
    return static_cast<double>(far) / total;
}

} // namespace harness
