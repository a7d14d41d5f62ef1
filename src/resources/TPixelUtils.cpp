/*
 * Tints, composites and blurs pictures on the CPU, one pixel at a time, with each pixel handled as
 * a 32-bit value holding alpha in the top byte, then red, green and blue. The functions that take
 * images fetch the pixmap of frame 0 and pass it to the ones that work on pixmaps; tinting then
 * loads a new image from the result, while drawing changes the target's pixels in place. No state
 * is kept between calls. Missing input or a failed step gives null or 0.
 */
#include "resources/TPixelUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmap.h"

namespace TPixelUtils {

namespace {

int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

int ChannelA(uint32_t p) {
    return static_cast<int>((p >> 24) & 0xFF);
}
int ChannelR(uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int ChannelG(uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int ChannelB(uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// Pixel access for the loops below: straight from the bytes for RGBA
// pictures (what glyphs and effect pictures are), through the pixmap's own
// conversion for the others. Callers keep x and y inside the picture.
class Pixels {
public:
    // The format is looked at once, here, so `p` must not be null and must keep its format and
    // stay alive as long as this object.
    explicit Pixels(const TPixmap* p) : _p(p), _rgba(p->format == TPixmap::PF_RGBA8888) {}
    uint32_t Read(int x, int y) const {
        if (!_rgba)
            return _p->ReadPixel(x, y);
        const uint8_t* b = _p->PixelPtr(x, y);
        // The bytes lie in memory as R, G, B, A, while the packed value is ARGB, so red moves from
        // byte 0 to bits 16-23 and alpha from byte 3 to the top.
        return (static_cast<uint32_t>(b[3]) << 24) | (static_cast<uint32_t>(b[0]) << 16) |
               (static_cast<uint32_t>(b[1]) << 8) | b[2];
    }

protected:
    const TPixmap* _p;
    bool _rgba;
};

class WritablePixels : public Pixels {
public:
    explicit WritablePixels(TPixmap* p) : Pixels(p), _w(p) {}
    void Write(int x, int y, uint32_t argb) {
        if (!_rgba) {
            _w->WritePixel(x, y, argb);
            return;
        }
        uint8_t* b = _w->PixelPtr(x, y);
        b[0] = static_cast<uint8_t>(argb >> 16);
        b[1] = static_cast<uint8_t>(argb >> 8);
        b[2] = static_cast<uint8_t>(argb);
        b[3] = static_cast<uint8_t>(argb >> 24);
    }

private:
    // The same pixmap as `_p`, kept a second time because the base class holds it as const.
    TPixmap* _w;
};

// `strength` is the share of `a`, the rest comes from `b`: channels 200 and 100 at 0.25 give 125.
// Alpha is mixed like the colours. The clamp keeps a strength outside 0..1 from spilling one
// channel into the next.
inline uint32_t Mix(uint32_t a, uint32_t b, float strength) {
    auto mix = [&](int shift) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<uint32_t>(Clamp255(static_cast<int>(cb * (1.0f - strength) + strength * ca)))
               << shift;
    };
    return mix(24) | mix(16) | mix(8) | mix(0);
}

// Black, white and the tint stay within 0..255 in each mode, and any other mode value multiplies.
// With grey 128 and c 200, multiply gives 100, screen 228 and overlay 201; overlay doubles
// multiply below 128 and doubles screen from there up.
int TintChannel(int grey, int c, int mode) {
    switch (mode) {
    case MODE_SCREEN:
        return 255 - (255 - c) * (255 - grey) / 255;
    case MODE_OVERLAY:
        if (grey >= 128)
            return 255 - ((255 - c) * 2) * (255 - grey) / 255;
        return grey * 2 * c / 255;
    default:
        return grey * c / 255;
    }
}

} // namespace

// Clamping before the shifts keeps a channel above 255 or below 0 from changing its neighbours.
uint32_t PackARGB(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(Clamp255(a)) << 24) | (static_cast<uint32_t>(Clamp255(r)) << 16) |
           (static_cast<uint32_t>(Clamp255(g)) << 8) | static_cast<uint32_t>(Clamp255(b));
}

// The result is always RGBA, whatever the source format, and keeps each pixel's alpha. The alpha
// of `color` is not used.
std::shared_ptr<TPixmap> ColorizePixmap(const TPixmap* pixmap, const Tint& color, int mode) {
    if (!pixmap)
        return nullptr;
    std::shared_ptr<TPixmap> out = pixmap->Convert(TPixmap::PF_RGBA8888);
    if (!out)
        return nullptr;
    const int cr = Clamp255(color.r), cg = Clamp255(color.g), cb = Clamp255(color.b);
    for (int y = 0; y < out->height; ++y) {
        for (int x = 0; x < out->width; ++x) {
            const uint32_t p = out->ReadPixel(x, y);
            const int a = ChannelA(p);
            if (a == 0)
                continue;
            const int r = ChannelR(p), g = ChannelG(p), b = ChannelB(p);
            // Only grey pixels take the tint: coloured details and black
            // outlines of the artwork keep their colours.
            if (std::abs(r - g) > 1 || std::abs(r - b) > 1)
                continue;
            // The channels may differ by 1 and still count as grey; red then stands for all three.
            const int grey = r;
            if (grey == 0) {
                // Translucent black stays as it is in every mode; only fully opaque black is
                // rewritten.
                if (a != 255)
                    continue;
                if (mode == MODE_SCREEN) {
                    out->WritePixel(x, y, PackARGB(255, cr, cg, cb));
                } else {
                    // One step of blue keeps the pixel from being pure black, the colour a masked
                    // image shows as transparent.
                    out->WritePixel(x, y, PackARGB(255, 0, 0, 1));
                }
                continue;
            }
            out->WritePixel(x, y,
                            PackARGB(a, TintChannel(grey, cr, mode), TintChannel(grey, cg, mode),
                                     TintChannel(grey, cb, mode)));
        }
    }
    return out;
}

// Composites source over target with straight colours, the source's top left corner landing at (x,
// y), which may be negative. `color` multiplies the source's channels, its alpha being a fraction
// of 0..1. Returns 1 even when the pictures do not overlap.
int DrawPixmapOnPixmap(const TPixmap* source, TPixmap* target, int x, int y, const Tint* color) {
    if (!source || !target)
        return 0;
    // Only the overlapping part is visited; nothing outside either picture is
    // read or written.
    const int i0 = std::max(0, -x), j0 = std::max(0, -y);
    // With x = 5 and a target 8 wide, at most source columns 0 to 2 are visited; with x = -3 the
    // loop starts at column 3. Without overlap the end is not above the start and the loop does
    // nothing.
    const int i1 = std::min(source->width, target->width - x);
    const int j1 = std::min(source->height, target->height - y);
    const float ca = color ? std::clamp(color->a, 0.0f, 1.0f) : 1.0f;
    const int cr = color ? Clamp255(color->r) : 255;
    const int cg = color ? Clamp255(color->g) : 255;
    const int cb = color ? Clamp255(color->b) : 255;
    const Pixels from(source);
    WritablePixels to(target);
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            const uint32_t s = from.Read(i, j);
            const uint32_t t = to.Read(x + i, y + j);
            const float sa = static_cast<float>(ChannelA(s)) / 255.0f * ca;
            const float da = static_cast<float>(ChannelA(t)) / 255.0f;
            int sr = ChannelR(s), sg = ChannelG(s), sb = ChannelB(s);
            if (color) {
                sr = sr * cr / 255;
                sg = sg * cg / 255;
                sb = sb * cb / 255;
            }
            // An empty target pixel has no colour to blend with, so the source replaces it;
            // without a tint it is copied bit for bit, free of rounding.
            if (da == 0.0f) {
                if (!color) {
                    to.Write(x + i, y + j, s);
                } else {
                    to.Write(x + i, y + j, PackARGB(static_cast<int>(sa * 255.0f), sr, sg, sb));
                }
                continue;
            }
            if (sa == 0.0f)
                continue;
            // Each colour is weighted by its share of the resulting alpha. Half-transparent over
            // half-transparent gives outA 0.75, with 2/3 of the colour from the source and 1/3
            // from the target.
            const float outA = 1.0f - (1.0f - sa) * (1.0f - da);
            const float ws = outA > 0 ? sa / outA : 0.0f;
            const float wt = outA > 0 ? da * (1.0f - sa) / outA : 0.0f;
            auto mix = [&](int tc, int sc) {
                return Clamp255(static_cast<int>(wt * static_cast<float>(tc) + ws * static_cast<float>(sc)));
            };
            to.Write(x + i, y + j,
                     PackARGB(static_cast<int>(outA * 255.0f), mix(ChannelR(t), sr), mix(ChannelG(t), sg),
                              mix(ChannelB(t), sb)));
        }
    }
    return 1;
}

uint32_t MixARGB(uint32_t a, uint32_t b, float strength) {
    return Mix(a, b, strength);
}

// Works in place and returns the same pixmap. `k` is the share a pixel keeps of itself, so a
// smaller value blurs more. Each pass reads the neighbour it has just changed, which carries
// colour along the whole line: at k = 0.5 the row 200, 0, 0 becomes 200, 100, 50 after the first
// pass. The passes back and along the columns spread it the other ways, so their order affects the
// result.
TPixmap* BlurPixmap(TPixmap* pixmap, float k) {
    if (!pixmap)
        return nullptr;
    const int w = pixmap->width, h = pixmap->height;
    WritablePixels p(pixmap);
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            p.Write(x, y, Mix(p.Read(x, y), p.Read(x - 1, y), k));
    for (int y = 0; y < h; ++y)
        for (int x = w - 3; x >= 0; --x)
            p.Write(x, y, Mix(p.Read(x, y), p.Read(x + 1, y), k));
    for (int x = 0; x < w; ++x)
        for (int y = 1; y < h; ++y)
            p.Write(x, y, Mix(p.Read(x, y), p.Read(x, y - 1), k));
    for (int x = 0; x < w; ++x)
        for (int y = h - 3; y >= 0; --y)
            p.Write(x, y, Mix(p.Read(x, y), p.Read(x, y + 1), k));
    return pixmap;
}

std::shared_ptr<TPixmap> PixmapOf(TImage* image, bool write) {
    if (!image || image->FrameCount() < 1)
        return nullptr;
    return image->Lock(0, true, write);
}

// A given `sourceImage` takes precedence: if its pixels can't be had the result is null, even with
// a `sourcePixmap` at hand.
std::shared_ptr<TImage> ColorizeImage(TImage* sourceImage, const TPixmap* sourcePixmap, const Tint& color,
                                      int cellWidth, int cellHeight, int firstCell, int cellCount, int flags,
                                      int mode) {
    // Keeps the locked pixmap alive while `src` points into it.
    std::shared_ptr<TPixmap> held;
    const TPixmap* src = sourcePixmap;
    if (sourceImage) {
        held = PixmapOf(sourceImage, false);
        src = held.get();
    }
    if (!src)
        return nullptr;
    std::shared_ptr<TPixmap> tinted = ColorizePixmap(src, color, mode);
    if (!tinted)
        return nullptr;
    // Without a usable cell width or count the whole picture becomes a single image, and `flags`
    // is not used.
    if (cellWidth < 1 || cellCount < 1)
        return max2d::LoadImage(tinted, -1);
    return max2d::LoadAnimImage(tinted, cellWidth, cellHeight, firstCell, cellCount, flags);
}

// As in ColorizeImage, an image wins over the pixmap given beside it, separately for source and
// target. Only the target is locked for writing.
int DrawImageOnImage(TImage* sourceImage, const TPixmap* sourcePixmap, TImage* targetImage,
                     TPixmap* targetPixmap, int x, int y, const Tint* color) {
    std::shared_ptr<TPixmap> heldSource, heldTarget;
    const TPixmap* src = sourcePixmap;
    TPixmap* dst = targetPixmap;
    if (sourceImage) {
        heldSource = PixmapOf(sourceImage, false);
        src = heldSource.get();
    }
    if (targetImage) {
        heldTarget = PixmapOf(targetImage, true);
        dst = heldTarget.get();
    }
    if (!src || !dst)
        return 0;
    return DrawPixmapOnPixmap(src, dst, x, y, color);
}

// TGlyphAtlas limits the width and height of its picture to this.
int MaxTextureSize() {
    return max2d::MaxTextureSize();
}

} // namespace TPixelUtils
