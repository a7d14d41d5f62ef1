#pragma once

#include <cstdint>
#include <memory>

#include "base/TColor.h"

class TPixmap;
class TImage;

// Load-time pixel work on pictures: tinting grey artwork with a colour,
// source-over compositing of one picture into another, and smoothing.
// Pixels are 32-bit ARGB as the pixmap reads and writes them.
namespace TPixelUtils {

// A tint colour: 0..255 channels (clamped on use) and an alpha of 0..1.
struct Tint {
    int r = 255;
    int g = 255;
    int b = 255;
    float a = 1.0f;
    Tint() = default;
    Tint(int r_, int g_, int b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Tint(const TColor& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
};

constexpr int MODE_MULTIPLY = 0;
constexpr int MODE_SCREEN = 1;
constexpr int MODE_OVERLAY = 2;

uint32_t PackARGB(int a, int r, int g, int b);
// A tinted RGBA8888 copy; null for a null pixmap.
std::shared_ptr<TPixmap> ColorizePixmap(const TPixmap* pixmap, const Tint& color, int mode);
// Composites `source` into `target` with its top-left corner at (x, y),
// clipped to the target. `color` multiplies the source when given.
int DrawPixmapOnPixmap(const TPixmap* source, TPixmap* target, int x, int y, const Tint* color);
// Smooths in place; returns the pixmap.
TPixmap* BlurPixmap(TPixmap* pixmap, float strength);
uint32_t MixARGB(uint32_t a, uint32_t b, float strength);

// The pixels of an image's first frame, or the pixmap itself.
std::shared_ptr<TPixmap> PixmapOf(TImage* image, bool write);
// A tinted copy of an image's first frame (or of a pixmap) as a new image:
// one picture with the default flags when cellWidth < 1 or cellCount < 1,
// else cells of cellWidth x cellHeight. Null when there is no source.
std::shared_ptr<TImage> ColorizeImage(TImage* sourceImage, const TPixmap* sourcePixmap, const Tint& color,
                                      int cellWidth = 0, int cellHeight = 0, int firstCell = 0,
                                      int cellCount = 1, int flags = 0, int mode = 0);
// Composites an image's first frame or a pixmap into an image's first frame
// or a pixmap; 0 when either side is missing.
int DrawImageOnImage(TImage* sourceImage, const TPixmap* sourcePixmap, TImage* targetImage,
                     TPixmap* targetPixmap, int x, int y, const Tint* color);
// The largest texture side the graphics allow (a safe figure without a
// graphics context).
int MaxTextureSize();

} // namespace TPixelUtils
